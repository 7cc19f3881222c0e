#pragma once

#include "framework/entity.h"

// A lever fires its connection group each time something pulls it (at most
// once per turn); its picture shows which way it was last thrown.
class C_Lever : public C_Entity
{
public:
    C_Lever(int x, int y, char ch, C_Board* board);
    C_Lever();

    static std::string getChars() { return "l"; }
    int getId() override { return EID_LEVER; }
    std::string getImage() override { return "tiles/lever.png"; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    bool getState() const { return state; }
    // Pulls the lever: toggles every piece of its connection group.
    // activator may be null (no piece, never the player).
    void activate(C_Entity* activator);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool state;
};

// A floor plate that fires its connection group when a piece comes to rest on
// it and again when the plate is left.
class C_PressurePlate : public C_Entity
{
public:
    C_PressurePlate(int x, int y, char ch, C_Board* board);
    C_PressurePlate();

    static std::string getChars() { return "$"; }
    int getId() override { return EID_PRESSUREPLATE; }
    std::string getImage() override { return "tiles/plate.png"; }
    bool onGround() override;
    void init() override;
    void update() override;
    void endTurn() override;

    // Arrows, fireballs, balloons and beams are too light to press a plate.
    static bool canActivate(unsigned id);
    // A piece has stepped onto the plate; the plate reacts in its next update.
    void detect(C_Entity* e);
    // Fires the group; activator must not be null.
    void activate(C_Entity* activator);
    C_Entity* getOccupant() const { return occupant; }
    C_Entity* getPendingActivator() const { return pendingActivator; }
    // Wires toward the group's members: up 2, right 4, down 1, left 8.
    int getWireMask() const { return wireMask; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // The piece standing on the plate now, or null when nothing able to press it does.
    C_Entity* pressingPiece();

    C_Entity* pendingActivator;
    C_Entity* occupant;
    int wireMask;
};

// Counts the black balls stacked on it against gravity; with enough of them it
// turns into an open chest.
class C_PushButton : public C_Entity
{
public:
    C_PushButton(int x, int y, char ch, C_Board* board);
    C_PushButton();

    static std::string getChars() { return "1234"; }
    int getId() override { return EID_PUSHBUTTON; }
    std::string getImage() override { return "tiles/pushbutton.png"; }
    void init() override;
    void update() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    int getWeightNeeded() const { return weightNeeded; }
    int getCurrentWeight() const { return currentWeight; }
    bool isPressed() const { return pressed; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    int weightNeeded;
    int currentWeight;
    bool pressed;
};
