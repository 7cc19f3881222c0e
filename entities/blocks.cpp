#include "entities/blocks.h"
#include "framework/archive.h"
#include "framework/board.h"
#include <cstdlib>

C_StaticBlock::C_StaticBlock(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(1), groundBlock(false), pushable(false), obsidian(false), rock(false), invisible(false), imageType(0)
{
    imageType = std::rand() % 4;
    switch (ch)
    {
    case 'X': pushable = true; break;
    case 'O': obsidian = true; break;
    case 'R': rock = true; break;
    case '8': groundBlock = true; break;
    case '.': invisible = true; break;
    default: break;
    }
}

C_StaticBlock::C_StaticBlock()
    : C_Entity(0, 0, nullptr), animation(2), groundBlock(false), pushable(false), obsidian(false), rock(false), invisible(false), imageType(0)
{
}

bool C_StaticBlock::onGround()
{
    return groundBlock;
}

template <class Archive> void C_StaticBlock::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_PushBlock::C_PushBlock(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), icy(false), slideDir(C_Coord(0, 0))
{
    icy = (ch == 'I');
}

C_PushBlock::C_PushBlock()
    : C_Entity(0, 0, nullptr), icy(false), slideDir(C_Coord(0, 0))
{
}

template <class Archive> void C_PushBlock::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_StaticBlock)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PushBlock)
