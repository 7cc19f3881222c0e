// Arrows and arrow passages.
//
// A death (g_Game.playerDied) reloads the level before it returns and destroys
// every piece: after any call that can kill, the state is tested first and
// nothing of this piece is touched in state 4.
#include "entities/arrows.h"
#include "entities/doors_drawbridges.h"
#include "entities/fences_generators.h"
#include "entities/levers_plates_buttons.h"
#include "entities/slantedwall.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <cstdlib>

// ---------------------------------------------------------------- arrow

C_Arrow::C_Arrow(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '<': initDirection(-1, 0); break;
    case '>': initDirection(1, 0); break;
    case '^': initDirection(0, -1); break;
    case 'v': initDirection(0, 1); break;
    default: break;
    }
}

C_Arrow::C_Arrow()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_Arrow::touch()
{
    if (touchedFlag)
        return;
    touchedFlag = true;
    // A row of arrows pointing the same way fires together.
    C_Entity* behind = board->getEntityPtr(pos - direction);
    if (behind != nullptr && behind != this && behind->getId() == EID_ARROW &&
        static_cast<C_Arrow*>(behind)->getDirection() == direction)
        behind->touch();
}

void C_Arrow::init()
{
    // An arrow held back at the start is armed and flies once its way clears.
    const C_Coord t = pos + direction;
    switch (board->getEntityType(t))
    {
    case EID_BLACKBALL:
    case EID_ARROW:
    case EID_PUSHBLOCK:
        touch();
        return;
    default:
        break;
    }
    C_Entity* g = board->getEntityPtrG(t);
    if (g != nullptr && g->getId() == EID_DOOR)
    {
        C_Door* door = static_cast<C_Door*>(g);
        const bool across = door->isVertical() ? direction.x != 0 : direction.y != 0;
        if (door->isLocked() && across)
            touch();
    }
}

bool C_Arrow::canMove(int dx, int dy)
{
    // On a belt or a fast-forward tile it goes only the tile's way.
    C_Entity* g = board->getEntityPtrG(pos);
    if (g != nullptr && (g->getId() == EID_CONVEYORBELT || g->getId() == EID_FASTFORWARD))
        return static_cast<C_DirectionalEntity*>(g)->getDirection() == C_Coord(dx, dy);
    return C_Entity::canMove(dx, dy);
}

void C_Arrow::postMove(bool pushed, int flags)
{
    // A moved arrow arms itself.
    touch();
    C_Entity::postMove(pushed, flags);
}

void C_Arrow::update()
{
    if (pieceGameOver() || !touchedFlag)
        return;
    int steps = 0;
    for (;;)
    {
        const bool moved = move(direction.x, direction.y, 0, false);
        if (pieceGameOver())
            return;
        if (!moved)
            break;
        if (++steps == 1)
            g_Game.playSound("arrowshoot.wav");
        if (board->getEntityTypeG(pos + direction) == EID_ICE)
            g_Game.delay(20);
        g_Game.delay(5);
        // Balls and balloons it passes are set off; not from inside a wall.
        if (board->getEntityTypeG(pos) != EID_SLANTEDWALL)
        {
            board->touchAdjacent(pos, EID_BLACKBALL);
            board->touchAdjacent(pos, EID_BALLOON);
        }
    }
    // Fell into a hole or was taken off the board: no thud.
    if (g_Game.getState() != STATE_PLAYING || steps == 0 || board->getEntityPtr(pos) != this)
        return;
    g_Game.playSound("arrowend.wav");
}

int C_Arrow::checkGround(int& dx, int& dy, int& /*flags*/, bool pushed)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_SLANTEDWALL:
    {
        const int u = board->getEntityType(t);
        if (pushed || (u != EID_NONE && u != EID_LASERBEAM))
            return 0;
        // It enters the wall cell and flies on along the wall's other arm.
        const int s = static_cast<C_SlantedWall*>(g)->getXDir();
        setDirection(s * direction.y, s * direction.x);
        return 1;
    }
    case EID_ARROWPASSAGE:
        return static_cast<C_ArrowPassage*>(g)->admits(direction) ? 1 : 0;
    case EID_ICE:
    case EID_FALLFLOOR:
    case EID_SEA:
        // It flies over them: no slide, no weight, no splash.
        return 1;
    case EID_WHIRLPOOL:
        return 0;
    case EID_FASTFORWARD:
        return stepAgainst(g, dx, dy) ? 0 : -2;
    default:
        return -2;
    }
}

int C_Arrow::hitPlayer(int dx, int dy)
{
    // An arrow that has not flown yet, or that is pushed into the player, does not hurt.
    if (!movedThisTurn || !(C_Coord(dx, dy) == direction))
        return 0;
    if (tilesetHas("winter"))
    {
        g_Game.playerDied("colddeath.png", 4, 100);
        return 0;
    }
    // The picture covers the arrow's cell and the player's.
    std::string image;
    C_Rect dst(0, 0, 32, 32);
    if (direction == C_Coord(1, 0))
    {
        image = "arrowdeathright.png";
        dst = C_Rect(-32, 0, 64, 32);
    }
    else if (direction == C_Coord(-1, 0))
    {
        image = "arrowdeathleft.png";
        dst = C_Rect(0, 0, 64, 32);
    }
    else if (direction == C_Coord(0, 1))
    {
        image = "arrowdeathdown.png";
        dst = C_Rect(0, -32, 32, 64);
    }
    else
    {
        image = "arrowdeathup.png";
        dst = C_Rect(0, 0, 32, 64);
    }
    board->setEntityPtr(nullptr, pos);
    g_Game.playerDied(image, 4, 70, C_Rect(0, 0, dst.w, dst.h), dst);
    return 0;
}

int C_Arrow::checkBoard(int& dx, int& dy, int& flags, bool pushed)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    // Gravity shifts, generators and levers are set off only by a flying arrow.
    const bool struck = !pushed && movedThisTurn;
    switch (o->getId())
    {
    case EID_PLAYER:
        return hitPlayer(dx, dy);
    case EID_BLACKBALL:
        if (pushed || (flags & MOVE_BALL_HIT))
            return 0;
        o->update();
        if (pieceGameOver())
            return 0;
        // The move starts again with the impact handled: it goes on if the ball has gone.
        flags |= MOVE_BALL_HIT;
        return 1;
    case EID_GRAVITYSHIFT:
        if (struck)
        {
            touchedFlag = false;
            o->toggle(nullptr);
            if (pieceGameOver())
                return 0;
            g_Game.playSound("gravityshift.wav");
        }
        return 0;
    case EID_ARROW:
        return 0;
    case EID_GENERATOR:
        if (struck)
        {
            touchedFlag = false;
            C_Generator* generator = static_cast<C_Generator*>(o);
            if (generator->hasFencesNearby())
            {
                generator->toggle(nullptr);
                if (pieceGameOver())
                    return 0;
                g_Game.playSound("electricity.wav");
            }
        }
        return 0;
    case EID_HOLE:
        g_Game.playSound("hole.wav");
        board->deleteEntity(this, false);
        return 0;
    case EID_BALLOON:
        if (pushed)
            return 0;
        g_Game.playSound("balloonpop.wav");
        g_Game.animateTile(o, "animations/balloonpop.png", 3, 50, false);
        board->deleteEntity(o, false);
        // It flies on through the balloon's cell.
        return 1;
    case EID_LEVER:
        if (struck)
            static_cast<C_Lever*>(o)->activate(this);
        return 0;
    default:
        return -2;
    }
}

C_DrawList C_Arrow::getDrawList(C_Rect src, C_Rect dst)
{
    C_Entity* g = board != nullptr ? board->getEntityPtrG(pos) : nullptr;
    if (g != nullptr && g->getId() == EID_SLANTEDWALL)
    {
        // Stuck in a wall: the sheet of arrows seen along the wall's slope.
        if (static_cast<C_SlantedWall*>(g)->getXDir() == 1)
            src.y = src.h;
        const int column = facingIndex(direction, {C_Coord(0, -1), C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, 1)});
        if (column >= 0)
            src.x = column * src.h;
        return C_DrawList(src, dst, "tiles/slantedarrows.png");
    }
    // Left, right on the first row; up, down on the second.
    int column = 0, row = 0;
    if (direction == C_Coord(1, 0))
        column = 1;
    else if (direction == C_Coord(0, -1))
        row = 1;
    else if (direction == C_Coord(0, 1))
    {
        column = 1;
        row = 1;
    }
    src.x = column * src.w;
    src.y = row * src.h;
    // Straining forward: about to fly, or the player is (or just was) in front.
    bool lean = touchedFlag;
    if (!lean && board != nullptr)
    {
        const C_Coord ahead = pos + direction;
        C_Entity* player = board->getPlayerPtr();
        lean = board->getEntityType(ahead) == EID_PLAYER || (player != nullptr && player->getPrevPos() == ahead);
    }
    if (lean)
    {
        dst.x += 2 * direction.x;
        dst.y += 2 * direction.y;
    }
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Arrow::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// ---------------------------------------------------------------- arrow passage

C_ArrowPassage::C_ArrowPassage(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '-': initDirection(1, 0); break;
    case '|': initDirection(0, 1); break;
    default: initDirection(1, 1); break;
    }
}

C_ArrowPassage::C_ArrowPassage()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

bool C_ArrowPassage::onGround()
{
    return true;
}

bool C_ArrowPassage::admits(C_Coord d) const
{
    return std::abs(d.y) == direction.y || std::abs(d.x) == direction.x;
}

void C_ArrowPassage::toggle(C_Entity* /*activator*/)
{
    setDirection(direction.y, direction.x);
}

C_DrawList C_ArrowPassage::getDrawList(C_Rect src, C_Rect dst)
{
    if (direction == C_Coord(1, 0))
        src.x = src.w;
    else if (direction == C_Coord(1, 1))
        src.x = 2 * src.w;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_ArrowPassage::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Arrow)
BOOST_CLASS_EXPORT_IMPLEMENT(C_ArrowPassage)
