/*
 * Constructs turrets and fireballs and registers both for archiving through a base pointer. A
 * turret starts out not recharging, while a fireball is given its direction by whoever creates it.
 */
#include "entities/turret.h"
#include "framework/archive.h"
#include "framework/board.h"

// One two-frame counter serves all turrets, so advancing it for one advances it for the others.
C_Animation C_Turret::animation(2);

C_Turret::C_Turret(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), recharging(false)
{
    (void)ch;
}

C_Turret::C_Turret()
    : C_Entity(0, 0, nullptr), recharging(false)
{
}

template <class Archive> void C_Turret::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Animation C_Fireball::animation(2);

C_Fireball::C_Fireball(int x, int y, C_Board* board, C_Coord dir)
    : C_DirectionalEntity(x, y, board, dir)
{
}

C_Fireball::C_Fireball()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

template <class Archive> void C_Fireball::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Turret)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Fireball)
