#pragma once

#include "framework/entity.h"

// Hunts the player along shortest paths, one step a turn. Four kinds: the hand
// ("s") only blocks, the hawk ("S") and the evil block ("Q", which also eats
// blocks and spiders) kill, and any of them placed on water becomes the sea kind,
// which lives on open water and kills a player on a raft.
class C_SmartMonster : public C_DirectionalEntity
{
public:
    C_SmartMonster(int x, int y, char ch, C_Board* board);
    C_SmartMonster();

    static std::string getChars() { return "sSQ"; }
    int getId() override { return EID_SMARTMONSTER; }
    std::string getImage() override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    bool floats() override { return false; }
    void init() override;
    void update() override;
    bool canCover(int x, int y) override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void getCoverage(int type, C_Coord target) override;
    bool getCoverageForTarget(int x, int y) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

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

private:
    bool openWater(int x, int y) const;
    void floodRaftWaters();
};
