#pragma once

#include "framework/entity.h"

class C_Drawbridge;
class C_Raft;

// A cell of water. Unplugged whirlpools drain the water around them: every sea
// cell joined to one by water gets a current, a unit step towards it, and pushes
// what floats on it one cell along that current each turn. A sea cell may carry
// a drawbridge (made with it from the level character) and may hold a raft under
// a piece that stands on the raft.
class C_Sea : public C_Entity
{
public:
    C_Sea(int x, int y, char ch, C_Board* board);
    C_Sea();

    static std::string getChars() { return "wdD"; }
    void init() override;
    void update() override;
    void setBuddy(int group) override;
    bool floats() override;
    bool onGround() override;
    int getId() override { return EID_SEA; }
    std::string getImage() override { return "tiles/sea.png"; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    // A lowered drawbridge turns the cell into a crossing and cuts the water.
    bool isBlocked() const;
    C_Raft* getRaft() const { return raft; }
    C_Drawbridge* getDrawbridge() const { return drawbridge; }
    C_Coord getCurrent() const { return current; }
    int getCurrentDist() const { return currentDist; }
    // Side i in DIRS order (up, right, down, left) borders water or the board's edge.
    bool getFlowType(int i) const { return i >= 0 && i < 4 && flow[i]; }
    void setFlowType();
    void resetCurrent();
    // One relaxation step: (dx, dy) points back towards the whirlpool, dist
    // cells away along the path that reached this cell.
    void updateCurrent(int dx, int dy, int dist);
    // Puts the held raft into the (empty) upper cell and returns it.
    C_Raft* dropRaft();
    void pickUpRaft(C_Raft* r);
    // Recomputes every current of the board.
    static void updateCurrents(C_Board* board);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    C_Coord current;
    bool flow[4];
    int currentDist;
    C_Drawbridge* drawbridge;
    C_Raft* raft;
};

// Drains the water around it unless a black ball plugs it. Whatever reaches it
// stays there (the base canMove) or is swallowed by its own rules.
class C_Whirlpool : public C_Entity
{
public:
    C_Whirlpool(int x, int y, char ch, C_Board* board);
    C_Whirlpool();

    static std::string getChars() { return "W"; }
    void init() override;
    bool floats() override;
    bool onGround() override;
    int getId() override { return EID_WHIRLPOOL; }
    std::string getImage() override { return "tiles/whirlpool.png"; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool getFlowType(int i) const { return i >= 0 && i < 4 && flow[i]; }
    void setFlowType();
    // A black ball sits in it: it makes no current.
    bool isPlugged() const;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool flow[4];
};
