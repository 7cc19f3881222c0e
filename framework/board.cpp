/*
 * Keeps the pieces of a level in two grid layers and in the lists that own them, and passes
 * gravity changes and touches on to the pieces concerned. A new piece goes through addEntity into
 * the list of all pieces and the list of its id; the layers only point at it. deleteEntity unlinks
 * a piece and parks it in retired, and clear frees listed and parked pieces alike through
 * releasePieces. The layer setters touch neither the lists nor the piece's own position, so code
 * that moves a piece has to keep these in step.
 */
#include "framework/board.h"
#include "entities/arrows.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "framework/entity.h"
#include "game/game.h"
#include "game/record.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

// A broken invariant of the board is a programming error: say where and stop.
#define BOARD_ASSERT(cond)                                                                              \
    do                                                                                                  \
    {                                                                                                   \
        if (!(cond))                                                                                    \
        {                                                                                               \
            std::fprintf(stderr, "Assertion failed: %s, file board, function %s\n", #cond, __func__); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

C_Board::C_Board()
    : highlightCount(0), entitiesByType(NUM_ENTITY_TYPES), gravity(0, 1), startTime(std::time(nullptr)),
      lastAnimationTime(0), playTime(0), hasAnimations(false)
{
    // The layers are plain arrays of pointers with no initial value of their own, so each cell is
    // emptied here before anything reads it.
    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            board[x][y] = nullptr;
            ground[x][y] = nullptr;
            highlight[x][y] = false;
        }
}

C_Board::~C_Board()
{
    clear();
}

C_Entity* C_Board::getEntityPtr(int x, int y) const
{
    return inGrid(x, y) ? board[x][y] : nullptr;
}

C_Entity* C_Board::getEntityPtrG(int x, int y) const
{
    return inGrid(x, y) ? ground[x][y] : nullptr;
}

// 0 stands for an empty cell and for one outside the grid, so callers may probe past the edge.
int C_Board::getEntityType(int x, int y) const
{
    C_Entity* e = getEntityPtr(x, y);
    return e ? e->getId() : 0;
}

int C_Board::getEntityTypeG(int x, int y) const
{
    C_Entity* e = getEntityPtrG(x, y);
    return e ? e->getId() : 0;
}

void C_Board::setEntityPtr(C_Entity* entity, int x, int y)
{
    // A cell must be emptied before another piece goes in; writing null or the same piece again is
    // accepted. The caller must pass a cell inside the grid, as the index is not checked here.
    BOARD_ASSERT(entity == 0 || board[x][y] == nullptr || board[x][y] == entity);
    board[x][y] = entity;
}

void C_Board::setEntityPtrG(C_Entity* entity, int x, int y)
{
    BOARD_ASSERT(entity == 0 || ground[x][y] == nullptr || ground[x][y] == entity);
    ground[x][y] = entity;
}

bool C_Board::isListed(const C_Entity* e) const
{
    return std::find(entities.begin(), entities.end(), e) != entities.end();
}

bool C_Board::checkLists() const
{
    // The size comes first because the loop below indexes a list for each id.
    if (entitiesByType.size() != static_cast<size_t>(NUM_ENTITY_TYPES))
        return false;
    for (int id = 0; id < NUM_ENTITY_TYPES; id++)
        for (C_Entity* e : entitiesByType[id])
            if (e == nullptr || e->getId() != id)
                return false;
    return true;
}

C_Entity* C_Board::getPlayerPtr() const
{
    // With several players listed, the one added first is returned.
    const std::vector<C_Entity*>& players = entitiesByType[EID_PLAYER];
    return players.empty() ? nullptr : players.front();
}

int C_Board::getTotalChests() const
{
    // A full push button turns into a chest, so buttons count as chests.
    return static_cast<int>(entitiesByType[EID_CHEST].size() + entitiesByType[EID_PUSHBUTTON].size());
}

bool C_Board::addEntity(int x, int y, char c)
{
    if (!inGrid(x, y))
        return false;
    C_Entity* e = C_Entity::create(x, y, c, this);
    if (e == nullptr)
        return false;
    // The piece is listed before it is put in its cell. If the cell was taken, the piece it held
    // loses only the cell: it stays in the lists and is still freed at the next clear.
    addEntity(e);
    if (e->onGround())
    {
        if (ground[x][y] != nullptr)
            std::cout << "Ground at " << x << "," << y << " is not empty! Overwriting with " << c << "!\n";
        ground[x][y] = e;
    }
    else
    {
        if (board[x][y] != nullptr)
            std::cout << "Board at " << x << "," << y << " is not empty! Overwriting with " << c << "!\n";
        board[x][y] = e;
    }
    return true;
}

void C_Board::addEntity(C_Entity* ent)
{
    BOARD_ASSERT(ent != nullptr);
    entities.push_back(ent);
    int id = ent->getId();
    if (id >= 0 && id < NUM_ENTITY_TYPES)
        entitiesByType[id].push_back(ent);
}

void C_Board::deleteEntity(C_Entity* ent, bool fromGround)
{
    BOARD_ASSERT(ent != nullptr);
    ent->deinit();
    C_Coord p = ent->getPos();
    if (inGrid(p))
    {
        // Empty the cell only when it holds this piece: a piece held by another
        // (a cart's load, a raft under its rider) must not clear its holder's cell.
        if (fromGround)
        {
            if (ground[p.x][p.y] == ent)
                ground[p.x][p.y] = nullptr;
        }
        else if (board[p.x][p.y] == ent)
            board[p.x][p.y] = nullptr;
    }
    // Asked before the erase, after which the answer would be false for any piece. An unlisted
    // piece is not parked in retired, since the board did not own it through its list.
    bool wasListed = isListed(ent);
    entities.erase(std::remove(entities.begin(), entities.end(), ent), entities.end());
    int id = ent->getId();
    if (id >= 0 && id < NUM_ENTITY_TYPES)
    {
        std::vector<C_Entity*>& list = entitiesByType[id];
        list.erase(std::remove(list.begin(), list.end(), ent), list.end());
    }
    // The caller may still be running inside the piece; keep it alive until clear.
    if (wasListed)
        retired.push_back(ent);
}

void C_Board::retire(C_Entity* e)
{
    if (e != nullptr)
        retired.push_back(e);
}

void C_Board::takeRetired(std::vector<C_Entity*>& list)
{
    // Emptied before the swap, or the caller's old entries would end up in retired and be
    // destroyed by the board.
    list.clear();
    list.swap(retired);
}

void C_Board::clear()
{
    // releasePieces has already emptied the layers and lists when the first piece is destroyed, so
    // the board holds no pointer to a freed piece.
    for (C_Entity* e : releasePieces())
        delete e;
}

std::vector<C_Entity*> C_Board::releasePieces()
{
    // A piece may be listed twice or listed again after being retired: each once.
    std::vector<C_Entity*> owned;
    owned.reserve(entities.size() + retired.size());
    for (C_Entity* e : entities)
        if (e != nullptr)
            owned.push_back(e);
    for (C_Entity* e : retired)
        if (e != nullptr)
            owned.push_back(e);
    // Sorting by address puts equal pointers side by side, which unique needs; without it clear
    // would delete a piece twice. The result is therefore not in list order.
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    entities.clear();
    retired.clear();
    entitiesByType.assign(NUM_ENTITY_TYPES, std::vector<C_Entity*>());
    solution.clear();
    // The level's text goes with the pieces, so a caller that wants to keep it takes a copy first.
    // Gravity, level name and author stay.
    levelData.clear();
    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            board[x][y] = nullptr;
            ground[x][y] = nullptr;
            highlight[x][y] = false;
        }
    highlightCount = 0;
    playTime = 0;
    startTime = std::time(nullptr);
    return owned;
}

void C_Board::setGravity(C_Coord g)
{
    gravity = g;
    // Walk a copy: a toggled shift sets gravity again, and nothing may change the
    // list under this walk.
    std::vector<C_Entity*> shifts = entitiesByType[EID_GRAVITYSHIFT];
    for (C_Entity* e : shifts)
    {
        C_GravityShift* shift = static_cast<C_GravityShift*>(e);
        C_Coord d = shift->getDirection();
        // A shift without a direction must be skipped here: with g = (0, 1) its d.y of 0 would
        // count as across and reset it.
        if (d == C_Coord(0, 0))
            continue;
        // With g = (0, 1), a shift pointing (0, -1) is opposed and toggled, one pointing (1, 0) is
        // across and reset, and one pointing (0, 1) already agrees and is left alone.
        bool opposed = (d.x == 0 && g.x == 0 && d.y == -g.y) || (d.y == 0 && g.y == 0 && d.x == -g.x);
        bool across = (d.y == 0 && g.y != 0) || (d.x == 0 && g.x != 0);
        if (opposed)
            shift->toggle(nullptr);
        else if (across)
            shift->reset();
    }
}

// Arrows go first, then black balls, then balloons. Each pass reads the cells afresh, so it sees
// what the touches before it changed.
void C_Board::touchAdjacent(C_Coord p)
{
    touchAdjacent(p, EID_ARROW);
    touchAdjacent(p, EID_BLACKBALL);
    touchAdjacent(p, EID_BALLOON);
}

void C_Board::touchAdjacent(C_Coord p, unsigned type)
{
    // Steps from p to its neighbours: right, below, left, above, as y grows downwards. For p = (3,
    // 3) the cells are (4, 3), (3, 4), (2, 3) and (3, 2), and an arrow at (4, 3) with direction
    // (1, 0) is passed over.
    static const C_Coord order[4] = {C_Coord(1, 0), C_Coord(0, 1), C_Coord(-1, 0), C_Coord(0, -1)};
    for (const C_Coord& d : order)
    {
        C_Coord n = p + d;
        if (!inGrid(n))
            continue;
        C_Entity* e = board[n.x][n.y];
        if (e == nullptr || static_cast<unsigned>(e->getId()) != type)
            continue;
        // An arrow pointing away from p, and a balloon straight above it, stay still.
        if (type == EID_ARROW && static_cast<C_Arrow*>(e)->getDirection() == d)
            continue;
        if (type == EID_BALLOON && d == C_Coord(0, -1))
            continue;
        e->touch();
    }
}

C_LevelRecord C_Board::constructUsageData()
{
    playTime += std::difftime(std::time(nullptr), startTime);
    return C_LevelRecord(static_cast<std::uint32_t>(g_Game.currentLevel), !g_Game.defaultLevelsUsed(), levelName,
                         author, levelData, solution, g_Game.getState() == 3, playTime);
}

void C_Board::setHighlight(C_Coord c)
{
    if (inGrid(c))
        highlight[c.x][c.y] = true;
    highlightCount++;
}

void C_Board::removeHighlight(C_Coord c)
{
    if (inGrid(c))
        highlight[c.x][c.y] = false;
    highlightCount--;
}

// Returns true at most once per second of the clock, and only if some piece has an animation.
bool C_Board::shouldAnimate()
{
    // The time stays 0 until the first true result, so until then each call looks through the
    // pieces again and notices animated ones added meanwhile.
    if (lastAnimationTime == 0)
    {
        for (C_Entity* e : entities)
            if (e != nullptr && e->getAnimation() != nullptr)
            {
                hasAnimations = true;
                break;
            }
    }
    if (!hasAnimations)
        return false;
    long double now = static_cast<long double>(std::time(nullptr));
    // The clock counts whole seconds: calls at 100, 100 and 101 give true, false and true.
    if (lastAnimationTime < now)
    {
        lastAnimationTime = now;
        return true;
    }
    return false;
}
