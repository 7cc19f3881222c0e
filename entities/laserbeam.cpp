/*
 * Keeps the record of which lasers cross one board cell and by which passes, and draws the beam
 * there. A laser's trace registers a pass with associateLaser, then links it to the following cell
 * with setNextBeam; cutting the beam undoes this through unassociateLaser. The three containers
 * must agree: a laser stays in lasers while it has a pass in directions, and inUse() tells the
 * laser when the cell can leave the board. Tracing and cutting alter these containers, so loops
 * that trigger either walk a copy.
 */
#include "entities/laserbeam.h"
#include "entities/carts_cranes.h"
#include "entities/lasers.h"
#include "entities/rules.h"
#include "entities/slantedwall.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <cstdio>
#include <cstdlib>
#include <functional>

void laserAssertFailed(const char* text, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", text, file, line);
    std::abort();
}

bool C_LaserOrder::operator()(const C_Laser* a, const C_Laser* b) const
{
    if (a == nullptr || b == nullptr)
        return std::less<const C_Laser*>()(a, b);
    // A laser copied in memory carries the serial of its source, so two objects can tie; the
    // address then keeps them distinct in a set.
    if (a->getSerial() != b->getSerial())
        return a->getSerial() < b->getSerial();
    return std::less<const C_Laser*>()(a, b);
}

bool C_LaserPassOrder::operator()(const C_LaserPass& a, const C_LaserPass& b) const
{
    // Comparing the laser first keeps its passes side by side in the maps. The previous cell only
    // separates passes of the same laser, and a null one is a valid key.
    const C_LaserOrder byLaser;
    if (byLaser(a.first, b.first))
        return true;
    if (byLaser(b.first, a.first))
        return false;
    return std::less<const C_LaserBeam*>()(a.second, b.second);
}

C_LaserBeam::C_LaserBeam(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(2)
{
    (void)ch;
}

C_LaserBeam::C_LaserBeam()
    : C_Entity(0, 0, nullptr), animation(2)
{
}

void C_LaserBeam::associateLaser(C_Coord dir, C_Laser* laser, C_LaserBeam* prev)
{
    LASER_ASSERT(dir.x != 0 || dir.y != 0, "dir_.x != 0 || dir_.y != 0");
    LASER_ASSERT(laser != nullptr, "laser_ != NULL");
    LASER_ASSERT(laser->getId() == EID_LASER, "laser_->getId() == EID_LASER");
    lasers.insert(laser);
    // A laser leaves a cell in one direction at most once: the pass it made
    // before, from another cell, is the same stretch of beam seen anew.
    for (auto it = directions.begin(); it != directions.end(); ++it)
        if (it->first.first == laser && it->second == dir)
        {
            directions.erase(it);
            break;
        }
    const C_LaserPass key(laser, prev);
    directions[key] = dir;
    // The pass ends here until the trace reaches a further cell and fills the link in through
    // setNextBeam.
    nextBeams[key] = nullptr;
}

bool C_LaserBeam::unassociateLaser(C_Laser* laser, C_LaserBeam* prev)
{
    if (prev == nullptr)
    {
        lasers.erase(laser);
        for (auto it = directions.begin(); it != directions.end();)
            it = it->first.first == laser ? directions.erase(it) : std::next(it);
        for (auto it = nextBeams.begin(); it != nextBeams.end();)
            it = it->first.first == laser ? nextBeams.erase(it) : std::next(it);
        return true;
    }
    LASER_ASSERT(directions.size() > 0, "directions.size() > 0");
    // Counted before anything is erased, because the laser may leave the set only with its last
    // pass. With two passes here, the first call returns false and keeps the laser; the second
    // returns true. The count ignores prev, so the caller must name a recorded pass.
    int numConnectingBeams = 0;
    for (const auto& entry : directions)
        if (entry.first.first == laser)
            ++numConnectingBeams;
    LASER_ASSERT(numConnectingBeams > 0, "numConnectingBeams > 0");
    if (numConnectingBeams == 1)
        lasers.erase(laser);
    const C_LaserPass key(laser, prev);
    directions.erase(key);
    nextBeams.erase(key);
    return numConnectingBeams == 1;
}

bool C_LaserBeam::isLaserAssociated(C_Laser* laser) const
{
    LASER_ASSERT(laser != nullptr, "laser != nullptr");
    return lasers.count(laser) > 0;
}

C_Coord C_LaserBeam::getDirection(C_Laser* laser, C_LaserBeam* prev) const
{
    auto it = directions.find(C_LaserPass(laser, prev));
    // (0, 0) can't be confused with a recorded direction, since associateLaser refuses it.
    return it == directions.end() ? C_Coord(0, 0) : it->second;
}

C_LaserBeam* C_LaserBeam::getNextBeam(C_Laser* laser, C_LaserBeam* prev) const
{
    auto it = nextBeams.find(C_LaserPass(laser, prev));
    // Null means either that the pass is unknown or that the path ends on this cell.
    return it == nextBeams.end() ? nullptr : it->second;
}

void C_LaserBeam::setNextBeam(C_LaserBeam* next, C_Laser* laser, C_LaserBeam* prev)
{
    nextBeams[C_LaserPass(laser, prev)] = next;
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

C_DrawList C_LaserBeam::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list;
    C_Entity* ground = board != nullptr ? board->getEntityPtrG(pos) : nullptr;
    if (ground != nullptr && ground->getId() == EID_SLANTEDWALL)
    {
        // On a mirror each pass shows the half of the bend it leaves by; the
        // bend does not flicker.
        const int xDir = static_cast<C_SlantedWall*>(ground)->getXDir();
        for (const auto& entry : directions)
        {
            const C_Coord d = entry.second;
            if (entry.first.first == nullptr || (d.x == 0 && d.y == 0))
                continue;
            const bool upOrLeft = d.y < 0 || d.x < 0;
            const bool upOrRight = d.y < 0 || d.x > 0;
            C_Rect s = src;
            // The stored direction is the one after reflection. With xDir -1, a beam arriving
            // rightwards (1, 0) leaves upwards (0, -1), so upOrLeft holds and the source tile is
            // (src.w, src.h).
            if (xDir == -1)
            {
                s.x = upOrLeft ? src.w : 0;
                s.y = upOrLeft ? src.h : 0;
            }
            else
            {
                s.x = upOrRight ? 0 : src.w;
                s.y = upOrRight ? src.h : 0;
            }
            list.append(s, dst, "tiles/slantedlasers.png");
        }
        return list;
    }
    // The animation step picks the row, and drawing itself advances it. Where beams cross, both
    // columns are drawn over each other: vertical at 0, horizontal at src.w.
    src.y = animation.getSteps() * src.h;
    animation.increment();
    const C_Coord axes = getActiveDirs();
    if (axes.y == 1)
    {
        src.x = 0;
        list.append(src, dst, getImage());
    }
    if (axes.x == 1)
    {
        src.x = src.w;
        list.append(src, dst, getImage());
    }
    return list;
}

void C_LaserBeam::updateLasers()
{
    if (pieceGameOver() || !inUse())
        return;
    // A new trace can remove lasers from this cell or take the cell off the board, so the set and
    // the board pointer are fetched beforehand.
    const std::set<C_Laser*, C_LaserOrder> through = lasers;
    C_Board* const b = board;
    for (C_Laser* laser : through)
    {
        // A laser taken off the board by an earlier trace lays no beam.
        if (b != nullptr && !b->isListed(laser))
            continue;
        laser->update();
        if (pieceGameOver())
            return;
    }
}

bool C_LaserBeam::tryToRemove(C_Board* board, C_LaserBeam* cell, C_Entity* e)
{
    if (board == nullptr || cell == nullptr)
        return false;
    // The position is kept because the cuts below may take the cell off the board.
    const C_Coord at = cell->getPos();
    // What rides in a cart is what meets the beam.
    if (e != nullptr && e->getId() == EID_CART && static_cast<C_Cart*>(e)->hasPackage())
        e = static_cast<C_Cart*>(e)->getPackage();
    if (e != nullptr && e->getId() == EID_LASER && cell->isLaserAssociated(static_cast<C_Laser*>(e)))
    {
        // A laser walking into its own beam only loses that cell.
        const size_t sharing = cell->lasers.size();
        static_cast<C_Laser*>(e)->removeSingleBeam(cell);
        // The count from before the removal decides: a sole user has freed the cell, while with
        // two or more the others must still be cut.
        if (sharing < 2)
            return true;
    }
    // Every other laser is cut at the cell, one at a time, until it is free.
    const std::set<C_Laser*, C_LaserOrder> through = cell->lasers;
    for (C_Laser* laser : through)
    {
        // Cuts the laser's own path from this cell onwards. With two lasers, the first cut leaves
        // the cell in use and the second empties it, giving true.
        laser->removeBeam(cell, nullptr);
        g_Game.redraw(nullptr);
        if (board->getEntityPtr(at) == nullptr)
            return true;
    }
    return false;
}

// A cell loaded from a save file has no lasers, so inUse() is false until a trace claims it again.
template <class Archive> void C_LaserBeam::serialize(Archive& ar, const unsigned int /*version*/)
{
    // Only the cell itself is saved: its lasers lay their passes again on load.
    ar & boost::serialization::base_object<C_Entity>(*this);
    // A copy in memory keeps the passes, so that nothing is laid again.
    if constexpr (C_CopiesEverything<Archive>::value)
    {
        ar & lasers;
        ar & directions;
        ar & nextBeams;
    }
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_LaserBeam)
