/*
 * Builds a lever, a plate and a weighted button in their starting states and registers them with
 * Boost, so that a base pointer to one can be archived. The default constructors leave the board
 * null, which loading the base part then fills in.
 */
#include "entities/switches.h"
#include "framework/archive.h"
#include "framework/board.h"
#include <cstdlib>

C_Lever::C_Lever(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), state(false)
{
    // An odd random number gives true: 7 % 2 is 1, while 8 % 2 is 0 and gives false.
    state = (std::rand() % 2 == 1);
}

C_Lever::C_Lever()
    : C_Entity(0, 0, nullptr), state(false)
{
}

void C_Lever::activate(C_Entity* /*activator*/)
{
}

template <class Archive> void C_Lever::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_PressurePlate::C_PressurePlate(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), pendingActivator(nullptr), occupant(nullptr), wireMask(0)
{
    (void)ch;
}

C_PressurePlate::C_PressurePlate()
    : C_Entity(0, 0, nullptr), pendingActivator(nullptr), occupant(nullptr), wireMask(0)
{
}

bool C_PressurePlate::onGround()
{
    return true;
}

void C_PressurePlate::detect(C_Entity* e)
{
    // Nothing happens to the piece here. A second call replaces the first pointer, and null clears
    // it.
    pendingActivator = e;
}

void C_PressurePlate::activate(C_Entity* /*activator*/)
{
}

template <class Archive> void C_PressurePlate::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_PushButton::C_PushButton(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), weightNeeded(1), currentWeight(0), pressed(false)
{
    // '3' gives '0' + 3 - '0' = 3; a character outside '1' to '4' falls back to 1.
    weightNeeded = (ch >= '1' && ch <= '4') ? ch - '0' : 1;
}

C_PushButton::C_PushButton()
    : C_Entity(0, 0, nullptr), weightNeeded(1), currentWeight(0), pressed(false)
{
}

template <class Archive> void C_PushButton::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Lever)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PressurePlate)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PushButton)
