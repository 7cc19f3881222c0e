/*
 * Checks how arrows, arrow passages and a fireball behave on small boards spelled out as rows of
 * characters. Some tests fill a bare C_Board and drive one arrow directly through fire(); others
 * load a level into the game and pass turns with play(), so that the player and the order of
 * updates take part as well. Either way an arrow must be armed, by touch() or by its surroundings,
 * before an update sends it off. Sounds, deaths and delays collect in g_Game.recorder, which is
 * cleared where earlier flights would spoil a count.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Arrows : public PieceTest
{
protected:
    void TearDown() override
    {
        // g_Game is shared by the tests, and one of them asks it for a winter tileset, which
        // changes the death picture. Replacing the request here keeps it from reaching the next
        // test.
        g_Game.requestTileset("");
        PieceTest::TearDown();
    }
    // Fires the arrow at (x, y) of a board of its own and returns where it ended.
    static C_Coord fire(C_Board& b, int x, int y)
    {
        C_Entity* arrow = b.getEntityPtr(x, y);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing piece is
        // reported here and then answered with (-1, -1), a cell that no test expects.
        EXPECT_NE(arrow, nullptr);
        if (arrow == nullptr)
            return C_Coord(-1, -1);
        // touch() only arms the arrow. The whole flight, with its turns and its end, takes place
        // inside the single update() below.
        arrow->touch();
        arrow->update();
        return arrow->getPos();
    }
};

// Draws the piece for a cell whose corner lies at (64, 64), so a destination of 66 or 62 shows a
// lean of two pixels.
C_DrawList drawn(C_Entity* e)
{
    return e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 64, 32, 32));
}
}

TEST_F(Arrows, TouchingTheFrontArrowArmsTheRowBehindItUpToAnotherFacing)
{
    C_Board b;
    // Row 1 holds ">" at 1, "^" at 2 and ">" at 3, 4 and 5. Arming runs backwards from 5 through 4
    // and 3 and ends at the "^".
    fillBoard(b, {"", " >^>>>"});
    EXPECT_TRUE(b.getEntityPtr(1, 1)->touched()) << "held back by the arrow in front at the start";
    EXPECT_FALSE(b.getEntityPtr(5, 1)->touched());
    b.getEntityPtr(5, 1)->touch();
    EXPECT_TRUE(b.getEntityPtr(4, 1)->touched());
    EXPECT_TRUE(b.getEntityPtr(3, 1)->touched());
    EXPECT_FALSE(b.getEntityPtr(2, 1)->touched()) << "another facing breaks the chain";

    // Touching the back of a row arms only that one.
    fillBoard(b, {"", " >>"});
    b.getEntityPtr(1, 1)->touch();
    EXPECT_FALSE(b.getEntityPtr(2, 1)->touched());
}

TEST_F(Arrows, AnArrowFliesWhenThePlayerStepsAwayFromItAndThudsAtTheEnd)
{
    ASSERT_TRUE(load({"",
                      " >",
                      " @",
                      ""}));
    // The player starts below the arrow, beside its line of flight, and steps from (1, 2) to (1,
    // 3). The board is wider than the text, so with nothing in row 1 the arrow runs on to column
    // 31.
    play("D");
    EXPECT_EQ(upper(31, 1), EID_ARROW) << rows();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"arrowshoot.wav", "arrowend.wav"}));
    // The arrow is still armed at the edge and is updated again in this turn. The count staying at
    // 1 shows that the thud belongs to the end of a flight, not to each blocked update.
    play(" ");
    EXPECT_EQ(heard("arrowend.wav"), 1) << "an armed arrow that cannot move is silent";
}

TEST_F(Arrows, TheShotIsHeardOnceOnTheFirstCellHoweverFarTheArrowFlies)
{
    // A wall stops the arrow after one, two or five cells.
    for (int cells : {1, 2, 5})
    {
        C_Board b;
        // With cells = 2 the row reads " >  x": the wall is at column 4 and the arrow ends at 1 +
        // 2 = 3.
        std::string row = " >" + std::string(cells, ' ') + "x";
        fillBoard(b, {"@", row});
        g_Game.recorder.clear();
        EXPECT_EQ(fire(b, 1, 1), C_Coord(1 + cells, 1)) << cells;
        EXPECT_EQ(sounds(), (std::vector<std::string>{"arrowshoot.wav", "arrowend.wav"})) << cells << " cells";
    }
    // No cell to fly: no shot and no thud.
    C_Board b;
    fillBoard(b, {"@", " >x"});
    g_Game.recorder.clear();
    EXPECT_EQ(fire(b, 1, 1), C_Coord(1, 1));
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Arrows, AnArrowRightNextToThePlayerDoesNotFire)
{
    ASSERT_TRUE(load({"",
                      "  @<",
                      ""}));
    // The player at (2, 1) is the very next cell on the arrow's way. The wait arms the arrow, but
    // without a free cell between them there is neither a shot nor a death.
    play(" ");
    EXPECT_TRUE(upperAt<C_Entity>(3, 1)->touched());
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(heard("arrowshoot.wav"), 0);
}

TEST_F(Arrows, AFlyingArrowKillsThePlayerWithAPictureByItsDirection)
{
    const struct
    {
        C_Coord at;
        char ch;
        const char* image;
    } cases[] = {{C_Coord(2, 5), '>', "arrowdeathright.png"},
                 {C_Coord(8, 5), '<', "arrowdeathleft.png"},
                 {C_Coord(5, 2), 'v', "arrowdeathdown.png"},
                 {C_Coord(5, 8), '^', "arrowdeathup.png"}};
    for (const auto& c : cases)
    {
        std::vector<std::string> rows(10, std::string(10, ' '));
        rows[5][5] = '@';
        // The arrow stands three cells from the player at (5, 5), with two free cells between
        // them, so it is in flight when it hits.
        rows[c.at.y][c.at.x] = c.ch;
        ASSERT_TRUE(load(rows));
        upperAt<C_Entity>(c.at.x, c.at.y)->touch();
        play(" ");
        // One death in each pass, with no clear() in the loop, relies on load() starting from an
        // empty record.
        ASSERT_EQ(g_Game.recorder.deaths.size(), 1u) << c.ch;
        EXPECT_EQ(g_Game.recorder.deaths[0].image, c.image);
        EXPECT_EQ(g_Game.recorder.deaths[0].steps, 4);
        EXPECT_EQ(g_Game.recorder.deaths[0].ms, 70);
        EXPECT_EQ(heard("arrowend.wav"), 0);
    }
    // The same kill under the winter tileset: the cold picture replaces arrowdeathleft.png.
    ASSERT_TRUE(load({"@  <"}));
    g_Game.requestTileset("_winter");
    upperAt<C_Entity>(3, 0)->touch();
    play(" ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"colddeath.png"});
}

TEST_F(Arrows, PassagesLetArrowsThroughAlongTheirAxis)
{
    const struct
    {
        char passage, arrow;
        bool crosses;
    } cases[] = {{'-', '>', true},  {'|', '>', false}, {'+', '>', true}, {'-', '<', true},
                 {'|', 'v', true},  {'-', 'v', false}, {'+', '^', true}, {'|', '^', true}};
    for (const auto& c : cases)
    {
        const bool across = c.arrow == '>' || c.arrow == '<';
        const int sign = (c.arrow == '>' || c.arrow == 'v') ? 1 : -1;
        // The arrow starts at 4 along its line, the passage is two cells on, a
        // block five cells on.
        std::vector<std::string> rows(12, std::string(12, ' '));
        auto put = [&](int along, char ch) {
            if (across)
                rows[6][along] = ch;
            else
                rows[along][6] = ch;
        };
        // Right and down start at 1, with the passage at 3 and the block at 6; left and up mirror
        // this with 10, 8 and 5. The full course fits the 12 cells either way.
        const int start = sign > 0 ? 1 : 10;
        put(start, c.arrow);
        put(start + 2 * sign, c.passage);
        put(start + 5 * sign, 'x');
        g_Game.recorder.clear();
        C_Board b;
        fillBoard(b, rows);
        C_Coord end = fire(b, across ? start : 6, across ? 6 : start);
        const int reached = across ? end.x : end.y;
        // An arrow that crosses ends just before the block, at 1 + 4 = 5 or 10 - 4 = 6. One that
        // is refused ends just before the passage, at 2 or 9. Both have flown at least one cell,
        // so both thud once.
        EXPECT_EQ(reached, start + (c.crosses ? 4 : 1) * sign) << c.passage << c.arrow;
        EXPECT_EQ(heard("arrowend.wav"), 1) << c.passage << c.arrow;
    }
}

TEST_F(Arrows, NothingButArrowsEntersAPassage)
{
    ASSERT_TRUE(load({"@+"}));
    // "+" is open to arrows along both axes, so the refusal here is due to the player being no
    // arrow, not to the direction.
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Arrows, HolesSwallowArrowsAndWhirlpoolsStopThem)
{
    C_Board b;
    fillBoard(b, {" >  o  x"});
    // The returned cell is ignored, because the arrow is gone from the board after reaching the
    // hole at (4, 0). Its end is heard as hole.wav in place of arrowend.wav.
    fire(b, 1, 0);
    EXPECT_TRUE(b.getEntities(EID_ARROW).empty());
    EXPECT_EQ(b.getEntityType(3, 0), EID_NONE);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"arrowshoot.wav", "hole.wav"}));

    g_Game.recorder.clear();
    fillBoard(b, {" >  W  x"});
    // The whirlpool is at (4, 0): the arrow stops in front of it and does not enter.
    EXPECT_EQ(fire(b, 1, 0), C_Coord(3, 0));
    EXPECT_EQ(heard("arrowend.wav"), 1);
}

TEST_F(Arrows, AnArrowFliesOverIceWaterAndFloorsWithoutSlidingOrWeighing)
{
    C_Board b;
    // With two characters to a cell, the arrow is at 1, ice at 3, water at 4, the crumbling floor
    // at 5 and the wall at 7. Five steps take the arrow to 6, and just one of them has ice ahead.
    fillBoard(b, {"  >   i w f    x"}, true);
    EXPECT_EQ(fire(b, 1, 0), C_Coord(6, 0));
    EXPECT_EQ(heard("floorweight.wav"), 0);
    EXPECT_EQ(heard("ice.wav"), 0);
    // 5 ms a cell, 20 more for each step that has ice ahead.
    EXPECT_EQ(g_Game.recorder.delayedMs, 5 * 5 + 20);
}

TEST_F(Arrows, AnArrowPopsABalloonAndFliesOnThroughItsCell)
{
    C_Board b;
    fillBoard(b, {"", " > b  x", "xxxxxxxx"});
    // The balloon at (3, 1) costs the arrow nothing: it goes on to 5, just before the wall at 6.
    EXPECT_EQ(fire(b, 1, 1), C_Coord(5, 1));
    EXPECT_TRUE(b.getEntities(EID_BALLOON).empty());
    EXPECT_EQ(heard("balloonpop.wav"), 1);
    EXPECT_TRUE(animated("animations/balloonpop.png"));
}

TEST_F(Arrows, ASlantedWallTurnsTheArrow)
{
    C_Board b;
    fillBoard(b, {"", "  x  ", " >  \\", "", "", "    x"});
    // Flying right into the "\" at (4, 2) turns the arrow down, and the block at (4, 5) stops it
    // at (4, 4). The new facing stays with the arrow after the flight.
    EXPECT_EQ(fire(b, 1, 2), C_Coord(4, 4));
    EXPECT_EQ(static_cast<C_Arrow*>(b.getEntityPtr(4, 4))->getDirection(), C_Coord(0, 1));
}

TEST_F(Arrows, ABallInTheWayIsSetOffAndTheArrowFollows)
{
    // Gravity pulls the ball along the arrow's line: it rolls away first.
    C_Board b;
    fillBoard(b, {"", " v", "", " 0", "", "", " x"});
    // The ball rolls from (1, 3) to (1, 5), above the block at (1, 6), within the arrow's own
    // update. The arrow then takes the cell behind it.
    EXPECT_EQ(fire(b, 1, 1), C_Coord(1, 4));
    EXPECT_EQ(b.getEntityType(1, 5), EID_BLACKBALL);
}

TEST_F(Arrows, AnArrowHeldBackByABallStartsArmedAndFiresOnceTheBallHasGone)
{
    ASSERT_TRUE(load({"",
                      " >0     x",
                      "",
                      "  x",
                      "",
                      "@"}));
    EXPECT_TRUE(upperAt<C_Entity>(1, 1)->touched());
    EXPECT_FALSE(upperAt<C_Entity>(2, 1)->touched()) << "the ball rests";
    play(" ");
    EXPECT_EQ(upper(1, 1), EID_ARROW) << "the ball still holds it";
    upperAt<C_Entity>(2, 1)->touch();
    // Both moves fit in this one turn: the ball drops to (2, 2), above the wall at (2, 3), and the
    // arrow, armed since loading, flies to 7, before the wall at 8.
    play(" ");
    EXPECT_EQ(upper(2, 2), EID_BLACKBALL) << rows();
    EXPECT_EQ(upper(7, 1), EID_ARROW) << rows();
}

TEST_F(Arrows, ArrowsBlockedAtTheStartByALockedDoorAcrossTheirWayStartArmed)
{
    C_Board b;
    // "e" lets pieces through sideways and "E" up and down. Each is tried with a ">" and a "^", so
    // a door arms just the arrow whose way it bars.
    fillBoard(b, {"", " >e  >E", " e   E", " ^   ^", "", " >p  >"});
    EXPECT_FALSE(b.getEntityPtr(1, 1)->touched()) << "a horizontal door along its way";
    EXPECT_TRUE(b.getEntityPtr(5, 1)->touched());
    EXPECT_TRUE(b.getEntityPtr(1, 3)->touched());
    EXPECT_FALSE(b.getEntityPtr(5, 3)->touched());
    EXPECT_TRUE(b.getEntityPtr(1, 5)->touched()) << "held by the push block";
    EXPECT_FALSE(b.getEntityPtr(5, 5)->touched());
}

TEST_F(Arrows, AnArrowPushedSidewaysArmsItselfAndFiresInTheSameTurn)
{
    ASSERT_TRUE(load({"",
                      " >",
                      " @"}));
    // The push moves the arrow from (1, 1) up to (1, 0), across its facing. From there it flies
    // right along the empty row 0.
    play("U");
    EXPECT_EQ(heard("arrowmoved.wav"), 1);
    EXPECT_EQ(upper(31, 0), EID_ARROW) << rows();
    EXPECT_EQ(heard("arrowshoot.wav"), 1);
}

TEST_F(Arrows, AGravityShiftIsFlippedOnlyByAnArrowWithARunUp)
{
    C_Board b;
    fillBoard(b, {"", " >  g", "   >g"});
    // This arrow is at (3, 2) with the shift right beside it at (4, 2), so it cannot fly a cell
    // first and the gravity stays as it was.
    fire(b, 3, 2);
    EXPECT_EQ(b.getGravity(), C_Coord(0, 1)) << "no run-up";
    EXPECT_EQ(heard("gravityshift.wav"), 0);

    // Fetched before the shot, because the arrow leaves (1, 1) and the check for disarming needs
    // the same piece afterwards.
    C_Entity* arrow = b.getEntityPtr(1, 1);
    EXPECT_EQ(fire(b, 1, 1), C_Coord(3, 1));
    EXPECT_EQ(b.getGravity(), C_Coord(0, -1));
    EXPECT_EQ(heard("gravityshift.wav"), 1);
    EXPECT_FALSE(arrow->touched()) << "disarmed";
}

TEST_F(Arrows, AFlyingArrowPullsALeverAndSwitchesAGeneratorOnlyWithFencesNearby)
{
    C_Board b;
    fillBoard(b, {"", " >  l", "", " >  G"});
    // A new lever shows either side; a pull turns it to the other.
    const bool sideBefore = static_cast<C_Lever*>(b.getEntityPtr(4, 1))->getState();
    fire(b, 1, 1);
    EXPECT_TRUE(b.getEntityPtr(4, 1)->getMovedThisTurn()) << "pulled this turn";
    EXPECT_NE(static_cast<C_Lever*>(b.getEntityPtr(4, 1))->getState(), sideBefore);
    C_Entity* arrow = b.getEntityPtr(1, 3);
    // No fences are near the generator at (4, 3), so no electricity is heard, yet the hit still
    // disarms the arrow.
    fire(b, 1, 3);
    EXPECT_EQ(heard("electricity.wav"), 0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->touched()) << "disarmed by the generator";
}

TEST_F(Arrows, ArrowsAreDrawnByDirectionAndLeanWhenArmed)
{
    C_Board b;
    fillBoard(b, {"< > ^ v", "", "@", "^"});
    const struct
    {
        int x;
        // The sheet is two by two: "<" and ">" in the upper row, "^" and "v" in the lower.
        int sx, sy;
    } cases[] = {{0, 0, 0}, {2, 32, 0}, {4, 0, 32}, {6, 32, 32}};
    for (const auto& c : cases)
    {
        C_DrawList d = drawn(b.getEntityPtr(c.x, 0));
        EXPECT_EQ(d.getPath(0), "tiles/arrows.png");
        EXPECT_EQ(d.getSrc(0).x, c.sx);
        EXPECT_EQ(d.getSrc(0).y, c.sy);
        EXPECT_EQ(d.getDst(0).x, 64);
    }
    C_Entity* right = b.getEntityPtr(2, 0);
    right->touch();
    EXPECT_EQ(drawn(right).getDst(0).x, 66) << "armed: two pixels forward";
    // This arrow was not touched. The player at (0, 2), in the cell it points to, is enough to
    // make it lean up, from 64 to 62.
    EXPECT_EQ(drawn(b.getEntityPtr(0, 3)).getDst(0).y, 62) << "the player is in front";
}

TEST_F(Arrows, AnArrowInAWallIsDrawnFromTheSlopeSheet)
{
    C_Board b;
    fillBoard(b, {"\\/"});
    for (int x = 0; x < 2; x++)
    {
        // The arrow is added by hand to a cell that already holds a slanted wall, which is what
        // selects the other sheet. The column there follows the facing, 3 for "v", and the row
        // follows the wall.
        C_Arrow* a = new C_Arrow(x, 0, 'v', &b);
        b.addEntity(a);
        b.setEntityPtr(a, x, 0);
        C_DrawList d = drawn(a);
        EXPECT_EQ(d.getPath(0), "tiles/slantedarrows.png");
        EXPECT_EQ(d.getSrc(0).x, 3 * 32);
        EXPECT_EQ(d.getSrc(0).y, x == 0 ? 32 : 0);
    }
}

TEST_F(Arrows, PassagesSwapTheirAxisAndAreDrawnByIt)
{
    C_Board b;
    fillBoard(b, {"-|+"});
    const struct
    {
        int x;
        C_Coord after;
        int columnBefore;
    } cases[] = {{0, C_Coord(0, 1), 1}, {1, C_Coord(1, 0), 0}, {2, C_Coord(1, 1), 2}};
    for (const auto& c : cases)
    {
        C_ArrowPassage* p = static_cast<C_ArrowPassage*>(b.getEntityPtrG(c.x, 0));
        EXPECT_EQ(drawn(p).getSrc(0).x, 32 * c.columnBefore);
        // The column is read before this call, so it belongs to the axis the letter gave. "-" and
        // "|" swap their axes, while "+" has (1, 1) afterwards.
        p->toggle(nullptr);
        EXPECT_EQ(p->getDirection(), c.after);
    }
}

TEST_F(Arrows, SavedArrowsKeepTheirFacingAndTheirArmingAndPassagesTheirAxis)
{
    ASSERT_TRUE(load({"@", " > |"}));
    upperAt<C_Entity>(1, 1)->touch();
    // Turned away from what "|" stands for, so that the copy can only pass with the current axis
    // saved, not one rebuilt from the letter.
    groundAt<C_ArrowPassage>(3, 1)->toggle(nullptr);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Entity* a = copy.getEntityPtr(1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getId(), EID_ARROW);
    EXPECT_TRUE(a->touched());
    EXPECT_EQ(static_cast<C_Arrow*>(a)->getDirection(), C_Coord(1, 0));
    C_Entity* p = copy.getEntityPtrG(3, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->getId(), EID_ARROWPASSAGE);
    EXPECT_EQ(static_cast<C_ArrowPassage*>(p)->getDirection(), C_Coord(1, 0));
}

TEST_F(Arrows, ARingOfSlantedWallsEndsTheFlightWhereItWouldRepeat)
{
    // "/" at (1, 1) and (4, 4), "\" at (4, 1) and (1, 4): a closed loop.
    const std::vector<std::string> ring = {"", " /> \\", "", "", " \\  /"};
    C_Board b;
    fillBoard(b, ring);
    // The way is right to (4, 1), down to (4, 4), left to (1, 4), up to (1, 1) and back to (2, 1).
    // Nothing blocks it, so update() must notice the repeat or it would not return.
    EXPECT_EQ(fire(b, 2, 1), C_Coord(2, 1)) << "once round, back where it started";
    EXPECT_EQ(heard("arrowend.wav"), 1);

    // A fireball in the same ring stops the same way and leaves no trace.
    fillBoard(b, ring);
    // The fireball takes over the arrow's cell and heading, so it meets the same four walls in the
    // same order.
    b.deleteEntity(b.getEntityPtr(2, 1), false);
    C_Fireball* f = new C_Fireball(2, 1, &b, C_Coord(1, 0));
    b.setEntityPtr(f, 2, 1);
    f->update();
    b.retire(f);
    for (int x = 0; x < 6; x++)
        for (int y = 0; y < 6; y++)
            EXPECT_NE(b.getEntityType(x, y), EID_FIREBALL);
}

TEST_F(Arrows, OnABeltOrAFastForwardTileAnArrowGoesOnlyTheTilesWay)
{
    C_Board b;
    fillBoard(b, {"", "  ]^  ", "", "  }>      x"}, true);
    EXPECT_EQ(fire(b, 1, 1), C_Coord(1, 1)) << "the belt runs right, the arrow points up";
    EXPECT_EQ(heard("arrowshoot.wav"), 0);
    // The test asks just that the arrow leaves its cell, not how far it gets.
    EXPECT_NE(fire(b, 1, 3), C_Coord(1, 3)) << "along the tile it may go";
}
