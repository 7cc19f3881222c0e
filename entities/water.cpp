/*
 * Implements water cells, which can carry a drawbridge and hold one raft, and whirlpools. A raft
 * moves between the board's upper layer and the cell's own pointer: pickUpRaft() takes it out of
 * the layer and dropRaft() puts it back.
 */
#include "entities/water.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "entities/doors.h"
#include "entities/rafts.h"

C_Animation C_Sea::animation(2);

C_Sea::C_Sea(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), current(C_Coord(0, 0)), currentDist(0), drawbridge(nullptr), raft(nullptr)
{
    for (bool& f : flow)
        f = false;
    // The drawbridge class decides which characters bring a bridge. Without a board there is
    // nothing to add it to, so none is made.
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

bool C_Sea::onGround()
{
    return true;
}

bool C_Sea::isBlocked() const
{
    // The null test must come first, since a cell without a bridge has nothing to ask.
    return drawbridge != nullptr && drawbridge->isDown();
}

C_Raft* C_Sea::dropRaft()
{
    C_Raft* r = raft;
    // If the upper cell is taken, the raft stays held and the caller gets null.
    if (r == nullptr || board == nullptr || board->getEntityPtr(pos) != nullptr)
        return nullptr;
    board->setEntityPtr(r, pos);
    raft = nullptr;
    return r;
}

void C_Sea::pickUpRaft(C_Raft* r)
{
    // A cell holds one raft at most; a second is refused and left where it is.
    if (r == nullptr || raft != nullptr || board == nullptr)
        return;
    raft = r;
    // Must run before setPos(), while the raft still knows its old cell. For a raft at (4,7) and
    // water at (5,7), (4,7) is emptied first. The comparison keeps another piece standing there
    // from being removed.
    if (board->getEntityPtr(r->getPos()) == r)
        board->setEntityPtr(nullptr, r->getPos());
    r->setPos(pos);
}

void C_Sea::updateCurrents(C_Board* /*board*/)
{
}

template <class Archive> void C_Sea::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Animation C_Whirlpool::animation(2);

C_Whirlpool::C_Whirlpool(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Whirlpool::C_Whirlpool()
    : C_Entity(0, 0, nullptr)
{
}

bool C_Whirlpool::onGround()
{
    return true;
}

template <class Archive> void C_Whirlpool::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Sea)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Whirlpool)
