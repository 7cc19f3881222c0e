#include "entities/carts_cranes.h"
#include "entities/blocks.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <algorithm>
#include <iostream>
#include <vector>

// ---------------------------------------------------------------- cart

C_Cart::C_Cart(int x, int y, char /*ch*/, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(1, 0)), animation(2), package(nullptr), lastMove(C_Coord(0, 0))
{
}

C_Cart::C_Cart()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2), package(nullptr), lastMove(C_Coord(0, 0))
{
}

int C_Cart::checkGround(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_ONEWAYDOOR:
    {
        // Carts pass one-way doors in every direction but the opposed one and
        // follow the door's arrow.
        const C_Coord d = static_cast<C_OneWayDoor*>(g)->getDirection();
        if (d == -direction)
            return 0;
        const int u = board->getEntityType(t);
        if (u == EID_NONE || u == EID_LASERBEAM)
            setDirection(d);
        return 1;
    }
    case EID_CART:
        // A cart not yet lifted into the upper layer.
        return 0;
    default:
        return -2;
    }
}

int C_Cart::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    switch (o->getId())
    {
    case EID_STATICBLOCK:
        if (static_cast<C_StaticBlock*>(o)->isObsidian())
            return -2;
        break;

    case EID_FIREBALL:
    case EID_LASERBEAM:
    case EID_CART:
        return -2;

    case EID_HOLE:
    {
        if (package != nullptr)
        {
            const int id = package->getId();
            // A chest is worth too much to lose: the cart stops in front of the hole.
            if (id == EID_CHEST)
                return 0;
            if (id == EID_PLAYER)
            {
                // The cart stays; its rider is thrown into the hole.
                C_Entity* rider = package;
                package = nullptr;
                g_Game.redraw(nullptr);
                rider->move(dx, dy, MOVE_SELF_DRIVEN, false);
                if (pieceGameOver())
                    return 0;
                // The rider could not be thrown out: it is still inside.
                if (rider->getPos() == pos)
                    package = rider;
                return 0;
            }
            board->deleteEntity(package, false);
            package = nullptr;
        }
        g_Game.playSound("hole.wav");
        setDirection(-2, -2);
        board->deleteEntity(this, false);
        g_Game.redraw(nullptr);
        g_Game.animateTile(o, "animations/carthole.png", 4, 75, false);
        return 0;
    }

    default:
        break;
    }
    // Anything else is scooped up by an empty cart; the cell is free now, so the
    // step starts again and the cart drives in with its load.
    if (package == nullptr)
        pickUp(o);
    return -2;
}

void C_Cart::postMove(bool pushed, int flags)
{
    if (pieceGameOver())
        return;
    bool laserInside = false;
    if (package != nullptr)
    {
        package->setPrevPos(prevPos);
        package->setPos(pos);
        laserInside = package->getId() == EID_LASER;
        // A laser traces its beams again from the new cell.
        if (laserInside)
            package->postMove(pushed, flags);
    }
    if (pieceGameOver() || laserInside)
        return;
    C_Entity::postMove(pushed, flags);
}

void C_Cart::init()
{
    pickUp(board->getEntityPtr(pos));
    swapBoardGround();
}

void C_Cart::update()
{
    if (movedThisTurn || hasFallen() || pieceGameOver())
        return;
    const std::vector<C_Coord> candidates = selfDrivenSteps(direction, lastMove);
    for (size_t i = 0; i < 4 && i < candidates.size(); ++i)
    {
        const C_Coord d = candidates[i];
        // A facing of (0, 0) only comes from a damaged save; it is no step.
        if (d == C_Coord(0, 0))
            continue;
        setDirection(d);
        if (C_Entity::move(d, MOVE_SELF_DRIVEN, false))
        {
            if (pieceGameOver())
                return;
            lastMove = d;
            board->touchAdjacent(prevPos);
            return;
        }
        // A throw into a hole can kill the rider and reload the level: the
        // state is tested before the cart is looked at again.
        if (pieceGameOver() || hasFallen())
            return;
        // A load taken in for a step that then failed stays with the cart.
        if (package != nullptr && package->getPos() != pos)
            package->setPos(pos);
    }
}

void C_Cart::toggle(C_Entity* /*activator*/)
{
    // Switches reach the load; an empty cart ignores them.
    if (package != nullptr)
        package->toggle(nullptr);
}

bool C_Cart::onGround()
{
    return package == nullptr;
}

C_DrawList C_Cart::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list(src, dst, getImage());
    if (package != nullptr)
    {
        C_Rect r = package->preDraw(dst);
        r = C_Rect(r.x + 1, r.y, r.w - 2, r.h - 1);
        C_DrawList inside = package->getDrawList(src, r);
        for (int i = 0; i < inside.size(); ++i)
            list.append(inside.getSrc(i), inside.getDst(i), inside.getPath(i));
    }
    animation.increment();
    // The direction arrow blinks: it shows on every other drawing.
    if (src.w == 32 && animation.getSteps() == 1)
    {
        int column = 3;
        if (direction == C_Coord(-1, 0))
            column = 0;
        else if (direction == C_Coord(1, 0))
            column = 1;
        else if (direction == C_Coord(0, -1))
            column = 2;
        C_Rect arrow(column * src.w, src.h, src.w, src.h);
        list.append(arrow, dst, getImage());
    }
    return list;
}

bool C_Cart::dropOff(int dx, int dy)
{
    if (package == nullptr)
        return false;
    C_Entity* rider = package;
    const C_Coord before = rider->getPos();
    package = nullptr;
    rider->move(dx, dy, MOVE_SELF_DRIVEN, false);
    // Leaving into a hole or a fire ends the game and reloads the level.
    if (pieceGameOver())
        return false;
    if (rider->getPos() == before)
    {
        package = rider;
        return false;
    }
    return true;
}

bool C_Cart::pickUp(C_Entity* e)
{
    if (e == nullptr || package != nullptr || e == this)
        return false;
    package = e;
    if (board->getEntityPtr(e->getPos()) == e)
        board->setEntityPtr(nullptr, e->getPos());
    return true;
}

void C_Cart::swapBoardGround()
{
    if (board->getEntityPtrG(pos) == this)
    {
        if (board->getEntityPtr(pos) != nullptr)
            return;
        board->setEntityPtr(this, pos);
        board->setEntityPtrG(nullptr, pos);
    }
    else if (board->getEntityPtr(pos) == this)
    {
        if (board->getEntityPtrG(pos) != nullptr)
            return;
        board->setEntityPtrG(this, pos);
        board->setEntityPtr(nullptr, pos);
    }
}

template <class Archive> void C_Cart::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
    ar & package;
    // Saves before version 23 did not remember the last step.
    if (version > 22)
        ar & lastMove;
}

// ---------------------------------------------------------------- crane

C_Crane::C_Crane(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board)
{
}

C_Crane::C_Crane()
    : C_Entity(0, 0, nullptr)
{
}

void C_Crane::update()
{
    // A crane stands between the two other members of its group. Nothing calls
    // this; were it called, a group of another size is only reported.
    if (buddy < 0)
        return;
    std::vector<C_Coord> coords;
    for (C_Entity* e : board->getEntities())
        if (e != this && e->getId() != EID_CRANE && e->getBuddy() == buddy)
            coords.push_back(e->getPos());
    if (coords.size() != 2)
        std::cout << "A crane needs two pieces in its group, found " << coords.size() << "\n";
}

template <class Archive> void C_Crane::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Cart)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Crane)

// The archive code of both classes lives here, whatever other file saves them.
MIRVOK_INSTANTIATE_SERIALIZE(C_Cart)
MIRVOK_INSTANTIATE_SERIALIZE(C_Crane)
