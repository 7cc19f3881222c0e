/*
 * Sets up gravity shifts, one-way doors and crumbling floors from their level characters. Shifts
 * and doors begin with the direction (0, 0) and get their arrow in the constructor body; a floor
 * carries no arrow, only flags. Doors and floors both answer true to onGround().
 */
#include "entities/gravity.h"
#include "framework/archive.h"
#include "framework/board.h"

C_GravityShift::C_GravityShift(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    // '9' points left; 'g' takes the other branch and points down, since y grows downwards.
    if (ch == '9')
        initDirection(-1, 0);
    else
        initDirection(0, 1);
}

C_GravityShift::C_GravityShift()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_GravityShift::reset()
{
}

template <class Archive> void C_GravityShift::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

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
    // An unlisted character leaves the door at (0, 0), without an arrow.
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

template <class Archive> void C_OneWayDoor::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

C_FallFloor::C_FallFloor(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), weighted(false), destroyed(false)
{
    (void)ch;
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
    // Calling this again while the flag is set changes nothing.
    weighted = true;
}

template <class Archive> void C_FallFloor::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// Registers the classes with Boost, so that they can be saved and loaded through a base pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(C_GravityShift)
BOOST_CLASS_EXPORT_IMPLEMENT(C_OneWayDoor)
BOOST_CLASS_EXPORT_IMPLEMENT(C_FallFloor)
