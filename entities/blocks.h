#pragma once

#include "framework/entity.h"

// The wall block in its six kinds: plain, pushable, obsidian (the pickaxe
// cannot break it), rock (never moves), lowered into the floor, invisible.
// Plain blocks are the ones that switches lower and raise.
class C_StaticBlock : public C_Entity
{
public:
    C_StaticBlock(int x, int y, char ch, C_Board* board);
    C_StaticBlock();

    static std::string getChars() { return "xXOR8."; }
    int getId() override { return EID_STATICBLOCK; }
    std::string getImage() override { return "tiles/block.png"; }
    bool canMove(int dx, int dy) override;
    void postMove(bool pushed, int flags) override;
    void toggle(C_Entity* activator) override;
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    bool floats() override { return !rock; }
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    C_Animation* getAnimation() override { return &animation; }

    bool isPushable() const { return pushable; }
    bool isObsidian() const { return obsidian; }
    bool isRock() const { return rock; }
    bool isInvisible() const { return invisible; }
    bool isGroundBlock() const { return groundBlock; }
    // A plain block standing in the upper layer: none of the five flags set.
    bool isNormal() const { return !groundBlock && !pushable && !obsidian && !rock && !invisible; }
    int getImageType() const { return imageType; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    bool groundBlock;
    bool pushable;
    bool obsidian;
    bool rock;
    bool invisible;
    int imageType;
};

// The block made to be pushed. An icy one slides on by itself after a push,
// is turned by slanted walls, melts in fire and fills a hole with ice.
class C_PushBlock : public C_Entity
{
public:
    C_PushBlock(int x, int y, char ch, C_Board* board);
    C_PushBlock();

    static std::string getChars() { return "pI"; }
    int getId() override { return EID_PUSHBLOCK; }
    std::string getImage() override { return "tiles/pushblock.png"; }
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    bool isIcy() const { return icy; }
    C_Coord getSlideDir() const { return slideDir; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool icy;
    C_Coord slideDir;

private:
    int slide(int dx, int dy, int flags);
};
