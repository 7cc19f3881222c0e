/*
 * Checks how balls fall, roll, turn at slanted walls, kill, and get swallowed or held, and how
 * balloons do the like while rising. Most tests load a level, touch one piece and let a turn pass,
 * which release() does in one call; the checks then read the board and what g_Game.recorder
 * collected. A ball or balloon at rest stays put until it is touched by the player, a neighbour or
 * the board's start. After a death the level is loaded afresh, so positions read then are the
 * starting ones.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Balls : public PieceTest
{
protected:
    // Touches the ball or balloon at (x, y) and lets one turn pass.
    void release(int x, int y)
    {
        C_Entity* e = board().getEntityPtr(x, y);
        // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks
        // without a turn having passed.
        ASSERT_NE(e, nullptr);
        // The order matters: the touch comes first, so the piece moves in the turn that play(" ")
        // passes.
        e->touch();
        play(" ");
    }
};

// The drawing cell is at (64, 64) and 32 wide, so differences from those numbers are the lean or
// the shrinking.
C_Rect dstOf(C_Entity* e)
{
    return e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 64, 32, 32)).getDst(0);
}
}

TEST_F(Balls, ATouchedBallFallsToTheFloorAndIsHeardOnce)
{
    ASSERT_TRUE(load({"@  0",
                      "    ",
                      "    ",
                      "   x"}));
    play(" ");
    EXPECT_EQ(upper(3, 0), EID_BLACKBALL) << "untouched, it rests";
    release(3, 0);
    EXPECT_EQ(upper(3, 2), EID_BLACKBALL);
    EXPECT_EQ(heard("ball.wav"), 1);
    // Two cells at 5 ms each, from (3, 0) to (3, 2), above the wall at (3, 3).
    EXPECT_EQ(g_Game.recorder.delayedMs, 2 * 5);
    play(" ");
    EXPECT_EQ(heard("ball.wav"), 1) << "a ball at rest makes no sound";
}

TEST_F(Balls, TheStepOntoIceWaitsLonger)
{
    // Two characters make a cell, so the ball is at (1, 0), the ice at (1, 2) and the wall at (1,
    // 3).
    ASSERT_TRUE(load({"@ 0 ",
                      "    ",
                      "  i ",
                      "  x "}, true));
    release(1, 0);
    EXPECT_EQ(upper(1, 2), EID_BLACKBALL);
    // 5 ms for the first cell; the ice rule's 30 ms, then 20 + 5 for the step that reached ice.
    EXPECT_EQ(g_Game.recorder.delayedMs, 5 + 30 + 20 + 5);
    EXPECT_EQ(heard("ball.wav"), 1);
}

TEST_F(Balls, TouchingTheBottomBallOfAColumnReleasesTheWholeColumn)
{
    ASSERT_TRUE(load({"@  ",
                      "x0x",
                      "x0x",
                      "x0x",
                      "x x",
                      "x x",
                      "x x",
                      "xxx"}));
    // Arming runs upwards only, from a ball to those resting on it. The top ball is armed here but
    // still has a ball below, so the turn moves nothing.
    upperAt<C_Entity>(1, 1)->touch();
    EXPECT_FALSE(upperAt<C_Entity>(1, 2)->touched()) << "touching the top ball touches nothing below";
    play(" ");
    EXPECT_EQ(upper(1, 1), EID_BLACKBALL) << "the top ball rests on the others";
    // The whole column must move in this one turn, each ball following the one below: 3 goes to 6,
    // 2 to 5 and 1 to 4, on the floor in row 7.
    release(1, 3);
    EXPECT_EQ(upper(1, 6), EID_BLACKBALL) << rows(12, 8);
    EXPECT_EQ(upper(1, 5), EID_BLACKBALL);
    EXPECT_EQ(upper(1, 4), EID_BLACKBALL);
    EXPECT_EQ(upper(1, 3), EID_NONE);
}

TEST_F(Balls, AFallingBallRollsOffAnotherBall)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
    };
    const Case cases[] = {
        {"rolls left first", {"@ 0  ", "     ", "     ", "  0  ", "xxxxx"}, C_Coord(1, 3)},
        {"right when the left is blocked", {"@ 0  ", "     ", " x   ", "  0  ", "xxxxx"}, C_Coord(3, 3)},
        {"right when below the left is blocked", {"@ 0  ", "     ", "     ", " x0  ", "xxxxx"}, C_Coord(3, 3)},
        {"stays when both sides are blocked", {"@ 0  ", "     ", "     ", " x0x ", "xxxxx"}, C_Coord(2, 2)},
        {"a fall of one cell stays on the ball", {"@    ", "  0  ", "     ", "  0  ", "xxxxx"}, C_Coord(2, 2)},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows)) << c.name;
        // The first ball in the list has to be the upper one, since its end position is what each
        // case gives.
        C_Entity* top = board().getEntities(EID_BLACKBALL)[0];
        top->touch();
        play(" ");
        EXPECT_EQ(top->getPos(), c.end) << c.name << "\n" << rows();
        EXPECT_EQ(upper(2, 3), EID_BLACKBALL) << c.name << ": the lower ball stays";
    }
}

TEST_F(Balls, ARollingBallSetsOffTheBallBesideIt)
{
    // The top ball falls two cells onto the lower one and would roll left, where
    // a ball hangs: that ball is touched and falls its one cell first, which
    // leaves the left side blocked, so the top ball rolls right.
    ASSERT_TRUE(load({"@ 0  ", "     ", " 0   ", "  0  ", "xxxxx"}));
    C_Entity* top = upperAt<C_Entity>(2, 0);
    C_Entity* side = upperAt<C_Entity>(1, 2);
    ASSERT_FALSE(side->touched());
    top->touch();
    play(" ");
    EXPECT_EQ(side->getPos(), C_Coord(1, 3)) << rows();
    EXPECT_EQ(top->getPos(), C_Coord(3, 3)) << rows();
    EXPECT_EQ(upper(2, 3), EID_BLACKBALL);
}

TEST_F(Balls, SlantedWallsDeflectOnceOnTheWay)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
    };
    const Case cases[] = {
        {"down onto / goes down-left", {"@  0 ", "   / ", "     ", "xxxxx"}, C_Coord(2, 2)},
        {"down onto \\ goes down-right", {"@ 0  ", "  \\  ", "     ", "xxxxx"}, C_Coord(3, 2)},
        {"no second turn on the same step", {"@  0 ", "  //  ", "     ", "xxxxx"}, C_Coord(3, 0)},
        {"the cell past the wall is taken", {"@  0 ", "  x/ ", "     ", "xxxxx"}, C_Coord(3, 0)},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows)) << c.name;
        C_Entity* ball = board().getEntities(EID_BLACKBALL)[0];
        ball->touch();
        play(" ");
        EXPECT_EQ(ball->getPos(), c.end) << c.name << "\n" << rows();
    }
}

TEST_F(Balls, KillsThePlayerOnlyAfterAFall)
{
    // Resting right on the player: harmless.
    ASSERT_TRUE(load({" 0",
                      " @"}));
    // There is no free cell between ball and player, so even a touched ball stays where it is and
    // does no harm.
    release(1, 0);
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(upper(1, 0), EID_BLACKBALL);

    ASSERT_TRUE(load({" 0",
                      "  ",
                      " @"}));
    // One free cell is enough: the ball drops to (1, 1) and hits the player at (1, 2) while still
    // falling.
    release(1, 0);
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "balldeathdown.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 4);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 70);
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    EXPECT_EQ(heard("ball.wav"), 0);
    EXPECT_EQ(upper(1, 0), EID_BLACKBALL) << "the level was loaded afresh";
}

TEST_F(Balls, TheDeathPictureFollowsTheGravity)
{
    const struct
    {
        C_Coord gravity;
        std::vector<std::string> rows; // the ball two cells from the player, against gravity
        C_Coord ball;
        const char* image;
    } cases[] = {
        {C_Coord(0, 1), {" 0", "", " @"}, C_Coord(1, 0), "balldeathdown.png"},
        {C_Coord(0, -1), {"", " @", "", " 0"}, C_Coord(1, 3), "balldeathup.png"},
        {C_Coord(1, 0), {"", "0 @"}, C_Coord(0, 1), "balldeathright.png"},
        {C_Coord(-1, 0), {"", " @ 0"}, C_Coord(3, 1), "balldeathleft.png"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load(c.rows));
        // Set after loading and before the touch, so the ball falls towards the player along the
        // line of the case. The last case, for example, pulls left from (3, 1) to the player at
        // (1, 1).
        board().setGravity(c.gravity);
        release(c.ball.x, c.ball.y);
        ASSERT_EQ(deaths().size(), 1u) << c.image;
        EXPECT_EQ(deaths()[0], c.image);
        g_Game.recorder.clear();
    }
}

TEST_F(Balls, AWinterBallFreezesThePlayer)
{
    ASSERT_TRUE(load({" 0",
                      "  ",
                      " @"}));
    // The tileset decides both the picture and the pace: 100 ms a step here, against 70 for an
    // ordinary ball death.
    g_Game.requestTileset("winter");
    release(1, 0);
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "colddeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 100);
}

TEST_F(Balls, WaterStopsABallUntilABridgeCoversIt)
{
    ASSERT_TRUE(load({"@ 0 ",
                      "    ",
                      "  w ",
                      "    ",
                      "  x "}, true));
    // The wall is down at (1, 4), so the stop at (1, 2) is due to the water alone. The second turn
    // shows that the ball does not sink or move on later.
    release(1, 0);
    EXPECT_EQ(upper(1, 2), EID_BLACKBALL) << "stops on the first water cell";
    play(" ");
    EXPECT_EQ(upper(1, 2), EID_BLACKBALL) << "and floats there";

    ASSERT_TRUE(load({"@ 0 ",
                      "    ",
                      "  D ",
                      "    ",
                      "  x "}, true));
    // The fall ends on the bridge's water, and the ball falls on at its next
    // update, in the next pass of the same turn.
    release(1, 0);
    EXPECT_EQ(upper(1, 3), EID_BLACKBALL);
    // The halt on the bridge ends one fall and the drop to (1, 3) is another, so the sound is
    // heard twice, although it is a single turn.
    EXPECT_EQ(heard("ball.wav"), 2);
}

TEST_F(Balls, HolesAndBrokenFloorsSwallowBalls)
{
    // The player breaks the crumbling floor at (1, 2) by walking over it; the
    // ball above then falls into it or into the hole.
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        const char* moves;
        const char* animation;
        int swallower; // the piece left in the ball's grave, on its layer
    };
    const Case cases[] = {
        {"hole", {" 0 ", "   ", "@o "}, "", "animations/ballhole.png", EID_HOLE},
        {"broken floor", {" 0 ", "   ", "@f ", "xxx"}, "RR", "animations/fallfloorball.png", EID_FALLFLOOR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(c.rows));
        // "RR" takes the player from (0, 2) over the floor to (2, 2). The floor breaks by being
        // walked over, and the player must be off it before the ball comes down.
        play(c.moves);
        if (c.swallower == EID_FALLFLOOR)
        {
            ASSERT_TRUE(groundAt<C_FallFloor>(1, 2)->isDestroyed());
        }
        // Drops what the player's walk left in the record, so the counts below belong to the ball
        // alone.
        g_Game.recorder.clear();
        release(1, 0);
        EXPECT_TRUE(board().getEntities(EID_BLACKBALL).empty());
        EXPECT_EQ(upper(1, 1), EID_NONE);
        // The hole is looked up on the upper layer and the broken floor on the ground layer, so
        // the layer to read depends on the case.
        EXPECT_EQ(c.swallower == EID_HOLE ? upper(1, 2) : ground(1, 2), c.swallower) << "it stays";
        EXPECT_EQ(heard("hole.wav"), 1);
        EXPECT_EQ(heard("ball.wav"), 0);
        ASSERT_EQ(g_Game.recorder.animations.size(), 1u);
        const auto& a = g_Game.recorder.animations[0];
        EXPECT_EQ(a.image, c.animation);
        EXPECT_EQ(a.steps, 4);
        EXPECT_EQ(a.ms, 75);
        EXPECT_FALSE(a.reverse) << "played forwards";
    }
}

TEST_F(Balls, AnIntactCrumblingFloorIsFallenThrough)
{
    ASSERT_TRUE(load({" 0 ",
                      " f ",
                      "   ",
                      "@xx"}));
    // The floor at (1, 1) has not been walked on, so the ball passes it and lands at (1, 2), on
    // the wall in row 3. Contrast the broken floor, which swallows it.
    release(1, 0);
    EXPECT_EQ(upper(1, 2), EID_BLACKBALL) << rows(3, 4);
    EXPECT_EQ(heard("hole.wav"), 0);
    EXPECT_EQ(heard("ball.wav"), 1);
}

TEST_F(Balls, PushingABallDownhillTouchesIt)
{
    ASSERT_TRUE(load({"@0 ",
                      "   ",
                      "  x"}));
    // The push itself arms the ball: it goes to (2, 0) and, with nobody touching it otherwise,
    // falls to (2, 1) in the same turn.
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(upper(2, 1), EID_BLACKBALL) << "pushed one cell on, then fell";
    EXPECT_EQ(heard("ballmoved.wav"), 1);
}

TEST_F(Balls, OnABeltOnlyTheBeltsWayIsOpen)
{
    C_Board b;
    fillBoard(b, {"]0  "}, true);
    C_Entity* ball = b.getEntityPtr(0, 0);
    ASSERT_NE(ball, nullptr);
    // Both the fall downwards and the way back are refused, although the cell below is empty: on a
    // belt its direction counts for more than gravity.
    EXPECT_TRUE(ball->canMove(1, 0));
    EXPECT_FALSE(ball->canMove(0, 1));
    EXPECT_FALSE(ball->canMove(-1, 0));
}

TEST_F(Balls, InitTouchesBallsThatCannotStayPut)
{
    C_Board b;
    // Over a "\" whose side cell is taken, over a horizontal door, over a vertical one.
    fillBoard(b, {"0   0 0 ",
                  "\\ x e E "}, true);
    EXPECT_TRUE(b.getEntityPtr(0, 0)->touched()) << "the wall would turn it into a taken cell";
    EXPECT_TRUE(b.getEntityPtr(2, 0)->touched()) << "a door across the fall";
    EXPECT_FALSE(b.getEntityPtr(3, 0)->touched()) << "a door along the fall";
}

TEST_F(Balls, ABallLeansTowardsItsFall)
{
    ASSERT_TRUE(load({"0   0 ",
                      "    @ ",
                      "W0    "}, true));
    EXPECT_EQ(dstOf(board().getEntityPtr(0, 0)).y, 64) << "untouched, nothing below";
    EXPECT_EQ(dstOf(board().getEntityPtr(2, 0)).y, 66) << "the player below";
    // Shrunk by four pixels on every side: 64 + 4 = 68 for the corner and 32 - 8 = 24 for the
    // size.
    EXPECT_EQ(dstOf(board().getEntityPtr(0, 2)), C_Rect(68, 68, 24, 24)) << "in a whirlpool";
    board().getEntityPtr(0, 0)->touch();
    EXPECT_EQ(dstOf(board().getEntityPtr(0, 0)).y, 66) << "touched";
}

TEST_F(Balls, BalloonsRiseWhateverTheGravity)
{
    ASSERT_TRUE(load({"  x",
                      "   ",
                      "   ",
                      "@ b"}));
    // Gravity pulls left here, where (1, 3) is free, so a balloon that followed or opposed it
    // would leave column 2. Rising to (2, 1), below the wall, shows that up is fixed.
    board().setGravity(C_Coord(-1, 0));
    release(2, 3);
    EXPECT_EQ(upper(2, 1), EID_BALLOON) << rows();
}

TEST_F(Balls, APushedBalloonIsHeardAndRises)
{
    ASSERT_TRUE(load({"  x ",
                      "    ",
                      "@b  "}));
    // The push brings the balloon to (2, 2) and arms it, and it rises to (2, 1) under the wall in
    // the same turn. The player follows into the cell it left.
    play("R");
    EXPECT_EQ(heard("balloonmoved.wav"), 1);
    EXPECT_EQ(upper(2, 1), EID_BALLOON) << rows();
    EXPECT_EQ(playerPos(), C_Coord(1, 2));
}

TEST_F(Balls, TheBalloonIsNotPushedUpOrDown)
{
    ASSERT_TRUE(load({"@",
                      "b"}));
    // There is room below the balloon, so the refusal comes from the direction of the push and not
    // from an obstacle.
    play("D");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(upper(0, 1), EID_BALLOON);
}

TEST_F(Balls, SlantedWallsTurnARisingBalloonOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
    };
    const Case cases[] = {
        {"into / goes up-right", {"xxxxx", "     ", "  /  ", "  b @"}, C_Coord(3, 1)},
        {"into \\ goes up-left", {"xxxxx", "     ", "  \\  ", "  b @"}, C_Coord(1, 1)},
        // Under a "/" roof with a "\" to its right the two turns would hand the
        // step back and forth: the step ends refused.
        {"a roof of / and \\", {"xxxxx", "     ", "  /\\ ", "  b @"}, C_Coord(2, 3)},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows)) << c.name;
        C_Entity* balloon = board().getEntities(EID_BALLOON)[0];
        balloon->touch();
        play(" ");
        EXPECT_EQ(balloon->getPos(), c.end) << c.name << "\n" << rows();
        // Pushed and turned steps both go sideways, but just the push may be heard, so the sound
        // cannot hang on the direction alone.
        EXPECT_EQ(heard("balloonmoved.wav"), 0) << c.name << ": a turned step is no push";
    }
}

TEST_F(Balls, BalloonsUnderBlockersAreTouchedAtTheStart)
{
    C_Board b;
    // Above the six balloons are a ball, an arrow, a push block, another balloon, a horizontal
    // door and a vertical one. The vertical door lets a balloon rise, so the last one starts
    // untouched, as does the one under an empty cell below.
    fillBoard(b, {"0 > p b e E ",
                  "b b b b b b "}, true);
    for (int x = 0; x < 5; ++x)
        EXPECT_TRUE(b.getEntityPtr(x, 1)->touched()) << x;
    EXPECT_FALSE(b.getEntityPtr(5, 1)->touched()) << "a vertical door";
    fillBoard(b, {"  ",
                  "b "}, true);
    EXPECT_FALSE(b.getEntityPtr(0, 1)->touched());
}

TEST_F(Balls, ABalloonLiftsAndCyclesItsFrames)
{
    ASSERT_TRUE(load({"@ ",
                      "b "}));
    C_Entity* balloon = board().getEntityPtr(0, 1);
    C_Animation* counter = C_Balloon::getAnimationS();
    EXPECT_EQ(balloon->getAnimation(), counter);
    // Read before drawing, because getDrawList() shows the current frame and then moves the
    // counter on. From frame 3, for instance, it draws at 96 and leaves the counter at 0.
    const int frame = counter->getSteps();
    C_DrawList l = balloon->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 64, 32, 32));
    EXPECT_EQ(l.getSrc(0).x, frame * 32);
    EXPECT_EQ(l.getDst(0).y, 62) << "the player above";
    EXPECT_EQ(counter->getSteps(), (frame + 1) % 4);
}

TEST_F(Balls, ABalloonLiftsOnlyUnderThePlayerOrWhereThePlayerWasOrWhenTouched)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        bool touch;
        bool playerLeftAbove; // the player's previous cell is the one above
        bool lifted;
    } cases[] = {
        {"the player above", {"", " @", " b"}, false, false, true},
        {"the player just left the cell above", {"", " x@", " b"}, false, true, true},
        {"touched", {"", "", " b", "     @"}, true, false, true},
        {"a wall above", {"", " x @", " b"}, false, false, false},
        {"nothing above", {"", "    @", " b"}, false, false, false},
    };
    for (const auto& c : cases)
    {
        C_Board b;
        fillBoard(b, c.rows);
        C_Entity* balloon = b.getEntityPtr(1, 2);
        ASSERT_NE(balloon, nullptr) << c.name;
        if (c.touch)
            balloon->touch();
        // When the case does not ask for it, the previous cell is set to the player's own, so a
        // leftover value cannot lift the balloon by accident.
        b.getPlayerPtr()->setPrevPos(c.playerLeftAbove ? C_Coord(1, 1) : b.getPlayerPtr()->getPos());
        // Filling the board can arm a balloon under a blocker. That would lift it too and hide
        // what the case is about, so the flag has to match first.
        ASSERT_EQ(balloon->touched(), c.touch) << c.name;
        const C_DrawList l = balloon->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 64, 32, 32));
        EXPECT_EQ(l.getDst(0).y, c.lifted ? 62 : 64) << c.name;
    }
}

TEST_F(Balls, TheTouchedFlagIsSaved)
{
    C_Board from, to;
    fillBoard(from, {"0 b"});
    // Just one of the two is touched, so a copy that set or dropped the flag for all pieces would
    // fail one of the checks.
    from.getEntityPtr(0, 0)->touch();
    ASSERT_TRUE(roundTrip(from, to));
    EXPECT_TRUE(to.getEntityPtr(0, 0)->touched());
    EXPECT_FALSE(to.getEntityPtr(2, 0)->touched());
    EXPECT_EQ(to.getEntityType(2, 0), EID_BALLOON);
}

TEST_F(Balls, ABallDrawnIntoAWhirlpoolHarmsNothingBeyondIt)
{
    ASSERT_TRUE(load({"  0 ",
                      "  W ",
                      "  @ "}, true));
    // The ball drops from (1, 0) into the whirlpool at (1, 1), right above the player at (1, 2).
    // Being caught ends the fall, so the next cell is not struck.
    release(1, 0);
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(upper(1, 1), EID_BLACKBALL) << "caught in the whirlpool";
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    play(" ");
    EXPECT_EQ(upper(1, 1), EID_BLACKBALL) << "and held there";
}

TEST_F(Balls, ABallSlidingOverIceOntoThePlayerKillsItAndTheTurnEnds)
{
    // The kill comes from inside the ice rule's slide; the reloaded level is
    // then left alone by the ball, the rest of the turn and the goal step.
    ASSERT_TRUE(load({"  0   C ",
                      "  i   * ",
                      "  @     "}, true));
    // The ball enters the ice at (1, 1) and slides on into the player at (1, 2). By the time that
    // step returns, the level it began in has been replaced, so the ball must do nothing more.
    release(1, 0);
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "balldeathdown.png");
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    EXPECT_EQ(heard("ball.wav"), 0);
    EXPECT_EQ(heard("pushbutton0.wav"), 0);
    EXPECT_EQ(upper(1, 0), EID_BLACKBALL) << "the level was loaded afresh";
    // The reloaded ball is untouched, which shows that the flag set by release() went with the old
    // level.
    EXPECT_FALSE(upperAt<C_Entity>(1, 0)->touched());
}

TEST_F(Balls, TheSecondBallOfAFallKillsAndTheFirstIsNotTouchedAgain)
{
    // A ball lands on a ball that falls onto the player: the death happens in
    // the lower ball's update, called from the upper ball's hook.
    ASSERT_TRUE(load({"  0 ",
                      "    ",
                      "    ",
                      "  0 ",
                      "    ",
                      "  @ "}));
    // The upper ball falls to (2, 2) and sets off the one at (2, 3), which drops to (2, 4) and
    // hits the player at (2, 5). Control then returns to the upper ball's update with the level
    // already reloaded.
    upperAt<C_Entity>(2, 0)->touch();
    play(" ");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    // Both balls are back at their starting cells, so neither unfinished update moved anything in
    // the new level.
    EXPECT_EQ(upper(2, 0), EID_BLACKBALL);
    EXPECT_EQ(upper(2, 3), EID_BLACKBALL);
}
