#pragma once

#include "framework/entity.h"

// A diagonal wall in the ground layer. Nothing stands on it; balls, balloons,
// icy blocks, arrows, fireballs and beams follow its slope instead.
class C_SlantedWall : public C_Entity
{
public:
    C_SlantedWall(int x, int y, char ch, C_Board* board);
    C_SlantedWall();

    static std::string getChars() { return "\\/"; }
    int getId() override { return EID_SLANTEDWALL; }
    std::string getImage() override { return "tiles/slantedwalls.png"; }
    bool onGround() override;
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    // +1 for a wall from top left to bottom right, -1 for the other slope.
    int getXDir() const { return xDir; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    int xDir;
};
