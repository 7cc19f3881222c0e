#pragma once

#include "framework/entity.h"

// A door in the floor that switches open and close. Closed it stops walkers,
// pushed pieces, arrows, balloons and beams. It never shuts on something
// standing in the doorway: the close waits for the end of a turn that leaves
// the doorway clear.
class C_Door : public C_Entity
{
public:
    C_Door(int x, int y, char ch, C_Board* board);
    C_Door();

    static std::string getChars() { return "eE"; }
    int getId() override { return EID_DOOR; }
    std::string getImage() override { return "tiles/door.png"; }
    bool onGround() override;
    // Switches toggle through this hook; who toggles does not matter to a door.
    void toggle(C_Entity* activator) override;
    // Opens or closes; retry is true only for the end-of-turn attempt of a close
    // that had to wait.
    void toggle(bool retry);
    void endTurn() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    bool isLocked() const { return locked; }
    bool isVertical() const { return vertical; }
    bool hasPendingToggle() const { return pendingToggle; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool locked;
    bool pendingToggle;
    bool vertical;
};

// A bridge over one sea cell. Lowered it can be walked over and stops the
// current there; raised the cell is open water. It lies in no layer: its sea
// cell holds it, draws it and asks whether it is down, but it is listed on the
// board so that switches find it in their group.
class C_Drawbridge : public C_DirectionalEntity
{
public:
    C_Drawbridge(int x, int y, char ch, C_Board* board);
    C_Drawbridge();

    static std::string getChars() { return "dD"; }
    int getId() override { return EID_DRAWBRIDGE; }
    std::string getImage() override { return "tiles/drawbridge.png"; }
    void init() override;
    void toggle(C_Entity* activator) override;
    bool isDown() const { return down; }
    // The direction is the way the bridge runs, set from the water around it:
    // across a channel, from bank to bank.
    using C_DirectionalEntity::initDirection;
    void initDirection();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool down;
};
