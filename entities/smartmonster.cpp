#include "entities/smartmonster.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Animation C_SmartMonster::animation(4);

C_SmartMonster::C_SmartMonster(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), dangerous(false), evil(false), seaMonster(false), seenPlayer(false)
{
    dangerous = (ch == 'S');
    evil = (ch == 'Q');
}

C_SmartMonster::C_SmartMonster()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), dangerous(false), evil(false), seaMonster(false), seenPlayer(false)
{
}

template <class Archive> void C_SmartMonster::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_SmartMonster)
