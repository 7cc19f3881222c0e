#pragma once

#include "framework/entity.h"

#include <map>
#include <set>
#include <utility>
class C_Laser;
class C_LaserBeam;

// Broken beam bookkeeping is a programming error: say where and stop.
void laserAssertFailed(const char* text, const char* file, int line);
#define LASER_ASSERT(cond, text)                           \
    do                                                     \
    {                                                      \
        if (!(cond))                                       \
            laserAssertFailed(text, __FILE__, __LINE__);   \
    } while (0)

// Lasers sharing a cell are visited in the order they were made, so a replay
// re-traces them in the same order whatever addresses they were given.
struct C_LaserOrder
{
    bool operator()(const C_Laser* a, const C_Laser* b) const;
};
// One pass of a laser through a cell: the laser and the beam cell it arrives
// from (null for the first cell of its path).
typedef std::pair<C_Laser*, C_LaserBeam*> C_LaserPass;
struct C_LaserPassOrder
{
    bool operator()(const C_LaserPass& a, const C_LaserPass& b) const;
};

// The piece of a laser beam on one cell. Several lasers may share the cell and
// one laser may pass it more than once (after mirrors), so it keeps, per pass,
// the direction in which the beam leaves and the cell that follows.
class C_LaserBeam : public C_Entity
{
public:
    C_LaserBeam(int x, int y, char ch, C_Board* board);
    C_LaserBeam();

    static std::string getChars() { return ":"; }
    int getId() override { return EID_LASERBEAM; }
    std::string getImage() override { return "tiles/beam.png"; }
    bool floats() override { return false; }
    C_Animation* getAnimation() override { return &animation; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    // Tries to clear the beam cell for the entity (may be null); true when the
    // cell is free afterwards.
    static bool tryToRemove(C_Board* board, C_LaserBeam* cell, C_Entity* e);
    // Makes every laser through this cell trace again.
    void updateLasers();

    void associateLaser(C_Coord dir, C_Laser* laser, C_LaserBeam* prev);
    // Forgets one pass, or every pass of the laser when prev is null; true when
    // the laser no longer passes here.
    bool unassociateLaser(C_Laser* laser, C_LaserBeam* prev);
    bool isLaserAssociated(C_Laser* laser) const;
    bool inUse() const { return !lasers.empty(); }
    // (0, 0) when the pass is not recorded.
    C_Coord getDirection(C_Laser* laser, C_LaserBeam* prev) const;
    C_LaserBeam* getNextBeam(C_Laser* laser, C_LaserBeam* prev) const;
    void setNextBeam(C_LaserBeam* next, C_Laser* laser, C_LaserBeam* prev);
    // Which axes carry a beam here: x is 1 when some pass runs horizontally, y is
    // 1 when some pass runs vertically.
    C_Coord getActiveDirs() const;
    const std::set<C_Laser*, C_LaserOrder>& getLasers() const { return lasers; }
    size_t getPassCount() const { return directions.size(); }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    std::set<C_Laser*, C_LaserOrder> lasers;
    std::map<C_LaserPass, C_Coord, C_LaserPassOrder> directions;
    std::map<C_LaserPass, C_LaserBeam*, C_LaserPassOrder> nextBeams;
};
