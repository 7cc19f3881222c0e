/*
 * Builds the simple pieces: chests, stairs, goals, pickaxes, fires, holes and ice. Only chests and
 * stairs read their level character, each turning it into one flag; the others are fully described
 * by their position and board. Goals and ice always answer true to onGround(), while stairs decide
 * from their flag and the state of the running game.
 */
#include "entities/items.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

C_Chest::C_Chest(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), open(true)
{
    // Only 'C' makes a closed chest; any other character leaves it open.
    open = (ch != 'C');
}

// Boost needs a default constructor to create the object before filling it from an archive.
C_Chest::C_Chest()
    : C_Entity(0, 0, nullptr), open(true)
{
}

template <class Archive> void C_Chest::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Stairs::C_Stairs(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), secret(false)
{
    // The double quote marks secret stairs; any other character gives ordinary ones.
    secret = (ch == '"');
}

C_Stairs::C_Stairs()
    : C_Entity(0, 0, nullptr), secret(false)
{
}

bool C_Stairs::onGround()
{
    // Ordinary stairs return false without consulting the game. Secret ones need just one of the
    // two conditions: on level 3 with state 5 the result is true, on level 3 with state 4 it is
    // false.
    return secret && (g_Game.currentLevel == 14 || g_Game.getState() == 5);
}

template <class Archive> void C_Stairs::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Goal::C_Goal(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Goal::C_Goal()
    : C_Entity(0, 0, nullptr)
{
}

bool C_Goal::onGround()
{
    return true;
}

void C_Goal::updateGoals(C_Board* /*board*/)
{
}

template <class Archive> void C_Goal::serialize(Archive& ar, const unsigned int /*version*/)
{
    // Going through base_object, not a direct call to the base's serialize, also tells Boost how
    // the two classes are related.
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Pickaxe::C_Pickaxe(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Pickaxe::C_Pickaxe()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Pickaxe::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// Shared by all fires, so they stay in step with each other.
C_Animation C_Fire::animation(2);

C_Fire::C_Fire(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Fire::C_Fire()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Fire::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Hole::C_Hole(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Hole::C_Hole()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Hole::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Animation C_Ice::animation(2);

C_Ice::C_Ice(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Ice::C_Ice()
    : C_Entity(0, 0, nullptr)
{
}

bool C_Ice::onGround()
{
    return true;
}

template <class Archive> void C_Ice::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// These exports also instantiate the serialize templates above, which is why their bodies can stay
// in this .cpp file. A new piece class needs its own line here.
BOOST_CLASS_EXPORT_IMPLEMENT(C_Chest)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Stairs)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Goal)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Pickaxe)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Fire)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Hole)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Ice)
