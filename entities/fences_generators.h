#pragma once

#include "framework/entity.h"

// One cell of an electric fence. Orthogonally touching fences form a network
// that power floods through; a live fence kills the player beside it.
class C_Fence : public C_Entity
{
public:
    C_Fence(int x, int y, char ch, C_Board* board);
    C_Fence();

    static std::string getChars() { return "#"; }
    int getId() override { return EID_FENCE; }
    std::string getImage() override { return "tiles/fence.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool canMove(int dx, int dy) override;
    void postMove(bool pushed, int flags) override;
    void update() override;
    // A switch flips this one fence only; the network is not flooded.
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    bool isElectric() const { return electric; }
    // Switch this fence on or off, and with propagate the whole network it joins.
    void turn(bool on, bool propagate);
    // Floods the neighbours of (x, y): right, below, left, above.
    void turn(int x, int y, bool on);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool electric;
};

// Powers the fences on its sides: a one-sided generator all four or none, a
// two-sided one either right and up or left and down.
class C_Generator : public C_Entity
{
public:
    C_Generator(int x, int y, char ch, C_Board* board);
    C_Generator();

    static std::string getChars() { return "G6V5"; }
    int getId() override { return EID_GENERATOR; }
    std::string getImage() override;
    C_Animation* getAnimation() override { return &animation; }
    bool canMove(int dx, int dy) override;
    void postMove(bool pushed, int flags) override;
    void init() override;
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    bool isTwoSided() const { return twoSided; }
    // Two-sided: 0 right and up, 1 left and down. One-sided: 2 on, 3 off.
    int getSides() const { return sides; }
    // True when a fence, live or not, stands right, left, below or above.
    bool hasFencesNearby();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // Switches the fence network at cell on or off, if a fence stands there.
    void powerSide(C_Coord cell, bool on);

    C_Animation animation;
    bool twoSided;
    int sides;
};
