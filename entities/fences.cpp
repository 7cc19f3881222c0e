/*
 * Builds fences and generators from level characters and lets a generator look for fences around
 * it. A fence starts dead whatever its character, while a generator's character fixes twoSided and
 * sides together.
 */
#include "entities/fences.h"
#include "framework/archive.h"
#include "framework/board.h"

C_Animation C_Fence::animation(2);

C_Fence::C_Fence(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), electric(false)
{
    (void)ch;
}

C_Fence::C_Fence()
    : C_Entity(0, 0, nullptr), electric(false)
{
}

template <class Archive> void C_Fence::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

C_Generator::C_Generator(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(4), twoSided(false), sides(2)
{
    // 'V' gives a two-sided generator with sides 0 and '5' one with sides 1; 'G' falls to the
    // default, one-sided with sides 2.
    switch (ch)
    {
    case '6': sides = 3; break;
    case 'V': twoSided = true; sides = 0; break;
    case '5': twoSided = true; sides = 1; break;
    default: sides = 2; break;
    }
    // Has to follow the switch, which is what settles twoSided.
    if (twoSided)
        animation = C_Animation(2);
}

C_Generator::C_Generator()
    : C_Entity(0, 0, nullptr), animation(2), twoSided(false), sides(2)
{
}

bool C_Generator::hasFencesNearby()
{
    // A default-built generator has no board yet.
    if (board == nullptr)
        return false;
    for (const C_Coord& d : DIRS)
        if (board->getEntityType(pos + d) == EID_FENCE)
            return true;
    return false;
}

template <class Archive> void C_Generator::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Fence)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Generator)
