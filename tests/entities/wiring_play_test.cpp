// Switches and power met in play: the player pulling levers and walking into
// generators, balls rolling over plates and piling onto buttons.
#include "tests/entities/wiring_fixture.h"
#include "game/fileio.h"

class WiringPlayTest : public WiringTest
{
};

TEST_F(WiringPlayTest, PlayerPullingAConnectedLeverSoundsTwice)
{
    build({"@l  #", "", "l"}, {{{'u', {1, 0}}, {'u', {4, 0}}}});
    C_Entity* player = board.getPlayerPtr();
    EXPECT_FALSE(player->move(1, 0, 0, false));
    EXPECT_TRUE(upper<C_Fence>(4, 0)->isElectric());
    EXPECT_EQ(heard("lever.wav"), 2); // the lever's own sound and the player's

    // A lever without a group: only the player's sound.
    g_Game.recorder.clear();
    player->endTurn();
    ASSERT_TRUE(player->move(0, 1, 0, false));
    player->endTurn();
    EXPECT_FALSE(player->move(0, 1, 0, false));
    EXPECT_EQ(heard("lever.wav"), 1);
}

TEST_F(WiringPlayTest, PlayerWalkingIntoAFencedGeneratorSwitchesIt)
{
    build({"@G#"});
    C_Generator* gen = upper<C_Generator>(1, 0);
    EXPECT_FALSE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_EQ(gen->getSides(), 3);
    EXPECT_FALSE(upper<C_Fence>(2, 0)->isElectric());
    EXPECT_EQ(heard("electricity.wav"), 1);
    EXPECT_EQ(upper<C_Generator>(1, 0), gen) << "a fenced generator is not pushed";
}

TEST_F(WiringPlayTest, BallRollingAcrossAPlateFiresOnceAtTheNextTurn)
{
    build({"@0", "", "", " $", "", "", " x", "", "        ("}, {{{'g', {1, 3}}, {'g', {8, 8}}}});
    C_OneWayDoor* door = ground<C_OneWayDoor>(8, 8);
    // Stepping away from beside the ball sets it rolling down over the plate.
    ASSERT_TRUE(board.getPlayerPtr()->move(0, 1, 0, false));
    turn();
    ASSERT_EQ(board.getEntityType(1, 5), EID_BLACKBALL) << rows();
    EXPECT_EQ(door->getDirection(), C_Coord(-1, 0)) << "nothing fires while the ball rolls";
    turn();
    EXPECT_EQ(door->getDirection(), C_Coord(0, -1));
    EXPECT_EQ(heard("plate.wav"), 1);
    turn();
    EXPECT_EQ(door->getDirection(), C_Coord(0, -1)) << "no release follows";
}

TEST_F(WiringPlayTest, BallsPilingOntoAButtonMakeAChest)
{
    build({" 0", "@0x", "x x", "x x", "x2x"});
    // Stepping up from beside the lower ball sets both rolling.
    ASSERT_TRUE(board.getPlayerPtr()->move(0, -1, 0, false));
    turn();
    EXPECT_EQ(heard("pushbutton1.wav"), 1) << rows();
    EXPECT_EQ(heard("pushbutton0.wav"), 1);
    EXPECT_EQ(board.getEntityType(1, 4), EID_CHEST) << rows();
    EXPECT_EQ(board.getEntityType(1, 3), EID_BLACKBALL);
    EXPECT_EQ(board.getEntityType(1, 2), EID_BLACKBALL);
}

TEST_F(WiringPlayTest, LevelFileWiresAPlateAndALeverThroughItsConnectionLines)
{
    char tmpl[] = "/tmp/mirvok-wired-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream out(tmpl, std::ios::binary);
        out << "Wired\n";
        const char* rows[3] = {"@$  (", " l  #", "  G"};
        for (int y = 0; y < 24; ++y)
        {
            std::string row = y < 3 ? rows[y] : "";
            out << row << std::string(32 - row.size(), ' ') << "\n";
        }
        out << "{g(2,1), b(5,2)}\n"; // the plate and the fence
        out << "{b(2,2), g(5,1)}\n"; // the lever and the door
    }
    ASSERT_TRUE(g_Game.fileIO.loadLevel(std::string(tmpl), board));
    std::remove(tmpl);
    g_Game.recorder.clear();

    C_PressurePlate* plate = ground<C_PressurePlate>(1, 0);
    C_OneWayDoor* door = ground<C_OneWayDoor>(4, 0);
    ASSERT_TRUE(plate != nullptr && door != nullptr);
    EXPECT_EQ(plate->getBuddy(), 1);
    EXPECT_EQ(plate->getWireMask(), 4 | 1); // the fence lies right and down
    EXPECT_FALSE(upper<C_Fence>(4, 1)->isElectric()) << "the generator does not reach it";

    ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
    turn();
    EXPECT_TRUE(upper<C_Fence>(4, 1)->isElectric());
    EXPECT_EQ(door->getDirection(), C_Coord(-1, 0)) << "the door is the lever's";

    board.getPlayerPtr()->endTurn();
    EXPECT_FALSE(board.getPlayerPtr()->move(0, 1, 0, false)); // pulls the lever below
    EXPECT_EQ(door->getDirection(), C_Coord(0, -1));
    EXPECT_TRUE(upper<C_Fence>(4, 1)->isElectric());
}

TEST_F(WiringPlayTest, LeverPulledAndThenHitByAnArrowFiresOnce)
{
    build({"   l  <", "   @", "", "         ("}, {{{'u', {3, 0}}, {'g', {9, 3}}}});
    C_Lever* lever = upper<C_Lever>(3, 0);
    C_OneWayDoor* door = ground<C_OneWayDoor>(9, 3);
    const bool before = lever->getState();
    C_Entity* player = board.getPlayerPtr();
    // The player came from beside the arrow, so this turn sets it flying.
    player->setPrevPos(C_Coord(6, 1));

    EXPECT_FALSE(player->move(0, -1, 0, false));
    turn();
    EXPECT_EQ(board.getEntityType(4, 0), EID_ARROW) << rows();
    EXPECT_EQ(lever->getState(), !before);
    EXPECT_EQ(door->getDirection(), C_Coord(0, -1)) << "one quarter turn only";
}

TEST_F(WiringPlayTest, LeverHitByAnArrowShowsNothingAndIsSilent)
{
    build({"@  l  <", "      ", "", "         ("}, {{{'u', {3, 0}}, {'g', {9, 3}}}});
    board.getPlayerPtr()->setPrevPos(C_Coord(6, 1));
    turn();
    EXPECT_EQ(ground<C_OneWayDoor>(9, 3)->getDirection(), C_Coord(0, -1)) << rows();
    EXPECT_EQ(heard("lever.wav"), 0);
    EXPECT_EQ(animationsOf("animations/select.png").size(), 1u);
    EXPECT_LT(g_Game.recorder.delayedMs, 300) << "no member is pointed at";
    EXPECT_EQ(board.getHighlightCount(), 0);
}

TEST_F(WiringPlayTest, TurnedOneWayDoorMakesTheBeamOverItTraceAgain)
{
    // The beam runs right over a door pointing right; turned down it still
    // crosses it, turned left it meets the door head-on and stops before it.
    build({"@", "", "K  )  x", "", "l"}, {{{'u', {0, 4}}, {'g', {3, 2}}}});
    C_Lever* lever = upper<C_Lever>(0, 4);
    C_OneWayDoor* door = ground<C_OneWayDoor>(3, 2);
    for (int x = 1; x <= 5; ++x)
        ASSERT_EQ(board.getEntityType(x, 2), EID_LASERBEAM) << x << "\n" << rows();

    lever->activate(nullptr);
    turn();
    EXPECT_EQ(door->getDirection(), C_Coord(0, 1));
    for (int x = 1; x <= 5; ++x)
        EXPECT_EQ(board.getEntityType(x, 2), EID_LASERBEAM) << x << "\n" << rows();

    lever->activate(nullptr);
    turn();
    EXPECT_EQ(door->getDirection(), C_Coord(-1, 0));
    EXPECT_EQ(board.getEntityType(2, 2), EID_LASERBEAM) << rows();
    for (int x = 3; x <= 5; ++x)
        EXPECT_EQ(board.getEntityType(x, 2), EID_NONE) << x << "\n" << rows();
}
