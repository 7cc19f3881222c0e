#include "entities/belts_fastforward.h"
#include "entities/lasers.h"
#include "entities/rules.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <iostream>

namespace
{
// A belt occupant carried along: it may push what the default rules let it push.
const int CONVEYED_STEP = MOVE_MAY_PUSH | MOVE_CONVEYED;

// The directional floor piece f runs exactly against d.
bool facesAgainst(C_Entity* f, C_Coord d)
{
    return stepAgainst(f, d.x, d.y);
}
} // namespace

// ---------------------------------------------------------------- conveyor belt

C_ConveyorBelt::C_ConveyorBelt(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), animation(4)
{
    switch (ch)
    {
    case 'A': initDirection(0, -1); break;
    case 'U': initDirection(0, 1); break;
    case '[': initDirection(-1, 0); break;
    case ']': initDirection(1, 0); break;
    default: break;
    }
}

C_ConveyorBelt::C_ConveyorBelt()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(4)
{
}

void C_ConveyorBelt::postMove(bool pushed, int flags)
{
    // Shoved aside by a piece crossing it.
    if (pushed)
        g_Game.playSound("push.wav");
    C_Entity::postMove(pushed, flags);
}

void C_ConveyorBelt::update()
{
    C_Entity* p = board->getEntityPtr(pos);
    if (p == nullptr)
        return;
    // Beams lie across the belt, and the player rides only on the step that
    // brings it onto the belt.
    const int id = p->getId();
    if (id == EID_LASERBEAM || id == EID_PLAYER)
        return;
    p->move(direction, CONVEYED_STEP, false);
}

void C_ConveyorBelt::toggle(C_Entity* activator)
{
    C_DirectionalEntity::toggle(activator);
    g_Game.playSound("conveyortoggle.wav");
}

bool C_ConveyorBelt::onGround()
{
    return true;
}

bool C_ConveyorBelt::convey(C_Entity* ent)
{
    if (ent == nullptr)
    {
        std::cout << "A belt was asked to carry nothing\n";
        return false;
    }
    // A laser lifted onto the belt takes its beams with it; it traces again
    // where it comes to rest.
    if (ent->getId() == EID_LASER)
        static_cast<C_Laser*>(ent)->removeBeams();
    if (!ent->move(pos.x - ent->getPosX(), pos.y - ent->getPosY(), MOVE_CARRIED, false))
        return false;
    if (pieceGameOver())
        return false;
    if (ent->getId() == EID_PLAYER)
        board->touchAdjacent(ent->getPrevPos());
    C_Entity* rider = board->getEntityPtr(pos);
    if (rider == nullptr)
        return false;
    rider->move(direction, CONVEYED_STEP, false);
    return true;
}

C_DrawList C_ConveyorBelt::getDrawList(C_Rect src, C_Rect dst)
{
    const bool horizontal = direction.x != 0;
    // The small level previews show one still picture per axis.
    if (src.h == 8)
    {
        src.y = horizontal ? 0 : 8;
        return C_DrawList(src, dst, getImage());
    }
    int row = 6;
    if (direction == C_Coord(1, 0))
        row = 0;
    else if (direction == C_Coord(-1, 0))
        row = 2;
    else if (direction == C_Coord(0, 1))
        row = 4;
    // The first belt of a run has its own picture, with the belt's end.
    const C_Coord behind = pos - direction;
    if (board != nullptr && C_Board::inGrid(behind))
    {
        C_Entity* b = board->getEntityPtrG(behind);
        const bool sameRun = b != nullptr && b->getId() == EID_CONVEYORBELT &&
                             static_cast<C_ConveyorBelt*>(b)->getDirection() == direction;
        if (!sameRun)
            row += 1;
    }
    src.y = row * src.h;
    src.x = animation.getSteps() * src.w;
    animation.increment();
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_ConveyorBelt::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// ---------------------------------------------------------------- fast-forward tile

C_Animation C_FastForward::animation(2);

C_FastForward::C_FastForward(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '{': initDirection(-1, 0); break;
    case '}': initDirection(1, 0); break;
    case 'Z': initDirection(0, 1); break;
    case 'z': initDirection(0, -1); break;
    default: break;
    }
}

C_FastForward::C_FastForward()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_FastForward::update()
{
    // A tile reached again while its own launch runs (a ring of tiles) leaves
    // the newcomer for the next pass of the turn.
    if (launching)
        return;
    const C_Coord d = direction;
    C_Entity* p = board->getEntityPtr(pos);
    // A beam lying across the tile is the laser's, not a rider: launching it
    // would hand the laser a new beam cell to lay on every step.
    if (p == nullptr || d == C_Coord(0, 0) || p->getId() == EID_LASERBEAM)
        return;
    launching = true;

    // The piece ahead goes first; two tiles facing each other hold their pieces.
    const C_Coord front = pos + d;
    C_Entity* ahead = C_Board::inGrid(front) ? board->getEntityPtrG(front) : nullptr;
    if (ahead != nullptr && ahead->getId() == EID_FASTFORWARD)
    {
        if (facesAgainst(ahead, d))
        {
            launching = false;
            return;
        }
        C_FastForward* next = static_cast<C_FastForward*>(ahead);
        if (!next->isLaunching())
        {
            next->update();
            if (pieceGameOver())
                return;
        }
        // The launch ahead may have changed what stands here.
        p = board->getEntityPtr(pos);
        if (p == nullptr)
        {
            launching = false;
            return;
        }
    }
    if (ahead != nullptr && ahead->getId() == EID_CONVEYORBELT && facesAgainst(ahead, d))
    {
        launching = false;
        return;
    }

    const bool horizontal = d.x != 0;
    bool heard = false;
    for (;;)
    {
        if (horizontal ? p->getPosY() != pos.y : p->getPosX() != pos.x)
            break;
        const C_Coord before = p->getPos();
        const bool stepped = p->move(d, MOVE_CARRIED, false);
        if (pieceGameOver())
            return;
        // A slanted wall or a hook that turned the step ends the flight.
        const C_Coord after = p->getPos();
        const bool straight = horizontal ? (p->getPrevPos().y == pos.y && after.x - before.x == d.x)
                                         : (p->getPrevPos().x == pos.x && after.y - before.y == d.y);
        if (!stepped || !straight)
            break;
        if (!heard)
        {
            g_Game.playSound("fastforward.wav");
            heard = true;
        }
        g_Game.redraw(nullptr);
        g_Game.delay(30);
        // A tile under the piece launches it itself.
        if (board->getEntityTypeG(after) == EID_FASTFORWARD)
            break;
        const C_Coord next = after + d;
        if (C_Board::inGrid(next))
        {
            C_Entity* g = board->getEntityPtrG(next);
            if (g != nullptr && g->getId() == EID_FASTFORWARD && facesAgainst(g, d))
                break;
        }
    }
    launching = false;
}

bool C_FastForward::onGround()
{
    return true;
}

C_DrawList C_FastForward::getDrawList(C_Rect src, C_Rect dst)
{
    // Rows are the frames, columns the facings.
    src.y = animation.getSteps() * src.h;
    animation.increment();
    // A tile facing nowhere (a damaged save) shows the last column.
    const int column = facingIndex(direction, {C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, 1), C_Coord(0, -1)});
    src.x = (column < 0 ? 3 : column) * src.w;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_FastForward::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_ConveyorBelt)
BOOST_CLASS_EXPORT_IMPLEMENT(C_FastForward)
