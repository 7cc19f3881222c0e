/*
 * Declares two pieces that differ from a plain C_Entity in their level character, id and picture,
 * with the balloon adding an animation. Neither overrides a movement or touch method here, so
 * those come from C_Entity.
 */
#ifndef ENTITIES_BALLS_H
#define ENTITIES_BALLS_H

#include "framework/entity.h"

class C_BlackBall : public C_Entity
{
public:
    C_BlackBall(int x, int y, char ch, C_Board* board);
    C_BlackBall();

    static std::string getChars() { return "0"; }
    int getId() override { return EID_BLACKBALL; }
    std::string getImage() override { return "tiles/ball.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

class C_Balloon : public C_Entity
{
public:
    C_Balloon(int x, int y, char ch, C_Board* board);
    C_Balloon();

    static std::string getChars() { return "b"; }
    int getId() override { return EID_BALLOON; }
    std::string getImage() override { return "tiles/balloon.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    /* One counter for all balloons, reachable with or without an object; advancing it through one
       balloon changes the frame of the others. */
    static C_Animation animation;
};

#endif
