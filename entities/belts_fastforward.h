#pragma once

#include "framework/entity.h"

class C_ConveyorBelt : public C_DirectionalEntity
{
public:
    C_ConveyorBelt(int x, int y, char ch, C_Board* board);
    C_ConveyorBelt();

    static std::string getChars() { return "[]UA"; }
    int getId() override { return EID_CONVEYORBELT; }
    std::string getImage() override { return "tiles/conveyor.png"; }
    void postMove(bool pushed, int flags) override;
    void update() override;
    void toggle(C_Entity* activator) override;
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    C_Animation* getAnimation() override { return &animation; }
    // Takes a piece that steps onto the belt along; true once it is on the belt.
    bool convey(C_Entity* e);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
};

class C_FastForward : public C_DirectionalEntity
{
public:
    C_FastForward(int x, int y, char ch, C_Board* board);
    C_FastForward();

    static std::string getChars() { return "{}Zz"; }
    int getId() override { return EID_FASTFORWARD; }
    std::string getImage() override { return "tiles/fastforward.png"; }
    void update() override;
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    // True while this tile's launch is running (tiles ahead launch first, and a
    // ring of tiles must not send the launch round for ever).
    bool isLaunching() const { return launching; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool launching = false;
};
