/*
 * Declares the fence and the generator as board entities that differ in what they share. All
 * fences use one static animation, so advancing it through any fence advances it for every other;
 * each generator owns its counter.
 */
#ifndef ENTITIES_FENCES_H
#define ENTITIES_FENCES_H

#include "framework/entity.h"

class C_Fence : public C_Entity
{
public:
    C_Fence(int x, int y, char ch, C_Board* board);
    C_Fence();

    static std::string getChars() { return "#"; }
    int getId() override { return EID_FENCE; }
    std::string getImage() override { return "tiles/fence.png"; }
    // Reaches the shared animation without needing a fence object.
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }
    bool isElectric() const { return electric; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
    bool electric;
};

class C_Generator : public C_Entity
{
public:
    C_Generator(int x, int y, char ch, C_Board* board);
    C_Generator();

    // Each character is a different starting state, decoded by the constructor.
    static std::string getChars() { return "G6V5"; }
    int getId() override { return EID_GENERATOR; }
    std::string getImage() override { return "tiles/generator.png"; }
    C_Animation* getAnimation() override { return &animation; }
    bool isTwoSided() const { return twoSided; }
    int getSides() const { return sides; }
    // True when a fence, live or not, stands right, left, below or above.
    bool hasFencesNearby();

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    bool twoSided;
    // The constructors keep this at 0 or 1 when twoSided is true, and at 2 or 3 otherwise.
    int sides;
};

#endif
