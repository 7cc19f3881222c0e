#include "entities/slantedwall.h"
#include "framework/archive.h"
#include "framework/board.h"

C_SlantedWall::C_SlantedWall(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), xDir(1)
{
    xDir = (ch == '/') ? -1 : 1;
}

C_SlantedWall::C_SlantedWall()
    : C_Entity(0, 0, nullptr), xDir(1)
{
}

bool C_SlantedWall::onGround()
{
    return true;
}

template <class Archive> void C_SlantedWall::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_SlantedWall)
