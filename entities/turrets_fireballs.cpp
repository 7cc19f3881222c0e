// Turrets and their fireballs.
//
// A death (g_Game.playerDied) reloads the level before it returns and destroys
// every listed piece: after any call that can kill, the state is tested first
// and nothing of this piece is touched in state 4. A fireball is not listed, so
// it outlives a reload; it must then leave the new level's cells alone.
#include "entities/turrets_fireballs.h"
#include "entities/blocks.h"
#include "entities/slantedwall.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

// ---------------------------------------------------------------- turret

C_Animation C_Turret::animation(2);

C_Turret::C_Turret(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), recharging(false)
{
    (void)ch;
}

C_Turret::C_Turret()
    : C_Entity(0, 0, nullptr), recharging(false)
{
}

void C_Turret::update()
{
    C_Entity* player = board->getPlayerPtr();
    if (player == nullptr)
        return;
    const C_Coord p = player->getPos();
    C_Coord d;
    if (pos.x == p.x)
        d = C_Coord(0, pos.y < p.y ? 1 : -1);
    else if (pos.y == p.y)
        d = C_Coord(pos.x < p.x ? 1 : -1, 0);
    else
        return;
    const C_Coord t = pos + d;
    if (!C_Board::inGrid(t) || board->getEntityPtr(t) != nullptr)
        return;

    recharging = true;
    g_Game.animateTile(this, "animations/turretrecharging.png", 1, 10, false);
    C_Fireball* fireball = new C_Fireball(t.x, t.y, board, d);
    board->setEntityPtr(fireball, t);
    g_Game.redraw(nullptr);
    g_Game.playSound("turret.wav");

    // The board outlives a death's reload, this turret does not.
    C_Board* const b = board;
    fireball->update();
    // The spent fireball is in no cell and no list: the board frees it with the
    // other retired pieces at its next clear, after every picture that names it.
    b->retire(fireball);
    if (pieceGameOver())
        return;
    recharging = false;
    g_Game.animateTile(this, "animations/turretrecharging.png", 4, 50, false);
}

C_DrawList C_Turret::getDrawList(C_Rect src, C_Rect dst)
{
    if (recharging)
        return C_DrawList(src, dst, "animations/turretrecharging.png");
    src.x = animation.getSteps() * src.w;
    animation.increment();
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Turret::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & recharging;
}

// ---------------------------------------------------------------- fireball

C_Animation C_Fireball::animation(2);

C_Fireball::C_Fireball(int x, int y, C_Board* board, C_Coord dir)
    : C_DirectionalEntity(x, y, board, dir)
{
}

C_Fireball::C_Fireball()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_Fireball::update()
{
    // Each step takes the current direction: slanted walls turn the flight.
    for (;;)
    {
        const bool moved = move(direction.x, direction.y, 0, false);
        if (pieceGameOver())
            return;
        if (!moved)
            break;
    }
    // Leave only its own cell: after melting ice the fireball's position is the
    // ice cell, where another piece may stand.
    if (board->getEntityPtr(pos) == this)
        board->setEntityPtr(nullptr, pos);
}

int C_Fireball::checkGround(int& dx, int& dy, int& flags, bool pushed)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_SLANTEDWALL:
    {
        if (pushed || (flags & MOVE_DEFLECTED) || board->getEntityPtr(t) != nullptr)
            return 0;
        // It enters the wall cell and flies on along the wall's other arm.
        const int s = static_cast<C_SlantedWall*>(g)->getXDir();
        setDirection(s * direction.y, s * direction.x);
        return 1;
    }
    case EID_ICE:
        // The ice melts under the fireball, which ends there; whatever stands on
        // the ice keeps its cell.
        if (board->getEntityPtr(pos) == this)
            board->setEntityPtr(nullptr, pos);
        pos = t;
        g_Game.animateTile(this, "animations/meltingice.png", 4, 50, false);
        board->deleteEntity(g, true);
        return 0;
    case EID_FALLFLOOR:
    case EID_SEA:
    case EID_WHIRLPOOL:
        // It flies over them without weighing or wetting.
        return 1;
    default:
        return -2;
    }
}

int C_Fireball::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    if (o->getId() == EID_PLAYER)
    {
        g_Game.playerDied("firedeath.png", 4, 100);
        return 0;
    }
    const bool edge = t.x == 0 || t.x == BOARD_WIDTH - 1 || t.y == 0 || t.y == BOARD_HEIGHT - 1;
    if (o->getId() == EID_STATICBLOCK && !edge && !static_cast<C_StaticBlock*>(o)->isObsidian())
    {
        // Burnt through: the block and the fireball are gone together.
        board->touchAdjacent(pos);
        board->deleteEntity(o, false);
        board->deleteEntity(this, false);
        return 0;
    }
    g_Game.playSound("fireballwall.wav");
    g_Game.animateTile(this, "animations/fireballwall.png", 4, 50, false);
    return 0;
}

void C_Fireball::postMove(bool /*pushed*/, int /*flags*/)
{
    g_Game.redraw(this);
}

C_DrawList C_Fireball::getDrawList(C_Rect src, C_Rect dst)
{
    src.x = animation.getSteps() * src.w;
    animation.increment();
    const int row = facingIndex(direction, {C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, 1), C_Coord(0, -1)});
    if (row >= 0)
        src.y = row * src.h;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Fireball::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Turret)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Fireball)
