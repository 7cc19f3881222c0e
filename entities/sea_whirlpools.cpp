#include "entities/sea_whirlpools.h"
#include "entities/doors_drawbridges.h"
#include "entities/rafts_seamonsters.h"
#include "entities/rules.h"
#include "entities/smartmonster.h"
#include "framework/archive.h"
#include "framework/board.h"
#include <cstdio>
#include <cstdlib>

// Callers test both raft invariants before they hand a raft over; a break of
// one is a programming error: say where and stop.
#define WATER_ASSERT(cond, text)                                                                       \
    do                                                                                                 \
    {                                                                                                  \
        if (!(cond))                                                                                   \
        {                                                                                              \
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", text, __FILE__, __LINE__); \
            std::abort();                                                                              \
        }                                                                                              \
    } while (0)

namespace
{

bool isWater(C_Board* board, int x, int y)
{
    const int id = board->getEntityTypeG(x, y);
    return id == EID_SEA || id == EID_WHIRLPOOL;
}

// A side borders water when the neighbour there is sea or a whirlpool, or when
// it lies off the board: the edge of the board never shows a shore. Flags are
// only ever set, so a later call cannot take a shore away.
void setFlowFlags(C_Board* board, C_Coord p, bool flow[4])
{
    if (board == nullptr)
        return;
    if (p.x - 1 < 0 || isWater(board, p.x - 1, p.y))
        flow[3] = true;
    if (p.x + 1 >= BOARD_WIDTH || isWater(board, p.x + 1, p.y))
        flow[1] = true;
    if (p.y - 1 < 0 || isWater(board, p.x, p.y - 1))
        flow[0] = true;
    if (p.y + 1 >= BOARD_HEIGHT || isWater(board, p.x, p.y + 1))
        flow[2] = true;
}

// The shore edges of the sides without water, one sheet cell per side.
void appendShores(C_DrawList& list, const bool flow[4], C_Rect src, C_Rect dst)
{
    for (int i = 0; i < 4; ++i)
        if (!flow[i])
            list.append(C_Rect(i * src.w, src.h, src.w, src.h), dst, "tiles/sea.png");
}

// The rolling waves, one of two frames; the counter moves on so that
// neighbouring cells drawn one after the other show different frames.
int appendWaves(C_DrawList& list, C_Animation& animation, C_Rect src, C_Rect dst)
{
    const int column = 1 + animation.getSteps();
    list.append(C_Rect(column * src.w, 0, src.w, src.h), dst, "tiles/sea.png");
    animation.increment();
    return column;
}

C_Sea* seaAt(C_Board* board, C_Coord c)
{
    C_Entity* g = board->getEntityPtrG(c);
    return g != nullptr && g->getId() == EID_SEA ? static_cast<C_Sea*>(g) : nullptr;
}

// Pieces a current never moves: arrows fly their own way, beams belong to their
// laser, and monsters of the sea swim where they like.
bool driftsWithCurrent(C_Entity* p)
{
    switch (p->getId())
    {
    case EID_ARROW:
    case EID_LASERBEAM:
    case EID_SEAMONSTER:
        return false;
    case EID_SMARTMONSTER:
        return !static_cast<C_SmartMonster*>(p)->isSeaMonster();
    default:
        return true;
    }
}

} // namespace

// ---------------------------------------------------------------- sea

C_Animation C_Sea::animation(2);

C_Sea::C_Sea(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), current(C_Coord(0, 0)), currentDist(0), drawbridge(nullptr), raft(nullptr)
{
    for (bool& f : flow)
        f = false;
    // The bridge is in no layer: this cell holds it, draws it and forwards its
    // group to it, but switches find it in the board's list.
    if (C_Drawbridge::getChars().find(ch) != std::string::npos && board != nullptr)
    {
        drawbridge = new C_Drawbridge(x, y, ch, board);
        board->addEntity(drawbridge);
    }
}

C_Sea::C_Sea()
    : C_Entity(0, 0, nullptr), current(C_Coord(0, 0)), currentDist(0), drawbridge(nullptr), raft(nullptr)
{
    for (bool& f : flow)
        f = false;
}

void C_Sea::init()
{
    setFlowType();
}

void C_Sea::setFlowType()
{
    setFlowFlags(board, pos, flow);
}

void C_Sea::setBuddy(int group)
{
    // The connection names the cell, but it is the bridge that switches drive.
    if (drawbridge != nullptr)
        drawbridge->setBuddy(group);
    else
        C_Entity::setBuddy(group);
}

bool C_Sea::floats()
{
    return false;
}

bool C_Sea::onGround()
{
    return true;
}

bool C_Sea::isBlocked() const
{
    return drawbridge != nullptr && drawbridge->isDown();
}

C_Raft* C_Sea::dropRaft()
{
    // The raft goes back into the upper layer only into an empty cell: a cell
    // holds one upper piece, so with a piece there the raft stays held.
    C_Raft* r = raft;
    if (r == nullptr || board == nullptr || board->getEntityPtr(pos) != nullptr)
        return nullptr;
    r->setPos(pos);
    board->setEntityPtr(r, pos);
    raft = nullptr;
    return r;
}

void C_Sea::pickUpRaft(C_Raft* r)
{
    WATER_ASSERT(r != nullptr, "raft != NULL");
    WATER_ASSERT(raft == nullptr, "this->raft == NULL");
    raft = r;
    if (board != nullptr && board->getEntityPtr(r->getPos()) == r)
        board->setEntityPtr(nullptr, r->getPos());
    r->setPos(pos);
}

void C_Sea::resetCurrent()
{
    current = C_Coord(0, 0);
    currentDist = 0;
}

void C_Sea::updateCurrent(int dx, int dy, int dist)
{
    // A block on the water and a lowered bridge stop the flow here.
    if (board == nullptr || board->getEntityType(pos) == EID_STATICBLOCK || isBlocked())
        return;
    // Only a strictly shorter path replaces a current already set; that is also
    // what ends the recursion.
    if (currentDist != 0 && dist >= currentDist)
        return;
    currentDist = dist;
    current = C_Coord(dx, dy);
    // Right, down, left, up, each the previous turned a quarter clockwise; the way
    // back towards the whirlpool is never explored.
    C_Coord d(1, 0);
    for (int i = 0; i < 4; ++i, d = C_Coord(-d.y, d.x))
    {
        const C_Coord n = pos + d;
        if (!C_Board::inGrid(n) || d == C_Coord(dx, dy))
            continue;
        if (C_Sea* next = seaAt(board, n))
            next->updateCurrent(-d.x, -d.y, dist + 1);
    }
}

void C_Sea::updateCurrents(C_Board* board)
{
    if (board == nullptr)
        return;
    for (C_Entity* e : board->getEntities(EID_SEA))
        static_cast<C_Sea*>(e)->resetCurrent();
    // A seed's current points back at its whirlpool: left, right, up, down.
    static const C_Coord seeds[4] = {C_Coord(-1, 0), C_Coord(1, 0), C_Coord(0, -1), C_Coord(0, 1)};
    const std::vector<C_Entity*> whirlpools = board->getEntities(EID_WHIRLPOOL);
    for (C_Entity* w : whirlpools)
    {
        if (static_cast<C_Whirlpool*>(w)->isPlugged())
            continue;
        for (const C_Coord& s : seeds)
        {
            const C_Coord n = w->getPos() + s;
            if (!C_Board::inGrid(n))
                continue;
            if (C_Sea* sea = seaAt(board, n))
                sea->updateCurrent(-s.x, -s.y, 1);
        }
    }
}

void C_Sea::update()
{
    // A raft left empty comes back up and drifts on in this same update.
    if (raft != nullptr && board->getEntityPtr(pos) == nullptr)
        dropRaft();
    if (board->getEntityType(pos) == EID_STATICBLOCK)
        return;
    if (current == C_Coord(0, 0))
        return;
    if (isBlocked())
        return;
    C_Entity* P = board->getEntityPtr(pos);
    if (P == nullptr || P->getMovedThisTurn() || !driftsWithCurrent(P))
        return;

    // A rider's raft goes first, so that the rider is pushed onto it.
    const C_Coord t = pos + current;
    if (raft != nullptr)
    {
        C_Sea* next = seaAt(board, t);
        const int ahead = board->getEntityType(t);
        if (next != nullptr && next->getRaft() == nullptr && (ahead == EID_NONE || ahead == EID_LASERBEAM))
        {
            board->setEntityPtr(nullptr, pos);
            C_Raft* r = dropRaft();
            next->pickUpRaft(r);
            board->setEntityPtr(P, pos);
        }
    }

    // Two rafts do not share a cell: the one behind waits.
    if (P->getId() == EID_RAFT && board->getEntityType(t) == EID_RAFT)
        return;
    const C_Coord step = current;
    P->push(step.x, step.y, 0);
    // A death has reloaded the level: P and this cell may be gone.
    if (pieceGameOver())
        return;
    if (P->getId() == EID_BLACKBALL && board->getEntityTypeG(P->getPos()) == EID_WHIRLPOOL)
        updateCurrents(board);
}

C_DrawList C_Sea::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list(src, dst, "tiles/sea.png");
    appendWaves(list, animation, src, dst);
    appendShores(list, flow, src, dst);
    if (drawbridge != nullptr)
    {
        const int column = drawbridge->isDown() ? 0 : 4;
        const int row = drawbridge->getDirY() != 0 ? 1 : 0;
        list.append(C_Rect(column * src.w, row * src.h, src.w, src.h), dst, drawbridge->getImage());
    }
    if (raft != nullptr)
        list.append(C_Rect(0, 0, src.w, src.h), dst, raft->getImage());
    return list;
}

template <class Archive> void C_Sea::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & flow;
    ar & drawbridge;
    // Saves before version 23 kept no raft under a rider.
    if (version > 22)
        ar & raft;
    if constexpr (C_CopiesEverything<Archive>::value)
    {
        ar & current;
        ar & currentDist;
    }
}

// ---------------------------------------------------------------- whirlpool

C_Animation C_Whirlpool::animation(2);

C_Whirlpool::C_Whirlpool(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board)
{
    for (bool& f : flow)
        f = false;
}

C_Whirlpool::C_Whirlpool()
    : C_Entity(0, 0, nullptr)
{
    for (bool& f : flow)
        f = false;
}

void C_Whirlpool::init()
{
    setFlowType();
}

void C_Whirlpool::setFlowType()
{
    setFlowFlags(board, pos, flow);
}

bool C_Whirlpool::isPlugged() const
{
    return board != nullptr && board->getEntityType(pos) == EID_BLACKBALL;
}

bool C_Whirlpool::floats()
{
    return false;
}

bool C_Whirlpool::onGround()
{
    return true;
}

C_DrawList C_Whirlpool::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list(src, dst, "tiles/sea.png");
    const int column = appendWaves(list, animation, src, dst);
    // A plugged whirlpool stands still.
    const int swirl = isPlugged() ? 1 : column;
    list.append(C_Rect(swirl * src.w, 0, src.w, src.h), dst, getImage());
    appendShores(list, flow, src, dst);
    return list;
}

template <class Archive> void C_Whirlpool::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & flow;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Sea)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Whirlpool)

// Emitted here for code elsewhere that archives a sea cell by its own type.
MIRVOK_INSTANTIATE_SERIALIZE(C_Sea)
