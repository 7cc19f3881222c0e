#include "entities/laserbeam.h"
#include "framework/archive.h"
#include "framework/board.h"

C_LaserBeam::C_LaserBeam(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(2)
{
    (void)ch;
}

C_LaserBeam::C_LaserBeam()
    : C_Entity(0, 0, nullptr), animation(2)
{
}

bool C_LaserBeam::tryToRemove(C_Board* /*board*/, C_LaserBeam* /*cell*/, C_Entity* /*e*/)
{
    return false;
}

void C_LaserBeam::updateLasers()
{
}

C_Coord C_LaserBeam::getActiveDirs() const
{
    C_Coord axes(0, 0);
    for (const auto& entry : directions)
    {
        if (entry.second.x == 1 || entry.second.x == -1)
            axes.x = 1;
        if (entry.second.y == 1 || entry.second.y == -1)
            axes.y = 1;
    }
    return axes;
}

template <class Archive> void C_LaserBeam::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_LaserBeam)
