/*
 * Declares a turret, which is built from a map character, and the fireball, which has no character
 * and takes a direction instead. Each class shares one animation counter among its pieces, and the
 * direction of a fireball lives in its directional base.
 */
#ifndef ENTITIES_TURRET_H
#define ENTITIES_TURRET_H

#include "framework/entity.h"

class C_Turret : public C_Entity
{
public:
    C_Turret(int x, int y, char ch, C_Board* board);
    C_Turret();

    static std::string getChars() { return "T"; }
    int getId() override { return EID_TURRET; }
    std::string getImage() override { return "tiles/turret.png"; }
    /* Static, so the shared counter can be reached without having a turret at hand. */
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool isRecharging() const { return recharging; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    /* Belongs to the single turret, unlike the animation above it. */
    bool recharging;
};

class C_Fireball : public C_DirectionalEntity
{
public:
    C_Fireball(int x, int y, C_Board* board, C_Coord dir);
    C_Fireball();

    int getId() override { return EID_FIREBALL; }
    std::string getImage() override { return "tiles/fireball.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};

#endif
