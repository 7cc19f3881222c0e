#include "entities/arrows.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Arrow::C_Arrow(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '<': initDirection(-1, 0); break;
    case '>': initDirection(1, 0); break;
    case '^': initDirection(0, -1); break;
    case 'v': initDirection(0, 1); break;
    default: break;
    }
}

C_Arrow::C_Arrow()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

template <class Archive> void C_Arrow::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

C_ArrowPassage::C_ArrowPassage(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '-': initDirection(1, 0); break;
    case '|': initDirection(0, 1); break;
    default: initDirection(1, 1); break;
    }
}

C_ArrowPassage::C_ArrowPassage()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

bool C_ArrowPassage::onGround()
{
    return true;
}

template <class Archive> void C_ArrowPassage::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Arrow)
BOOST_CLASS_EXPORT_IMPLEMENT(C_ArrowPassage)
