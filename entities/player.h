#pragma once

#include "framework/entity.h"

// The piece the user steers. Its hooks decide what each kind of ground and
// each piece in the way does to it: chests, the pickaxe, stairs, switches,
// carts, and the deaths in fire, water, holes, broken floors and beams.
class C_Player : public C_Entity
{
public:
    C_Player(int x, int y, char ch, C_Board* board);
    C_Player();

    static std::string getChars() { return "@"; }
    int getId() override { return EID_PLAYER; }
    std::string getImage() override { return "tiles/player.png"; }

    bool move(int dx, int dy, int flags, bool pushed) override;
    using C_Entity::move;
    bool canCover(int x, int y) override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    bool canPass(int groundId) override { return groundId == EID_ONEWAYDOOR || groundId == EID_SEA; }
    bool floats() override { return false; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    int getCollectedChests() const { return collectedChests; }
    int getItemId() const { return itemId; }
    bool isSleeping() const { return sleeping; }
    void sleep() { sleeping = true; }
    void wakeUp() { sleeping = false; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    int collectedChests;
    int itemId;
    bool sleeping;

private:
    bool ridesRaft();
    int enterSea(C_Entity* ground, int dx, int dy);
    int meetStaticBlock(C_Entity* block, C_Coord t);
    int leaveByStairs(C_Entity* stairs, C_Coord t);
};
