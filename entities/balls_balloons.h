#pragma once

#include "framework/entity.h"

// A ball that, once touched, falls along the board's gravity: it rolls down
// slanted walls and off other balls, drops into holes, stops on open water and
// kills the player it falls onto.
class C_BlackBall : public C_Entity
{
public:
    C_BlackBall(int x, int y, char ch, C_Board* board);
    C_BlackBall();

    static std::string getChars() { return "0"; }
    int getId() override { return EID_BLACKBALL; }
    std::string getImage() override { return "tiles/ball.png"; }
    void init() override;
    void touch() override;
    void update() override;
    bool canMove(int dx, int dy) override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    int checkBoard(int& dx, int& dy, int& flags, bool pushed) override;
    bool canPass(int groundId) override { return groundId == EID_SEA; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;

private:
    int hitPlayer(C_Coord t, C_Coord g);
    int hitBall(int& dx, int& dy, int& flags, C_Coord t, C_Coord g, C_Entity* other);
};

// A balloon that, once touched, rises up the screen whatever the gravity,
// sliding sideways along slanted walls.
class C_Balloon : public C_Entity
{
public:
    C_Balloon(int x, int y, char ch, C_Board* board);
    C_Balloon();

    static std::string getChars() { return "b"; }
    int getId() override { return EID_BALLOON; }
    std::string getImage() override { return "tiles/balloon.png"; }
    void init() override;
    void touch() override;
    void update() override;
    int checkGround(int& dx, int& dy, int& flags, bool pushed) override;
    void postMove(bool pushed, int flags) override;
    bool canPass(int groundId) override { return groundId == EID_ONEWAYDOOR; }
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;
    static C_Animation* getAnimationS() { return &animation; }
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    static C_Animation animation;
};
