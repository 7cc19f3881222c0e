/*
 * Builds doors and drawbridges from a level character, whose case picks the variant, and exports
 * both classes to Boost serialization.
 */
#include "entities/doors.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Door::C_Door(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), locked(true), pendingToggle(false), vertical(false)
{
    // 'E' gives a vertical door; 'e' or another character leaves it false.
    vertical = (ch == 'E');
}

C_Door::C_Door()
    : C_Entity(0, 0, nullptr), locked(true), pendingToggle(false), vertical(false)
{
}

bool C_Door::onGround()
{
    return true;
}

template <class Archive> void C_Door::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Drawbridge::C_Drawbridge(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), down(false)
{
    // 'd' therefore starts raised and 'D' lowered.
    down = (ch == 'D');
}

C_Drawbridge::C_Drawbridge()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), down(false)
{
}

template <class Archive> void C_Drawbridge::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// The export lets Boost save and load these pieces through a base-class pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(C_Door)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Drawbridge)
