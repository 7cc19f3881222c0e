// The chasing monster: one step a turn along a shortest path to the player.
//
// A death (g_Game.playerDied) reloads the level before it returns and destroys
// every piece: after any call that can kill, the state is tested first and
// nothing of this piece is touched in state 4.
#include "entities/smartmonster.h"
#include "entities/doors_drawbridges.h"
#include "entities/sea_whirlpools.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <cstring>
#include <vector>

C_Animation C_SmartMonster::animation(4);

C_SmartMonster::C_SmartMonster(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), dangerous(ch == 'S'), evil(ch == 'Q'), seaMonster(false),
      seenPlayer(false)
{
}

C_SmartMonster::C_SmartMonster()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), dangerous(false), evil(false), seaMonster(false),
      seenPlayer(false)
{
}

std::string C_SmartMonster::getImage()
{
    if (seaMonster)
        return "tiles/seamonster.png";
    if (dangerous)
        return "tiles/hawk.png";
    if (evil)
        return "tiles/evilblock.png";
    return "tiles/hand.png";
}

void C_SmartMonster::init()
{
    // Any kind placed on water lives in it.
    if (board->getEntityTypeG(pos) == EID_SEA)
    {
        seaMonster = true;
        evil = false;
    }
}

void C_SmartMonster::update()
{
    // At most one move a turn, a slide on ice included.
    if (movedThisTurn)
        return;
    const C_Coord d = bfs(EID_PLAYER);
    if (d == C_Coord(0, 0))
        return;
    setDirection(d);
    // Until its first step it cries out every turn it sees a way.
    if (pos == prevPos)
    {
        if (seaMonster)
            g_Game.playSound("seamonstersees.wav");
        else if (dangerous)
            g_Game.playSound("hawksees.wav");
        else if (evil)
            g_Game.playSound("blocksees.wav");
        else
            g_Game.playSound("handsees.wav");
        seenPlayer = true;
    }
    move(d.x, d.y, 0, false);
}

bool C_SmartMonster::openWater(int x, int y) const
{
    C_Entity* g = board->getEntityPtrG(x, y);
    return g != nullptr && g->getId() == EID_SEA && !static_cast<C_Sea*>(g)->isBlocked();
}

bool C_SmartMonster::canCover(int x, int y)
{
    const int u = board->getEntityType(x, y);
    C_Entity* g = board->getEntityPtrG(x, y);
    const bool sea = g != nullptr && g->getId() == EID_SEA;
    if (u == EID_RAFT)
        return sea;
    const bool free = u == EID_NONE || u == EID_PLAYER || u == EID_SMARTMONSTER ||
                      (evil && (u == EID_STATICBLOCK || u == EID_SPIDER));
    if (!free)
        return false;
    if (seaMonster)
        return openWater(x, y);
    if (!sea)
        return true;
    // On land kinds cross water only over a lowered bridge or on a raft.
    C_Sea* s = static_cast<C_Sea*>(g);
    C_Drawbridge* bridge = s->getDrawbridge();
    return (bridge != nullptr && bridge->isDown()) || s->getRaft() != nullptr;
}

bool C_SmartMonster::getCoverageForTarget(int x, int y)
{
    // The sea kind reaches only a player afloat on open water.
    return !seaMonster || openWater(x, y);
}

void C_SmartMonster::getCoverage(int type, C_Coord target)
{
    C_Entity::getCoverage(type, target);
    if (seaMonster || evil)
        return;
    floodRaftWaters();
}

void C_SmartMonster::floodRaftWaters()
{
    // Hands and hawks ride rafts: a lake with a raft they can reach is open to them.
    std::vector<C_Coord> rafts;
    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            C_Entity* g = board->getEntityPtrG(x, y);
            if (g == nullptr || g->getId() != EID_SEA)
                continue;
            C_Entity* u = board->getEntityPtr(x, y);
            const bool held = static_cast<C_Sea*>(g)->getRaft() != nullptr && (u == nullptr || u == this);
            const bool afloat = u != nullptr && u->getId() == EID_RAFT;
            if (!(held || afloat) || coverage[x][y] != 0)
                continue;
            const C_Coord c(x, y);
            if (!(c == pos))
            {
                // The search marks the cells it visits: run it on a copy's behalf.
                int saved[32][32];
                std::memcpy(saved, coverage, sizeof(saved));
                const C_Coord step = bfs(-1, c);
                std::memcpy(coverage, saved, sizeof(saved));
                if (step == C_Coord(0, 0))
                    continue;
            }
            rafts.push_back(c);
        }

    static const C_Coord around[4] = {C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, -1), C_Coord(0, 1)};
    bool visited[BOARD_WIDTH][BOARD_HEIGHT] = {};
    std::vector<C_Coord> stack;
    for (const C_Coord& start : rafts)
    {
        if (visited[start.x][start.y])
            continue;
        visited[start.x][start.y] = true;
        stack.push_back(start);
        while (!stack.empty())
        {
            const C_Coord c = stack.back();
            stack.pop_back();
            coverage[c.x][c.y] = 0;
            for (const C_Coord& d : around)
            {
                const C_Coord n = c + d;
                if (!C_Board::inGrid(n) || visited[n.x][n.y] || board->getEntityTypeG(n) != EID_SEA)
                    continue;
                visited[n.x][n.y] = true;
                stack.push_back(n);
            }
        }
    }
}

int C_SmartMonster::checkGround(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    if (board->getEntityTypeG(pos + C_Coord(dx, dy)) != EID_ICE)
        return -2;
    // On ice it slides on only while its path keeps this way.
    return bfs(EID_PLAYER) == C_Coord(dx, dy) ? -2 : 0;
}

int C_SmartMonster::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    switch (o->getId())
    {
    case EID_PLAYER:
        // The hand only stands in the way.
        if (!dangerous && !evil && !seaMonster)
            return 0;
        g_Game.redraw(nullptr);
        g_Game.delay(150);
        if (evil)
        {
            g_Game.playerDied("firedeath.png", 4, 100);
            return 0;
        }
        // The hawk and the sea kind carry the player off: their cell is empty
        // behind the death picture. A raft under the player stays held by its sea
        // cell: the player still fills the upper cell it would be put into.
        board->setEntityPtr(nullptr, pos);
        if (seaMonster)
            g_Game.playerDied("seamonsterdeath.png", 11, 130);
        else
            g_Game.playerDied("hawkdeath.png", 7, 130);
        return 0;
    case EID_STATICBLOCK:
        if (!evil)
            return -2;
        // Eaten: the turn's repeated phase brings the block into the freed cell.
        board->deleteEntity(o, false);
        g_Game.playSound("hole.wav");
        return 0;
    case EID_SPIDER:
        if (!evil)
            return -2;
        g_Game.animateTile(o, "animations/spiderelectrocution.png", 6, 120, false);
        board->deleteEntity(o, false);
        g_Game.playSound("hole.wav");
        return 0;
    default:
        return -2;
    }
}

C_DrawList C_SmartMonster::getDrawList(C_Rect src, C_Rect dst)
{
    C_Entity* player = board != nullptr ? board->getPlayerPtr() : nullptr;
    const C_Coord p = player != nullptr ? player->getPos() : pos;
    if (seaMonster)
    {
        src.y = 2 * src.h;
        int column = -1;
        if (seenPlayer)
            column = facingIndex(direction, {C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, 1), C_Coord(0, -1)});
        else if (player != nullptr)
        {
            // Not yet roused: it watches the player.
            if (pos.x > p.x)
                column = 0;
            else if (pos.x < p.x)
                column = 1;
            else
                column = pos.y < p.y ? 2 : 3;
        }
        if (column >= 0)
            src.x = column * src.w;
        src.y += (animation.getSteps() % 2) * src.h;
        animation.increment();
    }
    else if (dangerous)
    {
        src.x = animation.getSteps() * src.w;
        animation.increment();
    }
    else if (evil)
    {
        if (seenPlayer)
            src.x = src.w;
    }
    else if (player != nullptr && pos.x > p.x)
    {
        src.x = src.w;
    }
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_SmartMonster::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
    ar & dangerous;
    ar & evil;
    ar & seaMonster;
    ar & seenPlayer;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_SmartMonster)
