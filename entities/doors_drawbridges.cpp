#include "entities/doors_drawbridges.h"
#include "entities/laserbeam.h"
#include "entities/rules.h"
#include "entities/sea_whirlpools.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

// ---------------------------------------------------------------- door

C_Door::C_Door(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), locked(true), pendingToggle(false), vertical(ch == 'E')
{
}

C_Door::C_Door()
    : C_Entity(0, 0, nullptr), locked(true), pendingToggle(false), vertical(false)
{
}

bool C_Door::onGround()
{
    return true;
}

void C_Door::toggle(C_Entity* /*activator*/)
{
    toggle(false);
}

void C_Door::toggle(bool retry)
{
    // A second switch in the turn of a refused close calls the close off.
    if (pendingToggle && !retry)
    {
        pendingToggle = false;
        return;
    }
    // At most one change between two ends of turn.
    if (movedThisTurn)
        return;
    if (!locked)
    {
        C_Entity* inside = board->getEntityPtr(pos);
        if (inside != nullptr)
        {
            const bool cleared = inside->getId() == EID_LASERBEAM &&
                                 C_LaserBeam::tryToRemove(board, static_cast<C_LaserBeam*>(inside), nullptr);
            // Cutting a beam can send a laser's light elsewhere, into the player.
            if (pieceGameOver())
                return;
            if (!cleared)
            {
                pendingToggle = true;
                return;
            }
        }
    }
    locked = !locked;
    pendingToggle = false;
    movedThisTurn = true;
    g_Game.animateTile(this, "animations/door.png", 4, 15, locked);
    g_Game.playSound("door.wav");
}

void C_Door::endTurn()
{
    C_Entity::endTurn();
    // A close that shuts now stays immune through the whole next turn.
    if (pendingToggle)
        toggle(true);
}

C_DrawList C_Door::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list;
    if (locked && board != nullptr)
    {
        // The ends of beams that run into the closed door. A beam cell over a
        // slanted wall turns there and does not reach the door.
        struct Side
        {
            C_Coord offset;
            C_Rect sheet;
        };
        const Side across[2] = {{C_Coord(-1, 0), C_Rect(src.w, src.h, src.w, src.h)},
                                {C_Coord(1, 0), C_Rect(src.w, 0, src.w, src.h)}};
        const Side along[2] = {{C_Coord(0, -1), C_Rect(0, src.h, src.w, src.h)},
                               {C_Coord(0, 1), C_Rect(0, 0, src.w, src.h)}};
        for (const Side& side : vertical ? across : along)
        {
            const C_Coord n = pos + side.offset;
            C_Entity* u = board->getEntityPtr(n);
            if (u == nullptr || u->getId() != EID_LASERBEAM || board->getEntityTypeG(n) == EID_SLANTEDWALL)
                continue;
            const C_Coord axes = static_cast<C_LaserBeam*>(u)->getActiveDirs();
            if ((vertical && axes.x == 1) || (!vertical && axes.y == 1))
                list.append(side.sheet, dst, "tiles/beamdoor.png");
        }
    }
    src.x = locked ? 0 : src.w;
    src.y = vertical ? 0 : src.h;
    list.append(src, dst, getImage());
    return list;
}

template <class Archive> void C_Door::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & vertical;
    ar & locked;
    ar & pendingToggle;
}

// ---------------------------------------------------------------- drawbridge

C_Drawbridge::C_Drawbridge(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), down(ch == 'D')
{
}

C_Drawbridge::C_Drawbridge()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), down(false)
{
}

void C_Drawbridge::init()
{
    initDirection();
}

void C_Drawbridge::initDirection()
{
    if (board == nullptr)
        return;
    // Water under a block is a bank for the bridge.
    auto water = [this](int x, int y) {
        const int g = board->getEntityTypeG(x, y);
        return (g == EID_SEA || g == EID_WHIRLPOOL) && board->getEntityType(x, y) != EID_STATICBLOCK;
    };
    int dx = 1;
    int dy = 1;
    if (water(pos.x - 1, pos.y) && water(pos.x + 1, pos.y))
        dx = 0;
    if (water(pos.x, pos.y - 1) && water(pos.x, pos.y + 1))
        dy = 0;
    initDirection(dx, dy);
}

void C_Drawbridge::toggle(C_Entity* activator)
{
    down = !down;
    if (board == nullptr)
        return;
    // A bridge worked by a laser swings faster.
    const int activatorId = activator != nullptr ? activator->getId() : 0;
    const int ms = (activatorId == EID_LASERBEAM || activatorId == EID_LASER) ? 10 : 50;
    g_Game.animateTile(board->getEntityPtrG(pos), "tiles/drawbridge.png", 5, ms, down);
    C_Sea::updateCurrents(board);
    board->touchAdjacent(pos);
}

template <class Archive> void C_Drawbridge::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
    ar & down;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Door)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Drawbridge)

// The sea cell archives its bridge through a pointer of this class.
MIRVOK_INSTANTIATE_SERIALIZE(C_Drawbridge)
