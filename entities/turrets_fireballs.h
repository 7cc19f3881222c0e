#pragma once

#include "framework/entity.h"

// Fires a fireball at the player whenever the player stands in its row or
// column and the cell next to it that way is free.
class C_Turret : public C_Entity
{
public:
    C_Turret(int x, int y, char ch, C_Board* board);
    C_Turret();

    static std::string getChars() { return "T"; }
    int getId() override { return EID_TURRET; }
    std::string getImage() override { return "tiles/turret.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool isRecharging() const { return recharging; }
    void update() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool recharging;
};

// One shot of a turret. It lives only in the upper-layer grid (in no list) and
// flies to its end within the turret's turn.
class C_Fireball : public C_DirectionalEntity
{
public:
    C_Fireball(int x, int y, C_Board* board, C_Coord dir);
    C_Fireball();

    int getId() override { return EID_FIREBALL; }
    std::string getImage() override { return "tiles/fireball.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool floats() override { return false; }
    void update() override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    // Every step of the flight is slid.
    void postMove(bool pushed, int flags) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};
