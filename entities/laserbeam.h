#ifndef ENTITIES_LASERBEAM_H
#define ENTITIES_LASERBEAM_H

#include "framework/entity.h"

#include <map>
#include <set>
#include <utility>
class C_Laser;

class C_LaserBeam : public C_Entity
{
public:
    C_LaserBeam(int x, int y, char ch, C_Board* board);
    C_LaserBeam();

    static std::string getChars() { return ":"; }
    int getId() override { return EID_LASERBEAM; }
    std::string getImage() override { return "tiles/beam.png"; }
    C_Animation* getAnimation() override { return &animation; }
    // Tries to clear the beam cell for the entity (may be null); true when the
    // cell is free afterwards.
    static bool tryToRemove(C_Board* board, C_LaserBeam* cell, C_Entity* e);
    // Makes every laser through this cell trace again.
    void updateLasers();
    bool inUse() const { return !lasers.empty(); }
    // Which axes carry a beam here: x is 1 when some pass runs horizontally, y is
    // 1 when some pass runs vertically.
    C_Coord getActiveDirs() const;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    std::set<C_Laser*> lasers;
    std::map<std::pair<C_Laser*, C_LaserBeam*>, C_Coord> directions;
    std::map<std::pair<C_Laser*, C_LaserBeam*>, C_LaserBeam*> nextBeams;
};

#endif
