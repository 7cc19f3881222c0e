/*
 * Declares water cells and whirlpools, both of which report themselves as ground pieces. A water
 * cell links to a drawbridge and a raft by pointer, and either may be null; isBlocked() depends on
 * the bridge alone.
 */
#ifndef ENTITIES_WATER_H
#define ENTITIES_WATER_H

#include "framework/entity.h"

// Pointers need no full definition, so these two names are enough here; code that calls into a
// bridge or raft must include its header.
class C_Drawbridge;
class C_Raft;

class C_Sea : public C_Entity
{
public:
    C_Sea(int x, int y, char ch, C_Board* board);
    C_Sea();

    static std::string getChars() { return "wdD"; }
    int getId() override { return EID_SEA; }
    std::string getImage() override { return "tiles/sea.png"; }
    bool onGround() override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    // A lowered drawbridge turns the cell into a crossing and cuts the water.
    bool isBlocked() const;
    C_Raft* getRaft() const { return raft; }
    C_Drawbridge* getDrawbridge() const { return drawbridge; }
    C_Coord getCurrent() const { return current; }
    int getCurrentDist() const { return currentDist; }
    // An index outside 0 to 3 yields false instead of reading past the array: 4 fails i < 4 before
    // flow[4] is touched.
    bool getFlowType(int i) const { return i >= 0 && i < 4 && flow[i]; }
    // Puts the held raft into the (empty) upper cell and returns it.
    C_Raft* dropRaft();
    // Does nothing for a null raft, a cell that already holds one, or a cell without a board.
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
    // Set in the constructor when the map character calls for a bridge, otherwise null.
    C_Drawbridge* drawbridge;
    // Non-null while a raft is held; dropRaft() clears it once the raft is back in the upper
    // layer.
    C_Raft* raft;
};

class C_Whirlpool : public C_Entity
{
public:
    C_Whirlpool(int x, int y, char ch, C_Board* board);
    C_Whirlpool();

    static std::string getChars() { return "W"; }
    int getId() override { return EID_WHIRLPOOL; }
    std::string getImage() override { return "tiles/whirlpool.png"; }
    bool onGround() override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};

#endif
