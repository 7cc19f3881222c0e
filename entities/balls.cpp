/*
 * Builds the two pieces, either on a cell of a board or blank with no board, as Boost needs before
 * it fills an object in, and archives their C_Entity part. The export lines register both classes
 * so that they can be saved and restored through a base pointer.
 */
#include "entities/balls.h"
#include "framework/archive.h"
#include "framework/board.h"

C_BlackBall::C_BlackBall(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_BlackBall::C_BlackBall()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_BlackBall::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Animation C_Balloon::animation(4);

C_Balloon::C_Balloon(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Balloon::C_Balloon()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Balloon::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_BlackBall)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Balloon)
