#include "entities/lasers.h"
#include "entities/arrows.h"
#include "entities/belts_fastforward.h"
#include "entities/doors_drawbridges.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/laserbeam.h"
#include "entities/rules.h"
#include "entities/slantedwall.h"
#include "entities/levers_plates_buttons.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <algorithm>
#include <cstdlib>

namespace
{
unsigned long nextSerial = 0;

// A laser that asks for a new trace while its own trace runs (a lever its beam
// pulled turns the laser or flips a mirror under its path) gets it once the
// running trace is over: two traces at once would tear the one path apart.
// Kept outside the lasers, so that a death (which destroys them) leaves
// nothing to write back into.
std::vector<C_Laser*> tracing;
std::vector<C_Laser*> retraceWanted;
std::vector<C_Laser*> turnWanted;

bool holds(const std::vector<C_Laser*>& list, const C_Laser* l)
{
    return std::find(list.begin(), list.end(), l) != list.end();
}

bool takeOut(std::vector<C_Laser*>& list, const C_Laser* l)
{
    auto it = std::find(list.begin(), list.end(), l);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

bool contains(const std::vector<C_LaserBeam*>& path, const C_LaserBeam* cell)
{
    return std::find(path.begin(), path.end(), cell) != path.end();
}

// A beam bounces between mirrors but never runs in a circle, since it would
// have to pass its own laser; each cell can still be crossed once per
// direction. A longer path means a board changed under the trace: stop there.
const size_t LONGEST_PATH = 4 * BOARD_WIDTH * BOARD_HEIGHT;
// Re-traces asked for during a trace are bounded by the once-a-turn guards of
// the switches; this only keeps a broken level from hanging the game.
const int MOST_RETRACES = 16;
}

C_Laser::C_Laser(int x, int y, char ch, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(0, 0)), serial(nextSerial++)
{
    switch (ch)
    {
    case '\'': initDirection(0, -1); break;
    case ',': initDirection(0, 1); break;
    case 'K': initDirection(1, 0); break;
    case 'k': initDirection(-1, 0); break;
    default: break;
    }
}

C_Laser::C_Laser()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), serial(nextSerial++)
{
}

bool C_Laser::canPass(int groundId)
{
    return groundId == EID_SEA;
}

void C_Laser::init()
{
    update();
}

void C_Laser::update()
{
    if (pieceGameOver())
        return;
    if (holds(tracing, this))
    {
        if (!holds(retraceWanted, this))
            retraceWanted.push_back(this);
        return;
    }
    tracing.push_back(this);
    bool alive = trace();
    for (int again = 0; alive && again < MOST_RETRACES && takeOut(retraceWanted, this); ++again)
    {
        if (takeOut(turnWanted, this))
        {
            // The turn asked for during the trace: the old path goes at once.
            removeBeams();
            g_Game.redraw(nullptr);
        }
        alive = trace();
    }
    // After a death this laser is gone: only its address is looked at.
    takeOut(tracing, this);
    takeOut(retraceWanted, this);
    takeOut(turnWanted, this);
}

bool C_Laser::trace()
{
    C_Coord dir = direction;
    int x = pos.x + dir.x;
    int y = pos.y + dir.y;
    C_LaserBeam* prev = nullptr;
    std::vector<C_LaserBeam*> old = beams;
    beams.clear();

    for (;;)
    {
        C_LaserBeam* current = nullptr;
        for (C_LaserBeam* b : old)
        {
            LASER_ASSERT(b != nullptr, "curBeam != nullptr");
            // Still there and still leaving the way the beam now arrives: the
            // stretch is unchanged.
            if (b->getPos() == C_Coord(x, y) && b->getDirection(this, prev) == dir && board->getEntityPtr(x, y) == b)
            {
                current = b;
                break;
            }
        }
        if (current == nullptr)
        {
            if (beams.size() >= LONGEST_PATH || !canPlaceBeam(x, y, &dir, prev))
            {
                if (pieceGameOver())
                    return false;
                dropOldCells(old);
                // The cell the old path went on to may still hold this laser.
                const size_t n = beams.size();
                if (prev != nullptr && n > 2 && beams.back() == prev)
                {
                    C_LaserBeam* next = prev->getNextBeam(this, beams[n - 2]);
                    if (next != nullptr)
                        C_LaserBeam::tryToRemove(board, next, this);
                }
                return !pieceGameOver();
            }
            C_Entity* up = board->getEntityPtr(x, y);
            if (up == nullptr || up->getId() != EID_LASERBEAM)
                board->addEntity(x, y, ':');
            current = static_cast<C_LaserBeam*>(board->getEntityPtr(x, y));
            LASER_ASSERT(current != nullptr && current->getId() == EID_LASERBEAM, "curBeam != nullptr");
            current->associateLaser(dir, this, prev);
            if (pieceGameOver())
                return false;
            board->touchAdjacent(C_Coord(x, y));
            if (pieceGameOver())
                return false;
        }
        if (prev != nullptr)
            prev->setNextBeam(current, this, beams.size() >= 2 ? beams[beams.size() - 2] : nullptr);
        dir = current->getDirection(this, prev);
        x = current->getPosX() + dir.x;
        y = current->getPosY() + dir.y;
        prev = current;
        beams.push_back(current);
    }
}

void C_Laser::dropOldCells(std::vector<C_LaserBeam*>& old)
{
    // Each cut shortens the old path from the cut on, so the walk starts over.
    bool cut = true;
    while (cut)
    {
        cut = false;
        for (C_LaserBeam* beam : old)
        {
            LASER_ASSERT(beam != nullptr, "beam != NULL");
            if (contains(beams, beam))
                continue;
            if (removeBeam(beam, &old))
            {
                cut = true;
                break;
            }
        }
    }
    // A cell that no laser has claimed (a saved game's cell that the new path
    // does not run through) would stand in the way for good.
    for (C_LaserBeam* beam : old)
        if (!beam->inUse() && !contains(beams, beam) && board->getEntityPtr(beam->getPos()) == beam)
            takeOffBoard(beam);
}

void C_Laser::takeOffBoard(C_LaserBeam* cell)
{
    board->deleteEntity(cell, false);
}

bool C_Laser::canPlaceBeam(int x, int y, C_Coord* dir, C_LaserBeam* prev)
{
    if (!C_Board::inGrid(x, y))
        return false;
    C_Entity* g = board->getEntityPtrG(x, y);
    switch (g != nullptr ? g->getId() : EID_NONE)
    {
    case EID_NONE:
    case EID_STATICBLOCK: // only a lowered one lies in the ground layer
    case EID_ICE:
    case EID_FALLFLOOR:
    case EID_SEA:
    case EID_WHIRLPOOL:
    case EID_GOAL:
    case EID_PRESSUREPLATE:
        break;
    case EID_SLANTEDWALL:
    {
        const int xDir = static_cast<C_SlantedWall*>(g)->getXDir();
        *dir = C_Coord(xDir * dir->y, xDir * dir->x);
        break;
    }
    case EID_ONEWAYDOOR:
    {
        const C_Coord d = static_cast<C_OneWayDoor*>(g)->getDirection();
        if ((dir->y == 0 && dir->x == -d.x) || (dir->x == 0 && dir->y == -d.y))
            return false;
        break;
    }
    case EID_ARROWPASSAGE:
    {
        const C_Coord d = static_cast<C_ArrowPassage*>(g)->getDirection();
        if (std::abs(dir->x) != d.x || std::abs(dir->y) != d.y)
            return false;
        break;
    }
    case EID_CONVEYORBELT:
    {
        const C_Coord d = static_cast<C_ConveyorBelt*>(g)->getDirection();
        if ((dir->x != 0 && d.x == 0) || (dir->y != 0 && d.y == 0))
            return false;
        break;
    }
    case EID_DOOR:
    {
        C_Door* door = static_cast<C_Door*>(g);
        if (door->isLocked() || (door->isVertical() ? dir->x == 0 : dir->y == 0))
            return false;
        break;
    }
    default:
        return false;
    }

    C_Entity* u = board->getEntityPtr(x, y);
    switch (u != nullptr ? u->getId() : EID_NONE)
    {
    case EID_NONE:
    case EID_LASERBEAM:
        return true;
    case EID_PLAYER:
        g_Game.playerDied("laserdeath.png", 4, 100);
        return false;
    case EID_PUSHBLOCK:
        board->deleteEntity(u, false);
        return true;
    case EID_BALLOON:
        g_Game.playSound("balloonpop.wav");
        g_Game.animateTile(u, "animations/balloonpop.png", 3, 50, false);
        board->deleteEntity(u, false);
        return true;
    case EID_LEVER:
        g_Game.redraw(nullptr);
        static_cast<C_Lever*>(u)->activate(prev != nullptr ? static_cast<C_Entity*>(prev) : this);
        return false;
    default:
        return false;
    }
}

bool C_Laser::removeBeam(C_LaserBeam* cell, std::vector<C_LaserBeam*>* path)
{
    if (path == nullptr)
        path = &beams;
    if (cell == nullptr || !cell->isLaserAssociated(this))
        return false;
    auto at = std::find(path->begin(), path->end(), cell);
    if (at == path->end())
    {
        // Passes left over from a path this laser no longer has: forget them.
        cell->unassociateLaser(this, nullptr);
        if (!cell->inUse())
            takeOffBoard(cell);
        return true;
    }
    const size_t first = static_cast<size_t>(at - path->begin());
    std::vector<C_LaserBeam*>& p = *path;
    for (size_t i = std::max<size_t>(first, 2); i < p.size(); ++i)
        p[i - 1]->setNextBeam(nullptr, this, p[i - 2]);
    for (size_t k = p.size(); k-- > first;)
    {
        C_LaserBeam* toDelete = p[k];
        LASER_ASSERT(toDelete != nullptr, "toDelete != nullptr");
        // A cell this laser was already cut from (a saved cell not traced
        // again) has nothing of it left to forget.
        if (toDelete->isLaserAssociated(this))
            toDelete->unassociateLaser(this, k > 0 ? p[k - 1] : nullptr);
        p.erase(p.begin() + static_cast<long>(k));
        if (!toDelete->inUse())
            takeOffBoard(toDelete);
    }
    return true;
}

void C_Laser::removeSingleBeam(C_LaserBeam* cell)
{
    if (cell == nullptr || !cell->isLaserAssociated(this))
        return;
    const bool status = cell->unassociateLaser(this, nullptr);
    LASER_ASSERT(status, "status");
    beams.erase(std::remove(beams.begin(), beams.end(), cell), beams.end());
    if (!cell->inUse())
        takeOffBoard(cell);
}

void C_Laser::removeBeams()
{
    for (size_t i = 0; i < beams.size(); ++i)
        removeBeam(beams[i], nullptr);
    beams.clear();
}

void C_Laser::toggle(C_Entity* activator)
{
    C_DirectionalEntity::toggle(activator);
    if (holds(tracing, this))
    {
        // Turned by a lever its own beam pulled: the old path goes once the
        // running trace is over.
        if (!holds(turnWanted, this))
            turnWanted.push_back(this);
        if (!holds(retraceWanted, this))
            retraceWanted.push_back(this);
        return;
    }
    removeBeams();
    g_Game.redraw(nullptr);
    update();
}

void C_Laser::deinit()
{
    removeBeams();
}

void C_Laser::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("push.wav");
    if (pieceGameOver())
        return;
    // Moved along its own axis the laser keeps its cells for the next trace.
    const C_Coord step = pos - prevPos;
    if (std::abs(step.x) != std::abs(direction.x) || std::abs(step.y) != std::abs(direction.y))
        removeBeams();
    update();
    if (pieceGameOver())
        return;
    if (flags & (MOVE_CONVEYED | MOVE_CARRIED))
        C_Entity::postMove(pushed, flags);
}

C_DrawList C_Laser::getDrawList(C_Rect src, C_Rect dst)
{
    // Columns and rows of the sheet: left (0, 0), right (1, 0), up (0, 1), down (1, 1).
    const bool vertical = direction.y != 0;
    src.x = (direction.x > 0 || direction.y > 0) ? src.w : 0;
    src.y = vertical ? src.h : 0;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Laser::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
    ar & beams;
    // The rank orders the lasers sharing a beam cell.
    if constexpr (C_CopiesEverything<Archive>::value)
        ar & serial;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Laser)
