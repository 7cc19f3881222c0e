/*
 * Builds rafts and sea monsters and archives each through its base class alone, so a change to a
 * base's archive format changes theirs too.
 */
#include "entities/rafts.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Raft::C_Raft(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

// Boost creates a piece loaded through a pointer with this constructor, then lets serialize fill
// it in.
C_Raft::C_Raft()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Raft::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// A new monster faces left, (-1, 0); a lastMove of (0, 0) means no step taken yet.
C_SeaMonster::C_SeaMonster(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(-1, 0)), animation(2), lastMove(C_Coord(0, 0))
{
    (void)ch;
}

C_SeaMonster::C_SeaMonster()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2), lastMove(C_Coord(0, 0))
{
}

template <class Archive> void C_SeaMonster::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

// Registers the class, so that a piece saved through a base pointer is loaded as its own type.
BOOST_CLASS_EXPORT_IMPLEMENT(C_Raft)
BOOST_CLASS_EXPORT_IMPLEMENT(C_SeaMonster)

// Saved players of older versions hold a raft pointer, read in player.cpp.
template void C_Raft::serialize<boost::archive::text_iarchive>(boost::archive::text_iarchive&, const unsigned int);
