#pragma once

#include "framework/entity.h"

class C_Cart : public C_DirectionalEntity
{
public:
    C_Cart(int x, int y, char ch, C_Board* board);
    C_Cart();

    static std::string getChars() { return "_"; }
    int getId() override { return EID_CART; }
    std::string getImage() override { return "tiles/cart.png"; }
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    void init() override;
    void update() override;
    void toggle(C_Entity* activator) override;
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    C_Animation* getAnimation() override { return &animation; }
    bool hasPackage() const { return package != nullptr; }
    C_Entity* getPackage() const { return package; }
    // The rider leaves the cart one step in (dx, dy); false when it stays inside.
    bool dropOff(int dx, int dy);
    // Takes e in (its upper cell is emptied); false when e is null or the cart is full.
    bool pickUp(C_Entity* e);
    // Moves the cart between the layers of its cell.
    void swapBoardGround();
    // A cart that fell into a hole never drives again.
    bool hasFallen() const { return direction.x == -2; }
    C_Coord getLastMove() const { return lastMove; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    C_Entity* package;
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
    // Nothing in the game calls it: a crane never acts.
    void update() override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};
