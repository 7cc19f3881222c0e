// The move-and-push protocol: every change of a piece's cell goes through here.
#include "entities/arrows.h"
#include "entities/belts_fastforward.h"
#include "entities/blocks.h"
#include "entities/carts_cranes.h"
#include "entities/chests_stairs_floors.h"
#include "entities/doors_drawbridges.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/laserbeam.h"
#include "entities/levers_plates_buttons.h"
#include "entities/rafts_seamonsters.h"
#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"

namespace
{
// After a death the level has been reloaded and every piece may be gone: the
// protocol must not touch the mover or its board again.
bool gameOver()
{
    return g_Game.getState() == STATE_GAME_OVER;
}
}

bool C_Entity::move(C_Coord d, int flags, bool pushed)
{
    return move(d.x, d.y, flags, pushed);
}

bool C_Entity::push(int dx, int dy, int flags)
{
    return move(dx, dy, flags, true);
}

// The step without the ground and upper-layer rules, for callers that have already applied them.
// It fails on an occupied or outside cell, and with overGround false also on a cell with a ground
// piece.
bool C_Entity::move(int dx, int dy, int flags, bool pushed, bool overGround)
{
    bool moved = push(dx, dy, flags, pushed, overGround);
    // Set after push has returned, so it does not yet count this step while postMove runs. The
    // protocol reads it to refuse revisited cells and steps against a belt.
    if (moved)
        movedThisTurn = true;
    return moved;
}

bool C_Entity::finalMove(int dx, int dy, bool overGround)
{
    return move(dx, dy, 0, false, overGround);
}

bool C_Entity::push(int dx, int dy, int flags, bool pushed, bool overGround)
{
    C_Coord t = pos + C_Coord(dx, dy);
    if (board->getEntityPtr(t) != nullptr)
        return false;
    if (!overGround && board->getEntityPtrG(t) != nullptr)
        return false;
    if (!board->inGrid(t))
        return false;
    prevPos = pos;
    board->setEntityPtr(this, t);
    // The old cell is cleared only if it still holds this piece. A rider stepping out of a cart
    // shares its cell with the cart, whose pointer must stay.
    if (board->getEntityPtr(pos) == this)
        board->setEntityPtr(nullptr, pos);
    pos = t;
    // The hook runs with the board and pos already agreeing on the new cell. It can end the game,
    // hence the test before any member is touched again.
    postMove(pushed, flags);
    if (gameOver())
        return false;
    markVisited();
    // Keys pressed during a long slide must not be replayed once it ends.
    if (++movesThisTurn > 15)
        g_Game.clearEventQueue();
    return true;
}

// The ground-layer counterpart, used to shove belts. It asks no rules of the class and needs the
// target empty on both layers, so a ground piece is not slid under something standing there.
bool C_Entity::pushG(int dx, int dy)
{
    C_Coord t = pos + C_Coord(dx, dy);
    if (board->getEntityPtr(t) != nullptr || board->getEntityPtrG(t) != nullptr || !board->inGrid(t))
        return false;
    prevPos = pos;
    board->setEntityPtrG(this, t);
    if (board->getEntityPtrG(pos) == this)
        board->setEntityPtrG(nullptr, pos);
    pos = t;
    postMove(true, 0);
    if (gameOver())
        return false;
    markVisited();
    if (++movesThisTurn > 15)
        g_Game.clearEventQueue();
    return true;
}

// Hooks and pushes can change the situation, and the method then calls itself afresh instead of
// going on with old findings. False does not prove that the piece stood still: entering a
// whirlpool moves it and still returns false.
bool C_Entity::move(int dx, int dy, int flags, bool pushed)
{
    // 1. Basic refusals; the step record ends belt and current loops.
    if (gameOver())
        return false;
    C_Coord t = pos + C_Coord(dx, dy);
    if (!board->inGrid(t))
        return false;
    if (!canMove(dx, dy))
        return false;
    if (movedThisTurn && visitedThisTurn(t))
        return false;

    // 2. A rider leaves its cart.
    if (board->getEntityType(pos) == EID_CART && board->getEntityPtr(pos) != this)
    {
        // The cell holds a cart other than the mover, so the mover is its rider. For a plain step
        // dropOff does the whole move; a step with one of the three flags goes through the
        // ordinary rules below.
        C_Cart* cart = static_cast<C_Cart*>(board->getEntityPtr(pos));
        if (cart->hasPackage() && !(flags & (MOVE_SELF_DRIVEN | MOVE_CARRIED | MOVE_CONVEYED)))
        {
            bool left = cart->dropOff(dx, dy);
            return left && !gameOver();
        }
    }

    // 3. The class's own ground rules.
    int odx = dx, ody = dy, oflags = flags;
    // The hook may rewrite dx, dy and flags, hence the saved copies. It answers 0 or -1 to refuse
    // and -2 to ask for the default ground rule; another value skips that rule and goes on to the
    // upper layer.
    int r = checkGround(dx, dy, flags, pushed);
    if (gameOver())
        return false;
    if (r == 0 || r == -1)
        return false;
    // t belongs to the old dx and dy. If the hook turns (1, 0) into (0, 1), the cell below has not
    // been looked at yet, so the protocol starts again, now as an unpushed move.
    if (dx != odx || dy != ody || flags != oflags)
        return move(dx, dy, flags, false);

    // 4. The default ground rule.
    if (r == -2)
    {
        C_Entity* G = board->getEntityPtrG(t);
        int g = G ? G->getId() : 0;
        // A ground kind with an id above EID_DOOR is refused before the switch, so a case added
        // for one would not be reached.
        if (g > EID_DOOR)
            return false;
        switch (g)
        {
        case EID_NONE:
        case EID_STATICBLOCK:
        case EID_GOAL:
            break;

        case EID_ONEWAYDOOR:
        {
            if (!canPass(EID_ONEWAYDOOR))
                return false;
            // With an arrow of (1, 0) the step (-1, 0) is refused, while (0, 1) passes: its dy is
            // not 0, and the second test would need dy to equal -d.y, which is 0.
            C_Coord d = static_cast<C_OneWayDoor*>(G)->getDirection();
            // Only a step straight against the arrow is refused.
            if ((dy == 0 && dx == -d.x) || (dx == 0 && dy == -d.y))
                return false;
            break;
        }

        case EID_ICE:
        {
            if (board->getEntityPtr(t) != nullptr)
                break;
            if (!(flags & MOVE_ICE))
                g_Game.playSound("ice.wav");
            board->touchAdjacent(pos);
            // One cell per call: from x = 4, with ice at 5 and 6 and open floor at 7, this call
            // steps to 5, the nested one to 6 and the third to 7 through section 7. A refused
            // nested call also ends the slide, but is not reported, as the piece has moved.
            move(dx, dy, flags, pushed, true);
            if (gameOver())
                return false;
            g_Game.redraw(nullptr);
            g_Game.delay(30);
            move(dx, dy, flags | MOVE_ICE, false);
            // A slide that ended in a death reports failure, so that no caller
            // goes on with pieces of a level that has been reloaded.
            return !gameOver();
        }

        case EID_FALLFLOOR:
        {
            if (static_cast<C_FallFloor*>(G)->isDestroyed())
                return false;
            // The step is tried first. If a piece stands in the cell it fails, and the upper-layer
            // rules may then push that piece away; a failure through death is sorted out below.
            // Whirlpool, fast-forward tile and pressure plate follow the same pattern.
            if (move(dx, dy, flags, pushed, true))
            {
                C_Entity* floor = board->getEntityPtrG(pos);
                if (floor != nullptr && floor->getId() == EID_FALLFLOOR)
                    static_cast<C_FallFloor*>(floor)->holdWeight();
                g_Game.playSound("floorweight.wav");
                return true;
            }
            if (gameOver())
                return false;
            break;
        }

        case EID_CONVEYORBELT:
        {
            C_ConveyorBelt* belt = static_cast<C_ConveyorBelt*>(G);
            C_Coord b = belt->getDirection();
            // On a belt running (1, 0), a step of (0, 1) has dy set and b.y 0, so it crosses; (1,
            // 0) and (-1, 0) do not. Conveyed and carried pieces are not treated as crossing.
            bool crossing = ((dx != 0 && b.x == 0) || (dy != 0 && b.y == 0)) && !(flags & (MOVE_CONVEYED | MOVE_CARRIED));
            if (crossing)
            {
                // The belt is shoved one cell on and the mover takes its place.
                if ((flags & MOVE_MAY_PUSH) && board->getEntityPtr(t) == nullptr && belt->pushG(dx, dy))
                    break;
                return false;
            }
            if (flags & MOVE_CARRIED)
                break;
            bool against = (dx != 0 && b.x == -dx) || (dy != 0 && b.y == -dy);
            // Against the belt, a pushed piece gets through, and so does the player with the first
            // step of a turn; otherwise the step is refused.
            if (!pushed && (getId() != EID_PLAYER || movedThisTurn) && against)
                return false;
            bool taken = belt->convey(this);
            return taken && !gameOver();
        }

        case EID_SEA:
        {
            C_Sea* S = static_cast<C_Sea*>(G);
            if (board->getEntityType(t) == EID_RAFT)
                break;
            if (!canPass(EID_SEA) && !S->isBlocked() && S->getRaft() == nullptr)
                return false;
            if (S->getRaft() != nullptr)
                break;
            C_Entity* own = board->getEntityPtrG(pos);
            if (own != nullptr && own->getId() == EID_SEA && static_cast<C_Sea*>(own)->getRaft() != nullptr)
            {
                C_Sea* mySea = static_cast<C_Sea*>(own);
                // Here the piece leaves a raft for a cell without one. With a current of (1, 0),
                // the step (1, 0) is refused; (0, 1) is refused if the cell is empty, and
                // otherwise its occupant meets the upper-layer rules.
                C_Coord c = mySea->getCurrent();
                bool targetEmpty = board->getEntityPtr(t) == nullptr;
                if (C_Coord(dx, dy) == c)
                    return false;
                if (c == C_Coord(0, 0))
                {
                    if (targetEmpty)
                    {
                        // On still water the raft travels along under its rider.
                        bool standing = board->getEntityPtr(pos) == this;
                        // The rider is lifted off the layer while the raft changes hands, so the
                        // raft's transfer does not find it in the cell. It is put back so that
                        // push can clear pos afterwards.
                        if (standing)
                            board->setEntityPtr(nullptr, pos);
                        C_Raft* raft = mySea->dropRaft();
                        if (raft != nullptr)
                            S->pickUpRaft(raft);
                        if (standing)
                            board->setEntityPtr(this, pos);
                    }
                    break;
                }
                if (targetEmpty)
                    return false;
                break;
            }
            break;
        }

        case EID_WHIRLPOOL:
        {
            if (!canPass(EID_SEA))
                return false;
            if (move(dx, dy, flags, pushed, true))
            {
                // The mover now stands in the whirlpool. Its upper-layer rules are
                // not run from there: they would judge a cell one step further on.
                C_Sea::updateCurrents(board);
                return false;
            }
            if (gameOver())
                return false;
            break;
        }

        case EID_FASTFORWARD:
        {
            if (move(dx, dy, flags, pushed, true))
            {
                board->touchAdjacent(prevPos);
                g_Game.delay(30);
                C_Entity* tile = board->getEntityPtrG(pos);
                if (tile != nullptr)
                    tile->update();
                return !gameOver();
            }
            if (gameOver())
                return false;
            break;
        }

        case EID_PRESSUREPLATE:
        {
            if (move(dx, dy, flags, pushed, true))
            {
                C_Entity* plate = board->getEntityPtrG(pos);
                if (plate != nullptr && plate->getId() == EID_PRESSUREPLATE)
                    static_cast<C_PressurePlate*>(plate)->detect(this);
                return !gameOver();
            }
            if (gameOver())
                return false;
            break;
        }

        case EID_DOOR:
            if (static_cast<C_Door*>(G)->isLocked())
                return false;
            break;

        default:
            // Slanted walls, arrow passages and everything without a rule here.
            return false;
        }
    }

    // 5. The class's own upper-layer rules.
    C_Entity* O = board->getEntityPtr(t);
    odx = dx;
    ody = dy;
    oflags = flags;
    r = checkBoard(dx, dy, flags, pushed);
    if (gameOver())
        return false;
    if (r == 0 || r == -1)
        return false;
    // O was read before the hook, so a different pointer shows that the cell has changed. Past
    // this test a non-null O is still the piece standing there.
    if (dx != odx || dy != ody || flags != oflags || board->getEntityPtr(t) != O)
        return move(dx, dy, flags, false);

    // 6. The default upper-layer rule.
    if (r == -2 && O != nullptr)
    {
        int u = O->getId();
        bool mayPush = (flags & MOVE_MAY_PUSH) != 0;
        // Without MOVE_CONVEYED the pushed piece gets no flags, so it lacks MOVE_MAY_PUSH and the
        // default rule will not let it push another: of two blocks in a row neither moves.
        int pushFlags = (flags & MOVE_CONVEYED) ? flags : 0;
        C_Coord d(dx, dy);
        switch (u)
        {
        case EID_PUSHBLOCK:
        case EID_GENERATOR:
        case EID_FENCE:
        case EID_LASER:
        case EID_CRANE:
            if (!mayPush || !O->push(dx, dy, pushFlags))
                return false;
            break;

        case EID_BLACKBALL:
        {
            if (!mayPush)
                return false;
            // A ball cannot be pushed against gravity except on water.
            if (d == -board->getGravity() && board->getEntityTypeG(t) != EID_SEA)
                return false;
            if (!O->push(dx, dy, pushFlags))
                return false;
            if (gameOver())
                return false;
            O->touch();
            if (O->getPos() == pos + d * 2)
                g_Game.playSound("ballmoved.wav");
            break;
        }

        case EID_STATICBLOCK:
            if (!mayPush || !static_cast<C_StaticBlock*>(O)->isPushable() || !O->push(dx, dy, pushFlags))
                return false;
            break;

        case EID_CHEST:
            // Open chests are collected by the player's own rule.
            if (static_cast<C_Chest*>(O)->isOpen())
                return false;
            if (!mayPush || !O->push(dx, dy, pushFlags))
                return false;
            break;

        case EID_ARROW:
        {
            if (!mayPush)
                return false;
            C_Coord a = static_cast<C_Arrow*>(O)->getDirection();
            // Arrows move only sideways.
            if (d == a || d == -a)
                return false;
            if (!O->push(dx, dy, pushFlags))
                return false;
            if (gameOver())
                return false;
            g_Game.playSound("arrowmoved.wav");
            break;
        }

        case EID_BALLOON:
            if (!mayPush || dy != 0)
                return false;
            if (!O->push(dx, dy, pushFlags))
                return false;
            if (gameOver())
                return false;
            O->touch();
            break;

        case EID_RAFT:
        {
            // A free sea cell takes the raft in. On other ground, or in a blocked or already
            // loaded sea cell, the raft is pushed like a block.
            C_Entity* G = board->getEntityPtrG(t);
            if (G != nullptr && G->getId() == EID_SEA && !static_cast<C_Sea*>(G)->isBlocked() &&
                static_cast<C_Sea*>(G)->getRaft() == nullptr)
            {
                static_cast<C_Sea*>(G)->pickUpRaft(static_cast<C_Raft*>(O));
                break;
            }
            if (!mayPush || !O->push(dx, dy, pushFlags))
                return false;
            break;
        }

        case EID_LASERBEAM:
            if (!C_LaserBeam::tryToRemove(board, static_cast<C_LaserBeam*>(O), this))
                return false;
            break;

        default:
            return false;
        }
        if (gameOver())
            return false;
    }

    // 7. The final step, or a fresh start when the cell has changed.
    if (board->getEntityPtr(t) == O)
        return move(dx, dy, flags, pushed, true);
    // The restart repeats the ground rules for the changed cell: after a block has been pushed off
    // ice, the mover slides instead of merely stepping on.
    return move(dx, dy, flags, false);
}
