/*
 * Declares three board pieces that keep switch state: a two-way lever, a plate that remembers
 * pieces by pointer, and a button with a weight threshold. Their getters read stored fields and
 * compute nothing, so a caller sees whatever was last written there.
 */
#ifndef ENTITIES_SWITCHES_H
#define ENTITIES_SWITCHES_H

#include "framework/entity.h"

class C_Lever : public C_Entity
{
public:
    C_Lever(int x, int y, char ch, C_Board* board);
    C_Lever();

    static std::string getChars() { return "l"; }
    int getId() override { return EID_LEVER; }
    std::string getImage() override { return "tiles/lever.png"; }
    bool getState() const { return state; }
    // Pulls the lever: toggles every piece of its connection group.
    void activate(C_Entity* activator);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // Set at random when built from a map character, false when default-constructed.
    bool state;
};

class C_PressurePlate : public C_Entity
{
public:
    C_PressurePlate(int x, int y, char ch, C_Board* board);
    C_PressurePlate();

    static std::string getChars() { return "$"; }
    int getId() override { return EID_PRESSUREPLATE; }
    std::string getImage() override { return "tiles/plate.png"; }
    bool onGround() override;
    // A piece has stepped onto the plate; the plate reacts in its next update.
    void detect(C_Entity* e);
    void activate(C_Entity* activator);
    C_Entity* getOccupant() const { return occupant; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // The piece last passed to detect(), or null; a plain pointer that the plate does not delete.
    C_Entity* pendingActivator;
    // Null after either constructor, so callers of getOccupant() must test it.
    C_Entity* occupant;
    int wireMask;
};

class C_PushButton : public C_Entity
{
public:
    C_PushButton(int x, int y, char ch, C_Board* board);
    C_PushButton();

    // Each character is also the weight needed. The constructor tests the same range, so a new
    // digit here must be added there too, or it would count as 1.
    static std::string getChars() { return "1234"; }
    int getId() override { return EID_PUSHBUTTON; }
    std::string getImage() override { return "tiles/pushbutton.png"; }
    int getWeightNeeded() const { return weightNeeded; }
    int getCurrentWeight() const { return currentWeight; }
    bool isPressed() const { return pressed; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // Between 1 and 4 after construction, never 0.
    int weightNeeded;
    int currentWeight;
    // Stored apart from the two weights: changing currentWeight does not change it.
    bool pressed;
};

#endif
