#pragma once

#include "framework/entity.h"

// Collected by walking into it while open; a closed chest is a block that is
// pushed onto a goal.
class C_Chest : public C_Entity
{
public:
    C_Chest(int x, int y, char ch, C_Board* board);
    C_Chest();

    static std::string getChars() { return "cC"; }
    int getId() override { return EID_CHEST; }
    std::string getImage() override { return "tiles/chest.png"; }
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    bool isOpen() const { return open; }
    void unlock() { open = true; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool open;
};

// The way out once every chest is collected. Secret stairs lie in the ground
// layer in level 14 and lead to the secret level; elsewhere they are ordinary.
class C_Stairs : public C_Entity
{
public:
    C_Stairs(int x, int y, char ch, C_Board* board);
    C_Stairs();

    static std::string getChars() { return "H\""; }
    int getId() override { return EID_STAIRS; }
    std::string getImage() override { return "tiles/stairs.png"; }
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    bool isSecret() const { return secret; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    bool secret;
};

// A floor mark: when every goal holds a chest, the closed chests open.
class C_Goal : public C_Entity
{
public:
    C_Goal(int x, int y, char ch, C_Board* board);
    C_Goal();

    static std::string getChars() { return "*"; }
    int getId() override { return EID_GOAL; }
    std::string getImage() override { return "tiles/goal.png"; }
    bool onGround() override;
    // The goal step of the turn: opens the chests once every goal holds one.
    static void updateGoals(C_Board* board);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

// Pickaxe, fire and hole are passive: the piece that meets them decides.
class C_Pickaxe : public C_Entity
{
public:
    C_Pickaxe(int x, int y, char ch, C_Board* board);
    C_Pickaxe();

    static std::string getChars() { return "P"; }
    int getId() override { return EID_PICKAXE; }
    std::string getImage() override { return "tiles/pickaxe.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

class C_Fire : public C_Entity
{
public:
    C_Fire(int x, int y, char ch, C_Board* board);
    C_Fire();

    static std::string getChars() { return "F"; }
    int getId() override { return EID_FIRE; }
    std::string getImage() override { return "tiles/fire.png"; }
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};

class C_Hole : public C_Entity
{
public:
    C_Hole(int x, int y, char ch, C_Board* board);
    C_Hole();

    static std::string getChars() { return "o"; }
    int getId() override { return EID_HOLE; }
    std::string getImage() override { return "tiles/hole.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

// The floor on which the move rules make pieces slide.
class C_Ice : public C_Entity
{
public:
    C_Ice(int x, int y, char ch, C_Board* board);
    C_Ice();

    static std::string getChars() { return "i"; }
    int getId() override { return EID_ICE; }
    std::string getImage() override { return "tiles/ice.png"; }
    bool onGround() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};
