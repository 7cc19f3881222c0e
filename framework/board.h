#pragma once

#include "framework/Const.h"
#include "framework/coord.h"
#include <ctime>
#include <string>
#include <vector>

class C_Entity;
class C_LevelRecord;
namespace boost { namespace serialization { class access; } }

// One level in play: two layers of pieces, the lists that own them, gravity,
// highlights and the level's texts.
class C_Board
{
public:
    C_Board();
    ~C_Board();
    C_Board(const C_Board&) = delete;
    C_Board& operator=(const C_Board&) = delete;

    static bool inGrid(int x, int y) { return x >= 0 && x < BOARD_WIDTH && y >= 0 && y < BOARD_HEIGHT; }
    static bool inGrid(C_Coord c) { return inGrid(c.x, c.y); }

    C_Entity* getEntityPtr(int x, int y) const;
    C_Entity* getEntityPtr(C_Coord c) const { return getEntityPtr(c.x, c.y); }
    C_Entity* getEntityPtrG(int x, int y) const;
    C_Entity* getEntityPtrG(C_Coord c) const { return getEntityPtrG(c.x, c.y); }
    int getEntityType(int x, int y) const;
    int getEntityType(C_Coord c) const { return getEntityType(c.x, c.y); }
    int getEntityTypeG(int x, int y) const;
    int getEntityTypeG(C_Coord c) const { return getEntityTypeG(c.x, c.y); }
    void setEntityPtr(C_Entity* e, int x, int y);
    void setEntityPtr(C_Entity* e, C_Coord c) { setEntityPtr(e, c.x, c.y); }
    void setEntityPtrG(C_Entity* e, int x, int y);
    void setEntityPtrG(C_Entity* e, C_Coord c) { setEntityPtrG(e, c.x, c.y); }

    std::vector<C_Entity*>& getEntities() { return entities; }
    std::vector<C_Entity*>& getEntities(int id) { return entitiesByType[id]; }
    // True while e is in the board's list of all pieces.
    bool isListed(const C_Entity* e) const;
    // The class lists are whole: 41 of them, each holding only pieces of its id.
    bool checkLists() const;
    C_Entity* getPlayerPtr() const;
    int getTotalChests() const;

    bool addEntity(int x, int y, char c);
    void addEntity(C_Entity* e);
    // Takes a piece off the board (its cell and its lists) but keeps it alive: the
    // caller is often the piece itself. The board destroys it at the next clear,
    // so nobody else may delete it.
    void deleteEntity(C_Entity* e, bool fromGround);
    // Hands a piece that is in no list (a spent fireball, a beam cell no laser
    // uses) to the board, which destroys it with the others at the next clear.
    void retire(C_Entity* e);
    // Hands the retired pieces over into list (emptied first): the board no
    // longer owns them.
    void takeRetired(std::vector<C_Entity*>& list);
    void clear();
    // Empties the board as clear does but destroys nothing: the pieces it owned
    // go to the caller, each once.
    std::vector<C_Entity*> releasePieces();

    C_Coord getGravity() const { return gravity; }
    void setGravity(C_Coord g);
    void touchAdjacent(C_Coord p);
    void touchAdjacent(C_Coord p, unsigned type);

    void updateObjects();
    void continueSolution(std::string s) { solution += s; }
    C_LevelRecord constructUsageData();
    std::string getLevelName() const { return levelName; }
    void setLevelName(std::string s) { levelName = s; }
    std::string getAuthor() const { return author; }
    void setAuthor(std::string s) { author = s; }

    void setHighlight(C_Coord c);
    void removeHighlight(C_Coord c);
    bool isHighlighted(int x, int y) const { return inGrid(x, y) && highlight[x][y]; }
    int getHighlightCount() const { return highlightCount; }
    bool shouldAnimate();

    time_t getStartTime() const { return startTime; }
    void setStartTime(time_t t) { startTime = t; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

private:
    friend class boost::serialization::access;

    C_Entity* board[BOARD_WIDTH][BOARD_HEIGHT];
    C_Entity* ground[BOARD_WIDTH][BOARD_HEIGHT];
    bool highlight[BOARD_WIDTH][BOARD_HEIGHT];
    int highlightCount;
    std::vector<C_Entity*> entities;
    std::vector<std::vector<C_Entity*> > entitiesByType;
    C_Coord gravity;
    time_t startTime;
    long double lastAnimationTime;
    // Pieces taken off the lists during play; destroyed at the next clear,
    // never while one of their own hooks may still be running.
    std::vector<C_Entity*> retired;

public:
    long double playTime;
    bool hasAnimations;
    std::string levelName;
    std::string author;
    std::string tileset;
    std::string solution;
    std::string levelData;
};
