// Spiders and spike monsters: the two monsters that need no path search.
//
// A death (g_Game.playerDied) reloads the level before it returns and destroys
// every piece: after any call that can kill, the state is tested first and
// nothing of this piece is touched in state 4.
#include "entities/spiders_spikemonsters.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/sea_whirlpools.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <cstdlib>

// ---------------------------------------------------------------- spider

C_Spider::C_Spider(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(-1, 0)), animation(2)
{
    (void)ch;
}

C_Spider::C_Spider()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2)
{
}

std::string C_Spider::nearnessSound(int dx, int dy)
{
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (dx + dy == 1)
        return "spider.wav";
    if (dx == 1 && dy == 1)
        return "spider2.wav";
    if (dx <= 2 && dy <= 2)
        return "spider3.wav";
    if (dx <= 3 && dy <= 3)
        return "spider4.wav";
    if (dx <= 4 && dy <= 4)
        return "spider5.wav";
    return "";
}

void C_Spider::update()
{
    bool stepped = false;
    // Four tries: after a full circle it faces the way it started.
    for (int tries = 0; tries < 4 && !stepped; tries++)
    {
        stepped = move(direction.x, direction.y, 0, false);
        if (pieceGameOver())
            return;
        if (!stepped)
            toggle(nullptr);
    }
    if (!stepped)
        return;
    // Boards without a player (the menu before it is filled) have nobody to hear it.
    C_Entity* player = board->getPlayerPtr();
    if (player == nullptr)
        return;
    const C_Coord d = player->getPos() - pos;
    const std::string sound = nearnessSound(d.x, d.y);
    if (!sound.empty())
        g_Game.playSound(sound);
}

int C_Spider::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    if (board->getEntityType(t) != EID_PLAYER)
        return -2;
    // The death picture shows the spider on the player; the halloween spiders
    // stay on show in their own cell.
    if (!tilesetHas("halloween"))
        board->setEntityPtr(nullptr, pos);
    g_Game.playerDied("spiderdeath.png", 8, 100);
    return 0;
}

void C_Spider::postMove(bool /*pushed*/, int /*flags*/) {}

C_DrawList C_Spider::getDrawList(C_Rect src, C_Rect dst)
{
    const int column = facingIndex(direction, {C_Coord(0, 1), C_Coord(0, -1), C_Coord(-1, 0), C_Coord(1, 0)});
    if (column >= 0)
        src.x = column * src.w;
    src.y = animation.getSteps() * src.w;
    animation.increment();
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Spider::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// ---------------------------------------------------------------- spike monster

C_Animation C_SpikeMonster::animation(2);

C_SpikeMonster::C_SpikeMonster(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), charge(C_Coord(0, 0))
{
    (void)ch;
}

C_SpikeMonster::C_SpikeMonster()
    : C_Entity(0, 0, nullptr), charge(C_Coord(0, 0))
{
}

void C_SpikeMonster::update()
{
    charge = C_Coord(0, 0);
    C_Entity* player = board->getPlayerPtr();
    if (player == nullptr)
        return;
    const C_Coord p = player->getPos();
    if (pos.x == p.x)
        charge = C_Coord(0, pos.y < p.y ? 1 : -1);
    else if (pos.y == p.y)
        charge = C_Coord(pos.x < p.x ? 1 : -1, 0);
    else
        return;

    int steps = 0;
    for (;;)
    {
        const bool moved = move(charge.x, charge.y, 0, false);
        if (pieceGameOver())
            return;
        if (!moved)
            break;
        ++steps;
        if (board->getEntityTypeG(pos + charge) == EID_ICE)
            g_Game.delay(20);
        g_Game.delay(10);
        if (steps == 1)
            g_Game.playSound("spikemove.wav");
    }
    if (steps == 0)
        return;
    // The crash at the end of the run.
    g_Game.playSound("ball.wav");
}

int C_SpikeMonster::checkGround(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_FALLFLOOR:
        if (!static_cast<C_FallFloor*>(g)->isDestroyed())
            return -2;
        g_Game.playSound("hole.wav");
        board->deleteEntity(this, false);
        return 0;
    case EID_SEA:
        // Only a lowered drawbridge carries it over water.
        return static_cast<C_Sea*>(g)->isBlocked() ? 1 : 0;
    case EID_FASTFORWARD:
        return stepAgainst(g, dx, dy) ? 0 : -2;
    default:
        return -2;
    }
}

int C_SpikeMonster::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    switch (o->getId())
    {
    case EID_PLAYER:
        // A player on a sea cell stands on a raft or a bridge the monster cannot reach.
        if (board->getEntityTypeG(t) != EID_SEA)
            g_Game.playerDied("firedeath.png", 4, 100);
        return 0;
    case EID_BLACKBALL:
    case EID_ARROW:
        // Set off at once: the ball falls, the arrow flies, and the charge goes
        // on if the way is then clear.
        o->touch();
        o->update();
        if (pieceGameOver())
            return 0;
        return board->getEntityPtr(t) != nullptr ? 0 : 1;
    case EID_HOLE:
        g_Game.playSound("hole.wav");
        board->deleteEntity(this, false);
        return 0;
    default:
        return -2;
    }
}

C_DrawList C_SpikeMonster::getDrawList(C_Rect src, C_Rect dst)
{
    if (charge == C_Coord(0, 0))
    {
        src.x = animation.getSteps() * src.w;
        animation.increment();
    }
    else
    {
        // The charging row faces the way of the charge.
        const int column = facingIndex(charge, {C_Coord(0, 1), C_Coord(-1, 0), C_Coord(0, -1), C_Coord(1, 0)});
        src.x = column * src.w;
        src.y = src.h;
    }
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_SpikeMonster::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    if constexpr (C_CopiesEverything<Archive>::value)
        ar & charge;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Spider)
BOOST_CLASS_EXPORT_IMPLEMENT(C_SpikeMonster)
