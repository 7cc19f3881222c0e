/*
 * Declares the door and the drawbridge, two pieces whose state is a few flags set at construction
 * and read through const getters.
 */
#ifndef ENTITIES_DOORS_H
#define ENTITIES_DOORS_H

#include "framework/entity.h"

class C_Door : public C_Entity
{
public:
    C_Door(int x, int y, char ch, C_Board* board);
    C_Door();

    /* The constructor tests for 'E' alone, so a further letter added here would build a horizontal
       door. */
    static std::string getChars() { return "eE"; }
    int getId() override { return EID_DOOR; }
    std::string getImage() override { return "tiles/door.png"; }
    bool onGround() override;
    bool isLocked() const { return locked; }
    bool isVertical() const { return vertical; }
    bool hasPendingToggle() const { return pendingToggle; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    /* Both constructors set this to true, so a new door is closed. */
    bool locked;
    bool pendingToggle;
    bool vertical;
};

class C_Drawbridge : public C_DirectionalEntity
{
public:
    C_Drawbridge(int x, int y, char ch, C_Board* board);
    C_Drawbridge();

    static std::string getChars() { return "dD"; }
    int getId() override { return EID_DRAWBRIDGE; }
    std::string getImage() override { return "tiles/drawbridge.png"; }
    bool isDown() const { return down; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    /* False means raised, which is also what the default constructor gives. */
    bool down;
};

#endif
