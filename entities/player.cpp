#include "entities/player.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Player::C_Player(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), collectedChests(0), itemId(0), sleeping(false)
{
    (void)ch;
}

C_Player::C_Player()
    : C_Entity(0, 0, nullptr), collectedChests(0), itemId(0), sleeping(false)
{
}

template <class Archive> void C_Player::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Player)
