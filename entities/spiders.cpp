/*
 * Builds both pieces either from a level cell or blank, for an archive to fill, and archives
 * nothing beyond their base class part.
 */
#include "entities/spiders.h"
#include "framework/archive.h"
#include "framework/board.h"

// A spider placed on a board starts out facing left, (-1, 0).
C_Spider::C_Spider(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(-1, 0)), animation(2)
{
    (void)ch;
}

C_Spider::C_Spider()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2)
{
}

template <class Archive> void C_Spider::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

C_Animation C_SpikeMonster::animation(2);

C_SpikeMonster::C_SpikeMonster(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), charge(C_Coord(0, 0))
{
    (void)ch;
}

C_SpikeMonster::C_SpikeMonster()
    : C_Entity(0, 0, nullptr), charge(C_Coord(0, 0))
{
}

template <class Archive> void C_SpikeMonster::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// Registers both classes, so that Boost can restore them through a base pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(C_Spider)
BOOST_CLASS_EXPORT_IMPLEMENT(C_SpikeMonster)
