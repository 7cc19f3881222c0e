/*
 * Declares a cart that can hold one other entity, and a crane that has an id and an image but no
 * state of its own. The cart's load lives in one pointer, which hasPackage, getPackage and
 * onGround all read.
 */
#ifndef ENTITIES_CARTS_H
#define ENTITIES_CARTS_H

#include "framework/entity.h"

class C_Cart : public C_DirectionalEntity
{
public:
    C_Cart(int x, int y, char ch, C_Board* board);
    C_Cart();

    static std::string getChars() { return "_"; }
    int getId() override { return EID_CART; }
    std::string getImage() override { return "tiles/cart.png"; }
    bool onGround() override;
    // Points into the cart itself, so the result must not outlive the cart.
    C_Animation* getAnimation() override { return &animation; }
    bool hasPackage() const { return package != nullptr; }
    // Null while the cart is empty.
    C_Entity* getPackage() const { return package; }
    // The rider leaves the cart one step in (dx, dy).
    bool dropOff(int dx, int dy);
    void pickUp(C_Entity* e);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    C_Entity* package;
    // Starts as (0, 0), which is no step at all.
    C_Coord lastMove;
};

class C_Crane : public C_Entity
{
public:
    C_Crane(int x, int y, char ch, C_Board* board);
    C_Crane();

    static std::string getChars() { return "`"; }
    int getId() override { return EID_CRANE; }
    std::string getImage() override { return "tiles/crane.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

#endif
