#pragma once

#include "framework/entity.h"

// Walks straight on every turn and turns clockwise when blocked; it kills the
// player it walks into and sounds louder the nearer it comes.
class C_Spider : public C_DirectionalEntity
{
public:
    C_Spider(int x, int y, char ch, C_Board* board);
    C_Spider();

    static std::string getChars() { return "m"; }
    int getId() override { return EID_SPIDER; }
    std::string getImage() override { return "tiles/spider.png"; }
    C_Animation* getAnimation() override { return &animation; }
    bool canPass(int groundId) override { return groundId == EID_ONEWAYDOOR; }
    bool floats() override { return false; }
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    // A spider's steps are not slid: the whole board is drawn after the turn.
    void postMove(bool pushed, int flags) override;
    void update() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    // The sound of a spider at this distance from the player, "" when too far.
    static std::string nearnessSound(int dx, int dy);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
};

// Waits until the player shares its row or column, then charges at the player
// until something stops it.
class C_SpikeMonster : public C_Entity
{
public:
    C_SpikeMonster(int x, int y, char ch, C_Board* board);
    C_SpikeMonster();

    static std::string getChars() { return "!"; }
    int getId() override { return EID_SPIKEMONSTER; }
    std::string getImage() override { return "tiles/spike.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void update() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    C_Coord getCharge() const { return charge; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    C_Coord charge;
};
