/*
 * Checks the spider, which walks on its own and turns clockwise when blocked, and the spike
 * monster, which charges once the player is in its row or column. Levels are played a turn at a
 * time, and the outcome is read from the cells, the recorded sounds and deaths, and the summed
 * delay of a charge. Kills that must leave the board readable are made on a separate board by
 * calling move. Both kinds are also drawn, saved and loaded, and run on a board without a player.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Spiders : public PieceTest
{
protected:
    // The tileset is a setting of the global g_Game, so it is reset after every test, also one
    // that stopped at a failed assertion; otherwise the halloween tileset would carry over to
    // later tests.
    void TearDown() override
    {
        g_Game.requestTileset("");
        PieceTest::TearDown();
    }
    int spiderSounds() const
    {
        int n = 0;
        // Each name beginning with "spider" adds 1, apart from the electrocution sound, which does
        // not come from walking.
        for (const std::string& s : sounds())
            n += s.compare(0, 6, "spider") == 0 && s != "spiderelectrocution.wav";
        return n;
    }
};

C_Rect srcOf(C_Entity* e)
{
    return e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 64, 32, 32)).getSrc(0);
}
}

// ---------------------------------------------------------------- spider

TEST_F(Spiders, ASpiderWalksStraightOnAndTurnsClockwiseWhenBlocked)
{
    // From (2, 2) the spider walks left to the edge in two turns. Clockwise from left is up, and
    // (0, 1) is free, so the third turn both turns and steps.
    ASSERT_TRUE(load({"     ",
                      " x   ",
                      "  m  ",
                      "x    ",
                      "    @"}));
    play(" ");
    EXPECT_EQ(upper(1, 2), EID_SPIDER) << "facing left at the start";
    play(" ");
    EXPECT_EQ(upper(0, 2), EID_SPIDER);
    // Blocked by the board's edge it turns up and walks on up.
    play(" ");
    EXPECT_EQ(upper(0, 1), EID_SPIDER) << rows();
    EXPECT_EQ(upperAt<C_Spider>(0, 1)->getDirection(), C_Coord(0, -1));
}

TEST_F(Spiders, ABeltRunningAtASpiderTurnsItAway)
{
    // The spider walks by itself, so a belt running towards it turns it away
    // like a wall.
    ASSERT_TRUE(load({"xxxxxx",
                      "x ]m x",
                      "xxxxxx",
                      "",
                      "@"}));
    play(" ");
    EXPECT_EQ(upper(4, 1), EID_SPIDER) << rows(6, 5);
    // Left is refused by the belt and up by the wall, so the second clockwise turn brings it to
    // the right, where (4, 1) is free.
    EXPECT_EQ(upperAt<C_Spider>(4, 1)->getDirection(), C_Coord(1, 0));
}

TEST_F(Spiders, AWalledInSpiderTurnsFullCircleSilently)
{
    ASSERT_TRUE(load({"@     ",
                      "  x   ",
                      " xmx  ",
                      "  x   "}));
    play(" ");
    C_Spider* spider = upperAt<C_Spider>(2, 2);
    ASSERT_NE(spider, nullptr);
    // Left, up, right and down are all blocked, and four quarter turns bring it back to left. Two
    // columns and two rows from the player is near enough to be heard, so the silence comes from
    // not moving.
    EXPECT_EQ(spider->getDirection(), C_Coord(-1, 0));
    EXPECT_EQ(spiderSounds(), 0);
}

TEST_F(Spiders, TheNearerTheSpiderTheLouderItSounds)
{
    // In these cases the larger of the two offsets, without its sign, sets the loudness: (-4, 2)
    // counts as 4. Only a distance of 1 is split, with straight neighbours louder than diagonal
    // ones. At 5 there is no sound.
    const struct
    {
        int dx, dy;
        const char* sound;
    } cases[] = {{1, 0, "spider.wav"},  {0, 1, "spider.wav"},  {1, 1, "spider2.wav"}, {2, 1, "spider3.wav"},
                 {2, 2, "spider3.wav"}, {3, 0, "spider4.wav"}, {1, 3, "spider4.wav"}, {4, 4, "spider5.wav"},
                 {-4, 2, "spider5.wav"}, {5, 0, ""},           {0, 5, ""},           {4, 5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(C_Spider::nearnessSound(c.dx, c.dy), c.sound) << c.dx << "," << c.dy;
}

TEST_F(Spiders, TheSoundFollowsTheCellTheSpiderSteppedTo)
{
    // Steps to (2, 1): two columns and one row from the player.
    ASSERT_TRUE(load({"@  ",
                      "   m"}));
    play(" ");
    EXPECT_EQ(upper(2, 1), EID_SPIDER);
    EXPECT_EQ(sounds(), std::vector<std::string>{"spider3.wav"});

    // Five rows away: nothing.
    ASSERT_TRUE(load({"@", "", "", "", "", " m"}));
    play(" ");
    EXPECT_EQ(upper(0, 5), EID_SPIDER);
    EXPECT_EQ(spiderSounds(), 0);
}

TEST_F(Spiders, ASpiderWalkingIntoThePlayerKillsIt)
{
    ASSERT_TRUE(load({"@m"}));
    play(" ");
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.recorder.deaths[0].image, "spiderdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 8);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 100);
    EXPECT_EQ(upper(1, 0), EID_SPIDER) << "the level starts afresh";
}

TEST_F(Spiders, TheKillingSpiderLeavesItsCellUnlessTheTilesetIsHalloween)
{
    // A board of its own, so that its cells can be read after the death has
    // reloaded the played level.
    ASSERT_TRUE(load({"@"}));
    for (const char* tileset : {"", "halloween"})
    {
        g_Game.requestTileset(tileset);
        g_Game.setState(STATE_PLAYING);
        C_Board side;
        fillBoard(side, {"@m"});
        C_Entity* spider = side.getEntityPtr(1, 0);
        EXPECT_FALSE(spider->move(-1, 0, 0, false));
        EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
        EXPECT_EQ(side.getEntityPtr(1, 0), *tileset ? spider : nullptr) << tileset;
        EXPECT_TRUE(side.isListed(spider)) << "it stays listed";
    }
}

TEST_F(Spiders, ASpiderStepsThroughAOneWayDoor)
{
    ASSERT_TRUE(load({"@", "", " (m"}));
    play(" ");
    EXPECT_EQ(upper(1, 2), EID_SPIDER);
}

TEST_F(Spiders, TheSpiderIsDrawnByItsFacingAndItsOwnWalkingFrames)
{
    ASSERT_TRUE(load({"@", " m"}));
    C_Spider* spider = upperAt<C_Spider>(1, 1);
    const struct
    {
        C_Coord dir;
        int column;
    } cases[] = {{C_Coord(0, 1), 0}, {C_Coord(0, -1), 1}, {C_Coord(-1, 0), 2}, {C_Coord(1, 0), 3}};
    for (const auto& c : cases)
    {
        spider->setDirection(c.dir);
        // Each draw moves the walking animation on, so two draws give both rows of the sheet, in
        // either order, while the column stays with the facing.
        C_Rect a = srcOf(spider);
        C_Rect b = srcOf(spider);
        EXPECT_EQ(a.x, 32 * c.column);
        EXPECT_EQ(b.x, 32 * c.column);
        EXPECT_NE(a.y, b.y) << "two frames down the sheet";
        EXPECT_TRUE(a.y == 0 || a.y == 32);
    }
    EXPECT_EQ(spider->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32)).getPath(0), "tiles/spider.png");
}

TEST_F(Spiders, ASavedSpiderKeepsItsFacing)
{
    ASSERT_TRUE(load({"@", " m"}));
    // toggle turns the spider from left to up. A new spider faces left, so a facing of up on the
    // copy shows that it was really saved.
    upperAt<C_Spider>(1, 1)->toggle(nullptr);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Entity* e = copy.getEntityPtr(1, 1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getId(), EID_SPIDER);
    EXPECT_EQ(static_cast<C_Spider*>(e)->getDirection(), C_Coord(0, -1));
}

// ---------------------------------------------------------------- spike monster

TEST_F(Spiders, ASpikeMonsterChargesAlongTheRowUntilStopped)
{
    ASSERT_TRUE(load({"@x    !"}));
    play(" ");
    EXPECT_EQ(upper(2, 0), EID_SPIKEMONSTER) << rows();
    EXPECT_EQ(heard("spikemove.wav"), 1);
    EXPECT_EQ(heard("ball.wav"), 1) << "one crash; the repeat finds it blocked";
    EXPECT_EQ(firstHeard("spikemove.wav"), 0);
    // Four steps, from column 6 to column 2 beside the block, at 10 ms each; the crash adds no
    // delay.
    EXPECT_EQ(g_Game.recorder.delayedMs, 4 * 10);
    play(" ");
    EXPECT_EQ(heard("ball.wav"), 1) << "blocked at once: silent";
}

TEST_F(Spiders, ASpikeMonsterWaitsOutOfLineAndChargesDownTheColumn)
{
    ASSERT_TRUE(load({"  !",
                      "@  ",
                      "   ",
                      "   ",
                      "  x"}));
    play(" ");
    EXPECT_EQ(upper(2, 0), EID_SPIKEMONSTER) << "not in line";
    // This move and the next take the player to (0, 2) and (1, 2), still outside column 2. The
    // last one enters (2, 2), two cells below the monster.
    play("D");
    play("R");
    EXPECT_EQ(upper(2, 0), EID_SPIKEMONSTER) << "not in line";
    play("R");
    // The player stepped into its column below it: it charges down and kills.
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "firedeath.png");
    EXPECT_EQ(heard("ball.wav"), 0) << "no crash after a kill";
}

TEST_F(Spiders, ABlockedSpikeMonsterStillFacesThePlayer)
{
    ASSERT_TRUE(load({"@x!"}));
    play(" ");
    C_SpikeMonster* spike = upperAt<C_SpikeMonster>(2, 0);
    ASSERT_NE(spike, nullptr);
    EXPECT_EQ(spike->getCharge(), C_Coord(-1, 0));
    EXPECT_TRUE(sounds().empty());
    C_Rect src = srcOf(spike);
    EXPECT_EQ(src.y, 32) << "the charging row";
    EXPECT_EQ(src.x, 32) << "facing left";
}

TEST_F(Spiders, TheSpikeMonsterIsDrawnIdleOrFacingItsCharge)
{
    ASSERT_TRUE(load({"@", "", "  !"}));
    play(" ");
    C_SpikeMonster* spike = upperAt<C_SpikeMonster>(2, 2);
    C_Rect a = srcOf(spike);
    C_Rect b = srcOf(spike);
    EXPECT_EQ(a.y, 0);
    EXPECT_NE(a.x, b.x) << "idle frames advance";
    // Charge columns: down, left, up, right.
    const struct
    {
        const char* rows[3];
        C_Coord at;
        int column;
    } cases[] = {{{" !", " x", " @"}, C_Coord(1, 0), 0}, {{"@x!", "", ""}, C_Coord(2, 0), 1},
                 {{" @", " x", " !"}, C_Coord(1, 2), 2}, {{"!x@", "", ""}, C_Coord(0, 0), 3}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load({c.rows[0], c.rows[1], c.rows[2]}));
        play(" ");
        C_Entity* e = board().getEntityPtr(c.at);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->getId(), EID_SPIKEMONSTER) << rows();
        EXPECT_EQ(srcOf(e).x, 32 * c.column) << c.column;
    }
}

TEST_F(Spiders, ASpikeMonsterFallsIntoHoles)
{
    // First cell a hole: only the hole is heard.
    ASSERT_TRUE(load({"@ o!"}));
    play(" ");
    EXPECT_EQ(sounds(), std::vector<std::string>{"hole.wav"});
    EXPECT_TRUE(board().getEntities(EID_SPIKEMONSTER).empty());
    EXPECT_EQ(upper(3, 0), EID_NONE);

    // A hole after a run: the hole, then the crash.
    ASSERT_TRUE(load({"@ o  !"}));
    // It runs over columns 4 and 3 before reaching the hole at 2, so this time the charge is heard
    // before the fall.
    play(" ");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"spikemove.wav", "hole.wav", "ball.wav"}));
    EXPECT_TRUE(board().getEntities(EID_SPIKEMONSTER).empty());
    EXPECT_EQ(upper(4, 0), EID_NONE);
}

TEST_F(Spiders, ABallInThePathIsSetOffAndTheChargeGoesOn)
{
    ASSERT_TRUE(load({"@x  0 !",
                      "       ",
                      "       ",
                      "    x  "}));
    play(" ");
    // The ball leaves the row downwards and rests at (4, 2) on the block below, which clears the
    // way for the spike monster to run on to the block at column 1.
    EXPECT_EQ(upper(4, 2), EID_BLACKBALL) << rows();
    EXPECT_EQ(upper(2, 0), EID_SPIKEMONSTER) << rows();
}

TEST_F(Spiders, AnArrowInThePathFliesOff)
{
    ASSERT_TRUE(load({"x   ",
                      "@x^  !"}));
    play(" ");
    // The arrow leaves (2, 1) upwards and ends in the top row, so the charge can finish in the
    // cell the arrow held.
    EXPECT_EQ(upper(2, 1), EID_SPIKEMONSTER) << rows();
    EXPECT_EQ(upper(2, 0), EID_ARROW) << rows();
}

TEST_F(Spiders, WaterStopsTheChargeButALoweredBridgeCarriesIt)
{
    // Open water ahead: refused.
    ASSERT_TRUE(load({" @  w       !"}, true));
    play(" ");
    EXPECT_EQ(upper(3, 0), EID_SPIKEMONSTER) << rows();

    // Over lowered bridges it charges on, but a player on a sea cell is refused
    // without a death.
    ASSERT_TRUE(load({"    D@D D     !"}, true));
    play(" ");
    EXPECT_TRUE(deaths().empty());
    // The player is on the bridge at column 2, so the charge ends one cell short at 3 and the
    // player keeps its cell.
    EXPECT_EQ(upper(3, 0), EID_SPIKEMONSTER) << rows();
    EXPECT_EQ(upper(2, 0), EID_PLAYER);
}

TEST_F(Spiders, AFastForwardTileRefusesAChargeAgainstIt)
{
    ASSERT_TRUE(load({"@  }!"}));
    play(" ");
    EXPECT_EQ(upper(4, 0), EID_SPIKEMONSTER) << rows();
    EXPECT_TRUE(sounds().empty()) << ::testing::PrintToString(sounds());
}

TEST_F(Spiders, AStepBeforeIceTakesLonger)
{
    ASSERT_TRUE(load({" @    ix     !"}, true));
    play(" ");
    EXPECT_EQ(upper(4, 0), EID_SPIKEMONSTER) << rows();
    // The block on the ice at column 3 ends the charge at 4, so the ice is never entered; the 20
    // ms wait comes from having it ahead.
    EXPECT_EQ(g_Game.recorder.delayedMs, 10 + 20 + 10);
}

TEST_F(Spiders, ASpikeMonsterIsSavedWithItsBaseOnly)
{
    ASSERT_TRUE(load({"@", "  !"}));
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Entity* e = copy.getEntityPtr(2, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getId(), EID_SPIKEMONSTER);
    EXPECT_EQ(static_cast<C_SpikeMonster*>(e)->getCharge(), C_Coord(0, 0));
}

TEST_F(Spiders, MonstersOnABoardWithoutAPlayerStayQuiet)
{
    // The menu board before it is filled, a preview: no player to hunt or hear.
    C_Board b;
    fillBoard(b, {"", "  m  !  T  S  Q  s", "", " >"});
    // touch comes first to set the arrow off; updateObjects then gives the monsters their turn.
    b.getEntityPtr(1, 3)->touch();
    b.updateObjects();
    EXPECT_EQ(b.getEntityType(1, 1), EID_SPIDER) << "it walks";
    EXPECT_EQ(b.getEntityType(5, 1), EID_SPIKEMONSTER);
    EXPECT_EQ(b.getEntityType(8, 1), EID_TURRET);
    EXPECT_EQ(b.getEntityType(11, 1), EID_SMARTMONSTER);
    EXPECT_EQ(b.getEntityType(31, 3), EID_ARROW) << "it flies";
    EXPECT_EQ(spiderSounds(), 0);
    EXPECT_EQ(heard("turret.wav"), 0);
    EXPECT_TRUE(deaths().empty());
    // Drawing must also work without a player, since some of these pieces, the hand for one,
    // choose their picture by where the player is.
    for (C_Entity* e : b.getEntities())
        e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
}
