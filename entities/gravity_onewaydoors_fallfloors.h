#pragma once

#include "framework/entity.h"

// Touching a gravity shift reverses its arrow and makes that arrow the board's
// gravity. A shift whose arrow lies across the gravity is neutral and
// remembers its last arrow.
class C_GravityShift : public C_DirectionalEntity
{
public:
    C_GravityShift(int x, int y, char ch, C_Board* board);
    C_GravityShift();

    static std::string getChars() { return "g9"; }
    int getId() override { return EID_GRAVITYSHIFT; }
    std::string getImage() override { return "tiles/gravityshifts.png"; }
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    // Gravity now runs across this shift: it turns neutral.
    virtual void reset();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

// A floor tile that may not be crossed against its arrow.
class C_OneWayDoor : public C_DirectionalEntity
{
public:
    C_OneWayDoor(int x, int y, char ch, C_Board* board);
    C_OneWayDoor();

    static std::string getChars() { return "()nu"; }
    int getId() override { return EID_ONEWAYDOOR; }
    std::string getImage() override { return "tiles/onewaydoors.png"; }
    bool onGround() override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    // A quarter turn clockwise; a beam lying over the door is traced anew.
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};

// A floor that breaks as soon as the weight that stood on it has left; a
// broken floor is a pit that ordinary moves cannot enter.
class C_FallFloor : public C_Entity
{
public:
    C_FallFloor(int x, int y, char ch, C_Board* board);
    C_FallFloor();

    static std::string getChars() { return "f"; }
    int getId() override { return EID_FALLFLOOR; }
    std::string getImage() override { return "tiles/fallfloor.png"; }
    void init() override;
    void update() override;
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    bool isDestroyed() const { return destroyed; }
    bool isWeighted() const { return weighted; }
    // Weight has stood on the floor: it breaks once vacated.
    void holdWeight();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool weighted;
    bool destroyed;
};
