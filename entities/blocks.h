#ifndef ENTITIES_BLOCKS_H
#define ENTITIES_BLOCKS_H

#include "framework/entity.h"

class C_StaticBlock : public C_Entity
{
public:
    C_StaticBlock(int x, int y, char ch, C_Board* board);
    C_StaticBlock();

    static std::string getChars() { return "xXOR8."; }
    int getId() override { return EID_STATICBLOCK; }
    std::string getImage() override { return "tiles/block.png"; }
    bool onGround() override;
    C_Animation* getAnimation() override { return &animation; }
    bool isPushable() const { return pushable; }
    bool isObsidian() const { return obsidian; }
    bool isRock() const { return rock; }
    bool isInvisible() const { return invisible; }
    bool isGroundBlock() const { return groundBlock; }
    // A plain block: the kind that switches lower and raise.
    bool isNormal() const { return !pushable && !obsidian && !rock && !invisible; }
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

class C_PushBlock : public C_Entity
{
public:
    C_PushBlock(int x, int y, char ch, C_Board* board);
    C_PushBlock();

    static std::string getChars() { return "pI"; }
    int getId() override { return EID_PUSHBLOCK; }
    std::string getImage() override { return "tiles/pushblock.png"; }
    bool isIcy() const { return icy; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool icy;
    C_Coord slideDir;
};

#endif
