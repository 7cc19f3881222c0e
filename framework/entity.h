#pragma once

#include "framework/Const.h"
#include "framework/animation.h"
#include "framework/coord.h"
#include "framework/drawlist.h"
#include "framework/kinds.h"
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class C_Board;
class C_Entity;
namespace boost { namespace serialization { class access; } }

// Class ids (from the list of kinds): they index the board's per-class lists
// and every test of what occupies a cell. 0 is an empty cell.
enum EntityId
{
    EID_NONE = 0,
#define MIRVOK_KIND_ENUMERATOR(id, enumerator, cls, version, alphabet, turn) enumerator = id,
    MIRVOK_KINDS(MIRVOK_KIND_ENUMERATOR)
#undef MIRVOK_KIND_ENUMERATOR
};

// Bits of the flags argument of a move.
enum MoveFlags
{
    MOVE_ICE = 0x1,          // continuation of an ice slide
    MOVE_DEFLECTED = 0x2,    // a slanted-wall deflection has been applied
    MOVE_BALL_HIT = 0x4,     // the impact on a ball has been handled
    MOVE_ICY_BLOCK = 0x10,   // an icy push block is sliding
    MOVE_SELF_DRIVEN = 0x20, // a self-propelled step (carts, sea monsters)
    MOVE_CARRIED = 0x40,     // carried by a belt or launched by a fast-forward tile
    MOVE_CONVEYED = 0x80,    // a belt occupant carried along
    MOVE_MAY_PUSH = 0x100    // the mover may push what stands in its way
};

// Maker of one piece class, used by the level alphabet (framework/registry.h).
class factory
{
public:
    virtual ~factory() {}
    virtual C_Entity* make_me(int x, int y, char c, C_Board* board) = 0;
};

// Abstract base of every piece on the board.
class C_Entity
{
public:
    C_Entity(int x, int y, C_Board* board);

    // The hooks through which the move protocol, the turn, the path search,
    // the loader and the drawing talk to a piece (27 with the destructor).
    virtual bool move(int dx, int dy, int flags, bool pushed);
    virtual bool canMove(int dx, int dy);
    virtual bool canCover(int x, int y);
    // -2: apply the default rule; 0 or -1: refuse; anything else: accept.
    virtual int checkGround(int& dx, int& dy, int& flags, bool pushed);
    virtual int checkBoard(int& dx, int& dy, int& flags, bool pushed);
    virtual void postMove(bool pushed, int flags);
    virtual void init();
    virtual void update();
    virtual void toggle(C_Entity* activator);
    virtual void deinit();
    virtual void setBuddy(int group);
    virtual bool visitedThisTurn(C_Coord target);
    virtual void startTurn();
    virtual void endTurn();
    virtual void touch();
    virtual bool canPass(int groundId);
    virtual bool floats();
    virtual bool onGround();
    virtual int getId() = 0;
    virtual std::string getImage() = 0;
    virtual C_DrawList getDrawList(C_Rect src, C_Rect dst);
    virtual C_DrawList getPostDrawList(C_Rect src, C_Rect dst);
    virtual C_Animation* getAnimation();
    virtual ~C_Entity();
    virtual void getCoverage(int type, C_Coord target);
    virtual bool getCoverageForTarget(int x, int y);

    C_Board* getBoard() const { return board; }
    C_Coord getPos() const { return pos; }
    int getPosX() const { return pos.x; }
    int getPosY() const { return pos.y; }
    void setPos(C_Coord p) { pos = p; }
    C_Coord getPrevPos() const { return prevPos; }
    void setPrevPos(C_Coord p) { prevPos = p; }
    C_Coord getTurnStartPos() const { return turnStartPos; }
    bool getMovedThisTurn() const { return movedThisTurn; }
    bool touched() const { return touchedFlag; }
    int getBuddy() const { return buddy; }
    int getMovesThisTurn() const { return movesThisTurn; }
    const std::vector<std::vector<C_Coord> >& getVisited() const { return visited; }
    void markVisited();
    C_Rect preDraw(C_Rect r);

    // Step functions of the move protocol (framework/move.cpp). A class that
    // overrides the virtual move hides these overloads: it adds
    // "using C_Entity::move;" to keep them.
    bool move(C_Coord d, int flags, bool pushed);
    bool push(int dx, int dy, int flags);
    bool move(int dx, int dy, int flags, bool pushed, bool overGround);
    bool push(int dx, int dy, int flags, bool pushed, bool overGround);
    bool pushG(int dx, int dy);
    bool finalMove(int dx, int dy, bool overGround);

    // Path search (framework/pathsearch.cpp): the first step of a shortest path,
    // (0, 0) when there is none.
    C_Coord bfs(int type);
    C_Coord bfs(C_Coord target);
    C_Coord bfs(int type, C_Coord target);
    C_Coord bfs(int type, C_Coord target, std::vector<C_CoordLL> level);
    int getCoverageAt(int x, int y) const { return coverage[x][y]; }

    static C_Animation* getAnimationS() { return nullptr; }
    static void register_me(std::string chars, boost::shared_ptr<factory> f);
    static C_Entity* create(int x, int y, char c, C_Board* board);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    friend class C_CopyOut;

    C_Board* board;
    C_Coord pos;
    C_Coord prevPos;
    C_Coord turnStartPos;
    std::vector<std::vector<C_Coord> > visited;
    int coverage[32][32];
    bool movedThisTurn;
    bool touchedFlag;
    int buddy;
    int movesThisTurn;

private:
    // The number an in-memory copy of the board gave the piece, and which copy
    // (framework/copyarchive.h): no state of the game.
    mutable std::uint64_t copyMark = 0;
    mutable std::size_t copyNumber = 0;
};

// A piece with a facing.
class C_DirectionalEntity : public C_Entity
{
public:
    C_DirectionalEntity(int x, int y, C_Board* board, C_Coord dir);

    void toggle(C_Entity* activator) override;
    ~C_DirectionalEntity() override;

    int getDirX() const { return direction.x; }
    int getDirY() const { return direction.y; }
    C_Coord getDirection() const { return direction; }
    C_Coord getPreviousDirection() const { return previousDirection; }
    void setDirection(C_Coord d)
    {
        previousDirection = direction;
        direction = d;
    }
    void setDirection(int x, int y) { setDirection(C_Coord(x, y)); }
    void initDirection(int x, int y)
    {
        direction = C_Coord(x, y);
        previousDirection = direction;
    }
    // A quarter turn clockwise on screen.
    C_Coord getNextDirection() const { return C_Coord(-direction.y, direction.x); }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;

    C_Coord direction;
    C_Coord previousDirection;
};
