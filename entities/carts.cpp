/*
 * Builds the cart and crane pieces and ties both to Boost serialization. A cart starts empty and
 * facing right, and its package pointer alone decides whether it counts as a ground piece.
 */
#include "entities/carts.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Cart::C_Cart(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(1, 0)), animation(2), package(nullptr), lastMove(C_Coord(0, 0))
{
    (void)ch;
}

// Boost uses this constructor when it loads a cart through a pointer.
C_Cart::C_Cart()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2), package(nullptr), lastMove(C_Coord(0, 0))
{
}

bool C_Cart::onGround()
{
    return package == nullptr;
}

bool C_Cart::dropOff(int /*dx*/, int /*dy*/)
{
    return false;
}

void C_Cart::pickUp(C_Entity* /*e*/)
{
}

template <class Archive> void C_Cart::serialize(Archive& ar, const unsigned int /*version*/)
{
    // base_object also registers the base relation, which a direct call to the base's serialize
    // would skip.
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
}

C_Crane::C_Crane(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Crane::C_Crane()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Crane::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Cart)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Crane)
