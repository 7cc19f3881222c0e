#pragma once

#include "framework/entity.h"

// Floats on the sea and carries whoever steps onto it. Free, it is the upper
// piece of its cell and drifts like anything else; under a rider its sea cell
// holds it, in no layer. A whirlpool swallows it.
class C_Raft : public C_Entity
{
public:
    C_Raft(int x, int y, char ch, C_Board* board);
    C_Raft();

    static std::string getChars() { return "r"; }
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    bool canPass(int groundId) override;
    bool floats() override;
    int getId() override { return EID_RAFT; }
    std::string getImage() override { return "tiles/raft.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

// Swims straight on through open water, turning aside when blocked and back
// only when it must; it kills the player by swimming into the player's cell.
class C_SeaMonster : public C_DirectionalEntity
{
public:
    C_SeaMonster(int x, int y, char ch, C_Board* board);
    C_SeaMonster();

    static std::string getChars() { return "M"; }
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void update() override;
    bool floats() override;
    int getId() override { return EID_SEAMONSTER; }
    std::string getImage() override { return "tiles/seamonster.png"; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    C_Animation* getAnimation() override { return &animation; }
    C_Coord getLastMove() const { return lastMove; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    C_Coord lastMove;
};
