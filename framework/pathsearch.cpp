// Breadth-first path search: the first step of a shortest path to the nearest
// piece of a class or to a cell.
#include "entities/doors_drawbridges.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "framework/board.h"
#include "framework/entity.h"

namespace
{
// Down, up, right, left: of several goals at one distance the first found wins.
const C_Coord STEP_ORDER[4] = {C_Coord(0, 1), C_Coord(0, -1), C_Coord(1, 0), C_Coord(-1, 0)};
}

// Fills the grid the search walks on: 0 for an open cell, 1 for a closed one. The search also
// writes 1 into cells it has reached, so the grid must be rebuilt before another search.
void C_Entity::getCoverage(int type, C_Coord target)
{
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++)
            coverage[x][y] = 1;
    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            C_Coord c(x, y);
            // The start cell and possible goals are put to getCoverageForTarget first, so a goal
            // can be open although a piece stands there. A type of -1 selects the search for the
            // target cell. If the hook says no, the ordinary ground test follows.
            bool candidate = c == pos || (type >= 0 && board->getEntityType(x, y) == type) || (type == -1 && c == target);
            if (candidate && getCoverageForTarget(x, y))
            {
                coverage[x][y] = 0;
                continue;
            }
            C_Entity* G = board->getEntityPtrG(x, y);
            int g = G ? G->getId() : 0;
            bool open = false;
            switch (g)
            {
            case EID_NONE:
            case EID_ICE:
            case EID_SEA:
                open = canCover(x, y);
                break;
            case EID_FALLFLOOR:
                open = !static_cast<C_FallFloor*>(G)->isDestroyed() && canCover(x, y);
                break;
            case EID_DOOR:
                open = !static_cast<C_Door*>(G)->isLocked() && canCover(x, y);
                break;
            default:
                open = false;
                break;
            }
            coverage[x][y] = open ? 0 : 1;
        }
}

C_Coord C_Entity::bfs(int type)
{
    getCoverage(type, C_Coord(0, 0));
    return bfs(type, C_Coord(0, 0));
}

C_Coord C_Entity::bfs(C_Coord target)
{
    getCoverage(-1, target);
    return bfs(-1, target);
}

C_Coord C_Entity::bfs(int type, C_Coord target)
{
    std::vector<C_CoordLL> level;
    for (const C_Coord& d : STEP_ORDER)
    {
        // The starting neighbours carry themselves as the first step, and later nodes inherit it,
        // so no path has to be traced back.
        C_Coord n = pos + d;
        if (board->inGrid(n) && coverage[n.x][n.y] == 0)
        {
            coverage[n.x][n.y] = 1;
            level.push_back(C_CoordLL(n.x, n.y, n));
        }
    }
    return bfs(type, target, level);
}

C_Coord C_Entity::bfs(int type, C_Coord target, std::vector<C_CoordLL> level)
{
    // One level per loop round: goals are tested when their node's turn comes,
    // cells are marked when they are reached.
    std::vector<C_CoordLL> next;
    while (!level.empty())
    {
        next.clear();
        for (const C_CoordLL& node : level)
        {
            bool goal = (type >= 0 && board->getEntityType(node.pos) == type) || (type == -1 && node.pos == target);
            // From pos (5, 5) to a goal at (7, 5), the node (7, 5) is reached from (6, 5) and
            // carries that cell, so the result is (1, 0).
            if (goal)
                return node.first - pos;
            for (const C_Coord& d : STEP_ORDER)
            {
                C_Coord m = node.pos + d;
                if (board->inGrid(m) && coverage[m.x][m.y] == 0)
                {
                    // Marking a cell on reaching it keeps it from entering the lists twice.
                    coverage[m.x][m.y] = 1;
                    next.push_back(C_CoordLL(m.x, m.y, node.first));
                }
            }
        }
        level.swap(next);
    }
    // A zero step tells the caller that no goal can be reached.
    return C_Coord(0, 0);
}
