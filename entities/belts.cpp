/*
 * Builds the two directional floor pieces, conveyor belts and fast-forward tiles, from a level
 * character or from an archive. The character picks a unit direction, which the shared directional
 * base holds and archives for both.
 */
#include "entities/belts.h"
#include "framework/archive.h"
#include "framework/board.h"

C_ConveyorBelt::C_ConveyorBelt(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), animation(4)
{
    switch (ch)
    {
    case 'A': initDirection(0, -1); break;
    case 'U': initDirection(0, 1); break;
    case '[': initDirection(-1, 0); break;
    case ']': initDirection(1, 0); break;
    // Any other character leaves the direction at the (0, 0) handed to the base.
    default: break;
    }
}

// Boost needs a default constructor to recreate a belt behind a pointer; board stays null until
// set later.
C_ConveyorBelt::C_ConveyorBelt()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(4)
{
}

bool C_ConveyorBelt::onGround()
{
    return true;
}

bool C_ConveyorBelt::convey(C_Entity* /*e*/)
{
    return false;
}

template <class Archive> void C_ConveyorBelt::serialize(Archive& ar, const unsigned int /*version*/)
{
    // The animation is not archived, so a loaded belt keeps the one its constructor made.
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// Shared by all tiles, whereas each belt owns its animation.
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

bool C_FastForward::onGround()
{
    return true;
}

template <class Archive> void C_FastForward::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// Registration lets Boost save and recreate these classes through a base pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(C_ConveyorBelt)
BOOST_CLASS_EXPORT_IMPLEMENT(C_FastForward)
