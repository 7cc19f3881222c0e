#pragma once

#include "framework/entity.h"

// Lies still until touched; from then on it is armed (its touched flag) and flies
// in its direction whenever its way is free. Touching an arrow also arms the
// arrows right behind it that point the same way.
class C_Arrow : public C_DirectionalEntity
{
public:
    C_Arrow(int x, int y, char ch, C_Board* board);
    C_Arrow();

    static std::string getChars() { return "<>^v"; }
    int getId() override { return EID_ARROW; }
    std::string getImage() override { return "tiles/arrows.png"; }
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    bool floats() override { return false; }
    bool canMove(int dx, int dy) override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    void init() override;
    void update() override;
    void touch() override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;

private:
    int hitPlayer(int dx, int dy);
};

// A floor tile that arrows cross only along its axis (its direction: (1, 0)
// across, (0, 1) up and down, (1, 1) both) and that nothing else may enter.
class C_ArrowPassage : public C_DirectionalEntity
{
public:
    C_ArrowPassage(int x, int y, char ch, C_Board* board);
    C_ArrowPassage();

    static std::string getChars() { return "+-|"; }
    int getId() override { return EID_ARROWPASSAGE; }
    std::string getImage() override { return "tiles/arrowpassages.png"; }
    bool onGround() override;
    // Swaps the axis: a crossing stays a crossing.
    void toggle(C_Entity* activator) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    // Whether an arrow flying in direction d may cross.
    bool admits(C_Coord d) const;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};
