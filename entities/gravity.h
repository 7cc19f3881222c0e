/*
 * Declares three entities tied to movement across the board: two with a direction, inherited from
 * C_DirectionalEntity, and a floor that records whether weight has stood on it. The level
 * characters choose the arrow, so one class covers all orientations of its piece.
 */
#ifndef ENTITIES_GRAVITY_H
#define ENTITIES_GRAVITY_H

#include "framework/entity.h"

class C_GravityShift : public C_DirectionalEntity
{
public:
    C_GravityShift(int x, int y, char ch, C_Board* board);
    // Starts with no board and no arrow, as a blank object for loading.
    C_GravityShift();

    static std::string getChars() { return "g9"; }
    int getId() override { return EID_GRAVITYSHIFT; }
    std::string getImage() override { return "tiles/gravityshifts.png"; }
    // Gravity now runs across this shift.
    virtual void reset();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

class C_OneWayDoor : public C_DirectionalEntity
{
public:
    C_OneWayDoor(int x, int y, char ch, C_Board* board);
    C_OneWayDoor();

    // In order: left, right, up, down.
    static std::string getChars() { return "()nu"; }
    int getId() override { return EID_ONEWAYDOOR; }
    std::string getImage() override { return "tiles/onewaydoors.png"; }
    bool onGround() override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // One counter for all doors, whatever their arrow; being static, it needs its single
    // definition in a .cpp file.
    static C_Animation animation;
};

class C_FallFloor : public C_Entity
{
public:
    C_FallFloor(int x, int y, char ch, C_Board* board);
    C_FallFloor();

    static std::string getChars() { return "f"; }
    int getId() override { return EID_FALLFLOOR; }
    std::string getImage() override { return "tiles/fallfloor.png"; }
    bool onGround() override;
    bool isDestroyed() const { return destroyed; }
    bool isWeighted() const { return weighted; }
    // Weight has stood on the floor: it breaks once vacated.
    void holdWeight();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    // False from both constructors, and set by holdWeight().
    bool weighted;
    bool destroyed;
};

#endif
