// Black balls and balloons: both rest until touched, then move by themselves
// in every turn's repeated phase.
//
// A death (g_Game.playerDied) reloads the level before it returns and destroys
// every piece: after any call that can kill, the state is tested first and
// nothing of this piece is touched in state 4.
#include "entities/balls_balloons.h"
#include "entities/doors_drawbridges.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/sea_whirlpools.h"
#include "entities/slantedwall.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "entities/rules.h"
#include "game/game.h"
#include <cstdlib>

namespace
{
// Whether the board's player last left the cell c (a piece there leans).
bool playerLeft(C_Board* board, C_Coord c)
{
    // The pointer is tested because a board can be without a player; no piece leans on its account
    // then.
    C_Entity* player = board->getPlayerPtr();
    return player != nullptr && player->getPrevPos() == c;
}
}

// ---------------------------------------------------------------- black ball

C_BlackBall::C_BlackBall(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_BlackBall::C_BlackBall()
    : C_Entity(0, 0, nullptr)
{
}

// A ball that something holds up at the start is armed here, so that it falls as soon as the way
// clears. Two supports count: a slanted wall whose exit cell is occupied, and a door lying across
// the direction of gravity.
void C_BlackBall::init()
{
    const C_Coord g = board->getGravity();
    const C_Coord below = pos + g;
    C_Entity* ge = board->getEntityPtrG(below);
    if (ge == nullptr)
        return;
    if (ge->getId() == EID_SLANTEDWALL)
    {
        // The exit is the cell beside the wall on its xd side: with gravity (0, 1), a ball at (5,
        // 5) and a wall at (5, 6) with xd 1, it is (6, 6).
        const int xd = static_cast<C_SlantedWall*>(ge)->getXDir();
        if (board->getEntityPtr(below + C_Coord(xd, 0)) != nullptr)
            touch();
    }
    else if (ge->getId() == EID_DOOR)
    {
        const bool vertical = static_cast<C_Door*>(ge)->isVertical();
        if ((vertical && std::abs(g.x) == 1) || (!vertical && std::abs(g.y) == 1))
            touch();
    }
}

// Arms the ball and passes the touch on against gravity, so a whole stack resting on it is armed
// in one call. The flag is set before the call goes on, and a ball already armed ends the chain.
void C_BlackBall::touch()
{
    if (touchedFlag)
        return;
    touchedFlag = true;
    C_Entity* above = board->getEntityPtr(pos - board->getGravity());
    if (above != nullptr && above->getId() == EID_BLACKBALL)
        above->touch();
}

// Runs the whole fall in one call, a cell at a time, until a move fails, the ball lands in the sea
// or the game state changes. The checks in checkGround and checkBoard may turn a step aside or
// remove the ball on the way.
void C_BlackBall::update()
{
    if (pieceGameOver() || !touchedFlag)
        return;
    C_Entity* ground = board->getEntityPtrG(pos);
    if (ground != nullptr && ground->getId() == EID_SEA && !static_cast<C_Sea*>(ground)->isBlocked())
        return;
    const C_Coord g = board->getGravity();
    int steps = 0;
    for (;;)
    {
        const bool moved = move(g.x, g.y, 0, false);
        // A death reloads the level: nothing of this ball may be touched then.
        if (pieceGameOver())
            return;
        if (!moved)
            break;
        ++steps;
        if (board->getEntityTypeG(prevPos + g) == EID_ICE)
            g_Game.delay(20);
        g_Game.delay(5);
        // From the second step on, the neighbours of the cell just left are touched; this call
        // leaves out those of the cell where the fall began.
        if (steps > 1)
            board->touchAdjacent(prevPos);
        // hitPlayer and hitBall read this flag to tell a falling ball from a resting one.
        movedThisTurn = true;
        if (pieceGameOver())
            return;
        // Landing in the sea ends the fall, and later updates return at the top for as long as
        // that sea cell is not blocked.
        if (board->getEntityTypeG(pos) == EID_SEA)
            break;
    }
    // The thud needs a ball that moved and still stands on the board: one that dropped into a hole
    // no longer occupies its cell.
    if (g_Game.getState() == STATE_PLAYING && steps > 0 && board->getEntityPtr(pos) == this)
        g_Game.playSound("ball.wav");
}

// A conveyor belt or fast-forward tile under the ball permits a step in its own direction alone,
// even against gravity's pull; the general rules then still have to agree.
bool C_BlackBall::canMove(int dx, int dy)
{
    C_Entity* g = board->getEntityPtrG(pos);
    if (g != nullptr && (g->getId() == EID_CONVEYORBELT || g->getId() == EID_FASTFORWARD))
    {
        const C_Coord d = static_cast<C_DirectionalEntity*>(g)->getDirection();
        if (!(d == C_Coord(dx, dy)))
            return false;
    }
    return C_Entity::canMove(dx, dy);
}

// Judges the ground of the target cell. 0 refuses the step, -2 means the ball has no special rule
// for it, and 1 follows a change of dx and dy, which are references so that the caller sees the
// new direction.
int C_BlackBall::checkGround(int& dx, int& dy, int& flags, bool pushed)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_SLANTEDWALL:
    {
        const int xd = static_cast<C_SlantedWall*>(g)->getXDir();
        // A wall turns the ball once per step, and not when it is pushed, when the wall cell is
        // occupied, or when it comes sideways against the wall's xd.
        if (pushed || (flags & MOVE_DEFLECTED) || board->getEntityPtr(t) != nullptr || (dx != 0 && dx != xd))
            return 0;
        const C_Coord grav = board->getGravity();
        // The turned step is diagonal and must keep gravity's component. With gravity (0, 1) and
        // xd 1 it is (1, 1); with gravity (0, -1) neither part of (1, 1) matches, so it is negated
        // to (-1, -1).
        C_Coord v(xd, 1);
        if (!(v.x == grav.x || v.y == grav.y))
            v = -v;
        dx = v.x;
        dy = v.y;
        flags |= MOVE_DEFLECTED;
        return 1;
    }
    case EID_FALLFLOOR:
        if (!static_cast<C_FallFloor*>(g)->isDestroyed())
            return -2;
        // A destroyed fall floor swallows the ball. It is taken off the board before the animation
        // runs on the floor piece, and the step is refused because nothing is left to move.
        g_Game.playSound("hole.wav");
        board->deleteEntity(this, false);
        g_Game.animateTile(g, "animations/fallfloorball.png", 4, 75, false);
        return 0;
    case EID_FASTFORWARD:
        return stepAgainst(g, dx, dy) ? 0 : -2;
    default:
        return -2;
    }
}

int C_BlackBall::checkBoard(int& dx, int& dy, int& flags, bool pushed)
{
    // A ball standing in a whirlpool cannot move on (it has just been drawn in):
    // its rules must not judge the cell beyond.
    if (board->getEntityTypeG(pos) == EID_WHIRLPOOL)
        return 0;
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    // A ball meeting itself would be a fault of the move rules.
    if (o == this)
        return 0;
    const C_Coord g = board->getGravity();
    switch (o->getId())
    {
    case EID_PLAYER:
        return hitPlayer(t, g);
    case EID_BLACKBALL:
        return hitBall(dx, dy, flags, t, g, o);
    case EID_HOLE:
        g_Game.playSound("hole.wav");
        board->deleteEntity(this, false);
        g_Game.redraw(nullptr);
        g_Game.animateTile(o, "animations/ballhole.png", 4, 75, false);
        return 0;
    default:
        return -2;
    }
}

int C_BlackBall::hitPlayer(C_Coord t, C_Coord g)
{
    // A ball resting beside or on the player does not hurt it.
    if (!movedThisTurn || prevPos == t)
        return 0;
    if (tilesetHas("winter"))
    {
        g_Game.playerDied("colddeath.png", 4, 100);
        return 0;
    }
    // The picture spans two cells along gravity. Falling down gives a 32 by 64 rectangle starting
    // at y -32, the cell above the player; falling up starts at 0 and reaches one cell below.
    std::string image = "balldeathdown.png";
    if (g.y < 0) image = "balldeathup.png";
    else if (g.x > 0) image = "balldeathright.png";
    else if (g.x < 0) image = "balldeathleft.png";
    const int w = g.x != 0 ? 64 : 32;
    const int h = g.y != 0 ? 64 : 32;
    // The picture also covers the cell the ball came from.
    const C_Rect dst(g.x > 0 ? -32 : 0, g.y > 0 ? -32 : 0, w, h);
    // The ball's cell is emptied before the death is reported, since neither pos nor the board may
    // be used through this piece afterwards.
    board->setEntityPtr(nullptr, pos);
    g_Game.playerDied(image, 4, 70, C_Rect(0, 0, w, h), dst);
    return 0;
}

// Works in two passes, told apart by MOVE_BALL_HIT. The first gives the ball ahead a chance to get
// away and, if it stays, sets the flag; a pass with the flag set decides whether this ball rolls
// off sideways.
int C_BlackBall::hitBall(int& dx, int& dy, int& flags, C_Coord t, C_Coord g, C_Entity* o)
{
    if (!(flags & MOVE_BALL_HIT))
    {
        if (movedThisTurn)
        {
            // Let the ball below fall first if it can.
            o->touch();
            o->update();
            if (pieceGameOver())
                return 0;
            // The ball ahead has gone, so the step continues into the empty cell without the flag.
            if (board->getEntityPtr(t) == nullptr)
                return -2;
        }
        flags |= MOVE_BALL_HIT;
        return -2;
    }
    // Roll off the ball below, only after a real fall ending straight along gravity.
    const C_Coord fall = turnStartPos - pos;
    // The distance is counted from where the turn began: a ball that started at (5, 2) and stands
    // at (5, 4) has fallen 2 and may roll, while one from (5, 3) has moved 1 and stays.
    if (std::abs(fall.x) + std::abs(fall.y) <= 1 || !movedThisTurn || (flags & MOVE_DEFLECTED)
        || !(pos - prevPos == g))
        return 0;
    // With gravity (0, 1) the sides are (-1, 0) and then (1, 0), so a ball falling down tries left
    // first.
    const C_Coord sides[2] = {C_Coord(-g.y, g.x), C_Coord(g.y, -g.x)};
    for (const C_Coord& s : sides)
    {
        const C_Coord n = pos + s;
        C_Entity* beside = board->getEntityPtr(n);
        if (beside != nullptr && beside->getId() == EID_BLACKBALL)
        {
            beside->touch();
            // A neighbour that has already moved this turn is not run again. This ball has moved
            // too, so a neighbour making the same check does not call back into it.
            if (!beside->getMovedThisTurn())
                beside->update();
            if (pieceGameOver())
                return 0;
        }
        const C_Coord below = n + g;
        // Rolling needs both the side cell and the one beyond it along gravity to be empty,
        // otherwise the ball would come to rest beside the one it hit.
        if (board->getEntityPtr(n) != nullptr || board->getEntityPtr(below) != nullptr)
            continue;
        C_Entity* wall = board->getEntityPtrG(below);
        if (wall != nullptr && wall->getId() == EID_SLANTEDWALL
            && board->getEntityPtr(below + C_Coord(static_cast<C_SlantedWall*>(wall)->getXDir(), 0)) != nullptr)
            continue;
        // The step is redirected through the references, and -2 leaves the new sideways move to
        // the remaining rules.
        dx = s.x;
        dy = s.y;
        return -2;
    }
    return 0;
}

C_DrawList C_BlackBall::getDrawList(C_Rect src, C_Rect dst)
{
    if (board->getEntityTypeG(pos) == EID_WHIRLPOOL)
    {
        // In a whirlpool the ball is drawn at 24 by 24 with a margin of 4 on each side, centred in
        // its 32 pixel cell.
        dst = C_Rect(dst.x + 4, dst.y + 4, 24, 24);
    }
    else
    {
        // Lean towards where the ball is about to fall.
        const C_Coord g = board->getGravity();
        const C_Coord below = pos + g;
        if (board->getEntityType(below) == EID_PLAYER || playerLeft(board, below) || touchedFlag)
        {
            dst.x += 2 * g.x;
            dst.y += 2 * g.y;
        }
    }
    return C_DrawList(src, dst, getImage());
}

// ---------------------------------------------------------------- balloon

C_Animation C_Balloon::animation(4);

C_Balloon::C_Balloon(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Balloon::C_Balloon()
    : C_Entity(0, 0, nullptr)
{
}

// Balloons rise towards y - 1 whatever the gravity, so the cell above is what can hold one back. A
// listed piece or a locked, non-vertical door there arms it at once; with a free cell above it
// waits for a touch.
void C_Balloon::init()
{
    const C_Coord a = pos + C_Coord(0, -1);
    switch (board->getEntityType(a))
    {
    case EID_BLACKBALL: case EID_ARROW: case EID_PUSHBLOCK: case EID_BALLOON:
        touch();
        return;
    default:
        break;
    }
    C_Entity* g = board->getEntityPtrG(a);
    if (g != nullptr && g->getId() == EID_DOOR)
    {
        C_Door* door = static_cast<C_Door*>(g);
        if (door->isLocked() && !door->isVertical())
            touch();
    }
}

// The touch passes downwards, the reverse of the rise, so a column of balloons is armed together
// and can follow the top one.
void C_Balloon::touch()
{
    if (touchedFlag)
        return;
    touchedFlag = true;
    C_Entity* below = board->getEntityPtr(pos + C_Coord(0, 1));
    if (below != nullptr && below->getId() == EID_BALLOON)
        below->touch();
}

void C_Balloon::update()
{
    if (!touchedFlag)
        return;
    while (!pieceGameOver())
    {
        const bool moved = move(0, -1, 0, false);
        if (pieceGameOver() || !moved)
            return;
        g_Game.redraw(nullptr);
        g_Game.delay(10);
        // Everything around the new cell is touched, but around the cell just left just the
        // arrows, which may have been held back by this balloon.
        board->touchAdjacent(pos);
        board->touchAdjacent(prevPos, EID_ARROW);
    }
}

int C_Balloon::checkGround(int& dx, int& dy, int& flags, bool pushed)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr || g->getId() != EID_SLANTEDWALL)
        return -2;
    C_Entity* o = board->getEntityPtr(t);
    if (pushed || (o != nullptr && o->getId() != EID_LASERBEAM))
        return 0;
    // One turn per step: a step turned by a wall that meets another wall ends
    // there, or two walls could hand it back and forth for ever.
    if (flags & MOVE_DEFLECTED)
        return 0;
    // Rising with (0, -1) into a wall with xd 1 gives (-1, -1): from (5, 5) the balloon passes the
    // wall at (5, 4) and ends at (4, 4).
    dx -= static_cast<C_SlantedWall*>(g)->getXDir();
    flags |= MOVE_DEFLECTED;
    return -2;
}

// The sound belongs to pushes; a balloon rising by itself makes none here.
void C_Balloon::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("balloonmoved.wav");
    C_Entity::postMove(pushed, flags);
}

C_DrawList C_Balloon::getDrawList(C_Rect src, C_Rect dst)
{
    const C_Coord above = pos + C_Coord(0, -1);
    if (board->getEntityType(above) == EID_PLAYER || playerLeft(board, above) || touchedFlag)
        dst.y -= 2;
    // The frame counter is shared, so each balloon drawn advances it for the others as well.
    src.x = src.w * animation.getSteps();
    animation.increment();
    return C_DrawList(src, dst, getImage());
}

// Just the base part is archived, so a field added to the ball that must survive saving has to be
// added here too.
template <class Archive> void C_BlackBall::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

template <class Archive> void C_Balloon::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_BlackBall)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Balloon)
