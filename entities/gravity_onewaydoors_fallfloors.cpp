#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/laserbeam.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

// ---------------------------------------------------------------- gravity shift

C_GravityShift::C_GravityShift(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    if (ch == '9')
        initDirection(-1, 0);
    else
        initDirection(0, 1);
}

C_GravityShift::C_GravityShift()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_GravityShift::toggle(C_Entity* /*activator*/)
{
    if (direction == C_Coord(0, 0))
        setDirection(previousDirection); // a neutral shift wakes with its last arrow
    // Only a damaged save holds a shift without any arrow; a gravity of (0, 0)
    // would leave the balls nowhere to fall.
    if (direction == C_Coord(0, 0))
        return;
    setDirection(-direction);
    // The board turns every other shift to match: opposed ones are toggled in
    // turn, crossing ones go neutral.
    if (board != nullptr)
        board->setGravity(direction);
}

void C_GravityShift::reset()
{
    setDirection(0, 0);
}

C_DrawList C_GravityShift::getDrawList(C_Rect src, C_Rect dst)
{
    int column;
    int row;
    if (direction == C_Coord(0, 0))
    {
        column = previousDirection.y != 0 ? 1 : 0;
        row = 2;
    }
    else
    {
        column = direction.y != 0 ? 1 : 0;
        row = (direction == C_Coord(1, 0) || direction == C_Coord(0, 1)) ? 1 : 0;
    }
    src.x = column * src.w;
    src.y = row * src.h;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_GravityShift::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// ---------------------------------------------------------------- one-way door

C_Animation C_OneWayDoor::animation(2);

C_OneWayDoor::C_OneWayDoor(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '(': initDirection(-1, 0); break;
    case ')': initDirection(1, 0); break;
    case 'n': initDirection(0, -1); break;
    case 'u': initDirection(0, 1); break;
    default: break;
    }
}

C_OneWayDoor::C_OneWayDoor()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

bool C_OneWayDoor::onGround()
{
    return true;
}

void C_OneWayDoor::toggle(C_Entity* activator)
{
    C_DirectionalEntity::toggle(activator);
    // Beams crossing the door may no longer fit its new axis: clear the cell so
    // the lasers trace their paths again.
    if (board != nullptr && board->getEntityType(pos) == EID_LASERBEAM)
        C_LaserBeam::tryToRemove(board, static_cast<C_LaserBeam*>(board->getEntityPtr(pos)), nullptr);
}

C_DrawList C_OneWayDoor::getDrawList(C_Rect src, C_Rect dst)
{
    int row = 0; // left
    if (direction == C_Coord(1, 0))
        row = 1;
    else if (direction == C_Coord(0, 1))
        row = 2;
    else if (direction == C_Coord(0, -1))
        row = 3;
    src.x = animation.getSteps() * src.w;
    src.y = row * src.h;
    animation.increment();
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_OneWayDoor::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// ---------------------------------------------------------------- crumbling floor

C_FallFloor::C_FallFloor(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board), weighted(false), destroyed(false)
{
}

C_FallFloor::C_FallFloor()
    : C_Entity(0, 0, nullptr), weighted(false), destroyed(false)
{
}

bool C_FallFloor::onGround()
{
    return true;
}

void C_FallFloor::holdWeight()
{
    weighted = true;
}

void C_FallFloor::init()
{
    // A piece placed on the floor by the level weighs on it like one that stepped on.
    if (board != nullptr && board->getEntityPtr(pos) != nullptr)
        holdWeight();
}

void C_FallFloor::update()
{
    if (destroyed || !weighted)
        return;
    if (board->getEntityPtr(pos) != nullptr)
        return; // still held down
    weighted = false;
    g_Game.animateTile(this, "tiles/fallfloor.png", 4, 125, false);
    g_Game.playSound("floorbreaking.wav");
    destroyed = true;
}

C_DrawList C_FallFloor::getDrawList(C_Rect src, C_Rect dst)
{
    src.x = destroyed ? 3 * src.w : 0;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_FallFloor::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & weighted;
    ar & destroyed;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_GravityShift)
BOOST_CLASS_EXPORT_IMPLEMENT(C_OneWayDoor)
BOOST_CLASS_EXPORT_IMPLEMENT(C_FallFloor)
