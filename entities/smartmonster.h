#ifndef ENTITIES_SMARTMONSTER_H
#define ENTITIES_SMARTMONSTER_H

#include "framework/entity.h"

class C_SmartMonster : public C_DirectionalEntity
{
public:
    C_SmartMonster(int x, int y, char ch, C_Board* board);
    C_SmartMonster();

    static std::string getChars() { return "sSQ"; }
    int getId() override { return EID_SMARTMONSTER; }
    std::string getImage() override { return "tiles/hand.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool isDangerous() const { return dangerous; }
    bool isEvil() const { return evil; }
    bool isSeaMonster() const { return seaMonster; }
    bool hasSeenPlayer() const { return seenPlayer; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool dangerous;
    bool evil;
    bool seaMonster;
    bool seenPlayer;
};

#endif
