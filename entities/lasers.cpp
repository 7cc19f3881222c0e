#include "entities/lasers.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Laser::C_Laser(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0))
{
    switch (ch)
    {
    case '\'': initDirection(0, -1); break;
    case ',': initDirection(0, 1); break;
    case 'K': initDirection(1, 0); break;
    case 'k': initDirection(-1, 0); break;
    default: break;
    }
}

C_Laser::C_Laser()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0))
{
}

void C_Laser::removeBeams()
{
    beams.clear();
}

template <class Archive> void C_Laser::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Laser)
