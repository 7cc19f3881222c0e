/*
 * Two monster pieces, made from the level characters "m" and "!". Callers reach their id, picture
 * and animation counter through the base class's virtual methods.
 */
#ifndef ENTITIES_SPIDERS_H
#define ENTITIES_SPIDERS_H

#include "framework/entity.h"

class C_Spider : public C_DirectionalEntity
{
public:
    C_Spider(int x, int y, char ch, C_Board* board);
    C_Spider();

    static std::string getChars() { return "m"; }
    int getId() override { return EID_SPIDER; }
    std::string getImage() override { return "tiles/spider.png"; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    /* One counter per spider, not a static: stepping one leaves the others' frames alone. */
    C_Animation animation;
};

class C_SpikeMonster : public C_Entity
{
public:
    C_SpikeMonster(int x, int y, char ch, C_Board* board);
    C_SpikeMonster();

    static std::string getChars() { return "!"; }
    int getId() override { return EID_SPIKEMONSTER; }
    std::string getImage() override { return "tiles/spike.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    /* Both constructors set it to zero and serialize leaves it out, so a restored piece starts
       from zero again. */
    C_Coord charge;
};

#endif
