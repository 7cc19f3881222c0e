// Conveyor belts and fast-forward tiles: what they carry, how far and in which
// order, crossing and shoving a belt, launches and their ends, the pictures,
// and saved belts and tiles.
#include "tests/entities/piece_fixture.h"
#include "tests/support/child.h"

namespace
{
const C_Coord LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1);
const C_Rect TILE(0, 0, 32, 32);
} // namespace

class BeltTest : public PieceTest
{
};

TEST_F(BeltTest, ABlockRidesAChainOfBeltsToItsEndWithinOneTurn)
{
    const struct
    {
        const char* name;
        std::string row;
        int endX;
    } cases[] = {
        {"the cell beyond the last belt is free", "]p] ]   x   ", 3},
        {"the cell beyond the last belt is blocked", "]p] ] x     ", 2},
        {"a belt running against the chain stops it", "]p] [       ", 1},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load({c.row, "", "", "@ "}, true)) << c.name;
        play(" ");
        EXPECT_EQ(upper(c.endX, 0), EID_PUSHBLOCK) << c.name << "\n" << rows();
        for (int x = 0; x < 6; ++x)
        {
            if (x != c.endX)
            {
                EXPECT_NE(upper(x, 0), EID_PUSHBLOCK) << c.name << " at " << x;
            }
        }
        // The belts themselves stay where they are.
        EXPECT_EQ(ground(0, 0), EID_CONVEYORBELT) << c.name;
    }
}

TEST_F(BeltTest, ThePlayerIsCarriedOnlyOnTheStepOntoTheBelt)
{
    ASSERT_TRUE(load({"@]  "}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(2, 0)) << "carried one cell further at once";
    EXPECT_EQ(heard("bump.wav"), 0);

    ASSERT_TRUE(load({"@]x "}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0)) << "the cell beyond is blocked: the player stays on the belt";
    play("  ");
    EXPECT_EQ(playerPos(), C_Coord(1, 0)) << "and the belt does not carry it in later turns";
}

TEST_F(BeltTest, APlayerTakenOnByABeltSetsOffWhatHangsBesideTheCellItLeft)
{
    // A ball hangs below the player's first cell: only the belt's touch of
    // that cell's neighbours sets it off, since the turn then starts from the
    // belt's cell.
    ASSERT_TRUE(load({"@]  ", "0", "", "x"}));
    C_Entity* ball = upperAt<C_Entity>(0, 1);
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(2, 0));
    EXPECT_EQ(ball->getPos(), C_Coord(0, 2)) << rows();

    // A push block carried onto the belt the same way touches nothing.
    ASSERT_TRUE(load({" p]  ", " 0", "", " x", "@"}));
    ball = upperAt<C_Entity>(1, 1);
    ASSERT_TRUE(upperAt<C_Entity>(1, 0)->move(1, 0, 0, false));
    EXPECT_EQ(upper(3, 0), EID_PUSHBLOCK) << rows();
    EXPECT_FALSE(ball->touched());
}

TEST_F(BeltTest, ThePlayersFirstStepAgainstABeltIsHandedToTheBelt)
{
    // The belt takes the player on and carries it straight back: a step that
    // succeeds without getting anywhere.
    ASSERT_TRUE(load({"@[ "}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 0);
}

TEST_F(BeltTest, ABeltIsCrossedByShovingItAside)
{
    ASSERT_TRUE(load({"@A "}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(ground(1, 0), EID_NONE);
    EXPECT_EQ(ground(2, 0), EID_CONVEYORBELT);
    EXPECT_EQ(heard("push.wav"), 1);

    ASSERT_TRUE(load({"@Ax"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0)) << "no room for the belt: the step is refused";
    EXPECT_EQ(ground(1, 0), EID_CONVEYORBELT);
    EXPECT_EQ(heard("push.wav"), 0);
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(BeltTest, BeamsAndThePlayerAreNotCarriedByTheTurn)
{
    ASSERT_TRUE(load({"]:  ", "]@  ", "]p  "}, true));
    play(" ");
    EXPECT_EQ(upper(0, 0), EID_LASERBEAM);
    EXPECT_EQ(playerPos(), C_Coord(0, 1));
    EXPECT_EQ(upper(1, 2), EID_PUSHBLOCK) << "while a block is";
}

TEST_F(BeltTest, ASwitchTurnsTheBeltAQuarterAndItIsHeard)
{
    ASSERT_TRUE(load({"@ ]"}));
    C_ConveyorBelt* belt = groundAt<C_ConveyorBelt>(2, 0);
    const C_Coord expected[] = {DOWN, LEFT, UP, RIGHT};
    for (int i = 0; i < 4; ++i)
    {
        belt->toggle(nullptr);
        EXPECT_EQ(belt->getDirection(), expected[i]);
    }
    EXPECT_EQ(heard("conveyortoggle.wav"), 4);
}

TEST_F(BeltTest, TheFirstBeltOfARunHasItsOwnRowAndPreviewsStandStill)
{
    // Rows: right 0, left 2, down 4, up 6, one more for the first of a run. A
    // belt whose cell behind lies off the board is not the first of a run.
    ASSERT_TRUE(load({"@", " ]]] [[", "", "A", "A", "U", "", "]"}));
    const struct
    {
        int x, y, row;
    } cells[] = {{1, 1, 1}, {2, 1, 0}, {3, 1, 0}, {5, 1, 2}, {6, 1, 3},
                 {0, 4, 7}, {0, 3, 6}, {0, 5, 5}, {0, 7, 0}};
    for (const auto& c : cells)
    {
        C_ConveyorBelt* belt = groundAt<C_ConveyorBelt>(c.x, c.y);
        const int frame = belt->getAnimation()->getSteps();
        C_DrawList list = belt->getDrawList(TILE, TILE);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.getPath(0), "tiles/conveyor.png");
        EXPECT_EQ(list.getSrc(0).y, c.row * 32) << c.x << "," << c.y;
        EXPECT_EQ(list.getSrc(0).x, frame * 32);
        EXPECT_EQ(belt->getAnimation()->getSteps(), (frame + 1) % 4) << "the frame advances";
    }
    const C_Rect small(8, 0, 8, 8);
    C_ConveyorBelt* across = groundAt<C_ConveyorBelt>(2, 1);
    C_ConveyorBelt* along = groundAt<C_ConveyorBelt>(0, 3);
    const int frame = across->getAnimation()->getSteps();
    EXPECT_EQ(across->getDrawList(small, small).getSrc(0), C_Rect(8, 0, 8, 8));
    EXPECT_EQ(along->getDrawList(small, small).getSrc(0), C_Rect(8, 8, 8, 8));
    EXPECT_EQ(across->getAnimation()->getSteps(), frame) << "a preview does not advance the frame";
}

TEST_F(BeltTest, FastForwardTilesThatCannotLaunchHoldTheirPieces)
{
    const struct
    {
        const char* name;
        std::string row;
    } cases[] = {
        {"two tiles facing each other", "}p{     "},
        {"a belt running against the tile", "}p[     "},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load({c.row, "", "", "@ "}, true)) << c.name;
        play(" ");
        EXPECT_EQ(upper(0, 0), EID_PUSHBLOCK) << c.name << "\n" << rows();
        EXPECT_EQ(heard("fastforward.wav"), 0) << c.name;
    }
}

TEST_F(BeltTest, TheFrontPieceOfAChainIsLaunchedFirst)
{
    ASSERT_TRUE(load({"}p}c          x ", "", "", "@ "}, true));
    C_Entity* rear = upperAt<C_Entity>(0, 0);
    C_Entity* front = upperAt<C_Entity>(1, 0);
    play(" ");
    EXPECT_EQ(front->getPos(), C_Coord(6, 0)) << rows();
    EXPECT_EQ(rear->getPos(), C_Coord(5, 0));
    EXPECT_EQ(heard("fastforward.wav"), 2) << "once per launched piece";
    // 30 ms for every cell of each flight.
    EXPECT_GE(g_Game.recorder.delayedMs, 30 * (5 + 5));
}

TEST_F(BeltTest, ALaunchedPlayerFliesUntilSomethingStopsIt)
{
    ASSERT_TRUE(load({"@}    x"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(5, 0));
    EXPECT_EQ(heard("fastforward.wav"), 1);

    // A fire in the flight path kills: nothing of the old level is touched afterwards.
    ASSERT_TRUE(load({"@}  F  "}));
    play("R");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "firedeath.png");
}

TEST_F(BeltTest, ALaunchEndsOnTheNextTileOrBeforeOneFacingIt)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
    } cases[] = {
        // The tile landed on cannot launch the player down (a wall): the flight
        // still ends there; that tile, not this one, moves the player on.
        {"on a tile that cannot launch", {"@}Z    x", "  x"}, C_Coord(2, 0)},
        {"on a tile that launches", {"@}Z    x", "", "", "  x"}, C_Coord(2, 2)},
        {"before a tile facing it", {"@} {   x"}, C_Coord(2, 0)},
        {"at a wall", {"@}   x"}, C_Coord(4, 0)},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load(c.rows)) << c.name;
        play("R");
        EXPECT_EQ(playerPos(), c.end) << c.name << "\n" << rows();
    }
}

TEST_F(BeltTest, ARingOfOccupiedTilesEndsItsTurn)
{
    // Each tile would launch the one ahead of it first, all the way round.
    ASSERT_TRUE(load({"}pZp", "zp{p", "", "@ "}, true));
    play(" ");
    EXPECT_EQ(upper(0, 0), EID_PUSHBLOCK);
    EXPECT_EQ(upper(1, 0), EID_PUSHBLOCK);
    EXPECT_EQ(upper(0, 1), EID_PUSHBLOCK);
    EXPECT_EQ(upper(1, 1), EID_PUSHBLOCK);
    EXPECT_EQ(heard("fastforward.wav"), 0);
}

TEST_F(BeltTest, FastForwardPicturesRunDownTheSheet)
{
    ASSERT_TRUE(load({"@", "{}Zz"}));
    const int columns[] = {0, 1, 2, 3};
    for (int x = 0; x < 4; ++x)
    {
        const int frame = C_FastForward::getAnimationS()->getSteps();
        C_DrawList list = groundAt<C_FastForward>(x, 1)->getDrawList(TILE, TILE);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.getPath(0), "tiles/fastforward.png");
        EXPECT_EQ(list.getSrc(0), C_Rect(columns[x] * 32, frame * 32, 32, 32));
        EXPECT_EQ(C_FastForward::getAnimationS()->getSteps(), (frame + 1) % 2);
    }
}

TEST_F(BeltTest, SavedBeltsAndTilesKeepTheirFacing)
{
    ASSERT_TRUE(load({"@", "]Z"}));
    groundAt<C_ConveyorBelt>(0, 1)->toggle(nullptr);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_ConveyorBelt* belt = static_cast<C_ConveyorBelt*>(copy.getEntityPtrG(0, 1));
    C_FastForward* tile = static_cast<C_FastForward*>(copy.getEntityPtrG(1, 1));
    ASSERT_EQ(copy.getEntityTypeG(0, 1), EID_CONVEYORBELT);
    ASSERT_EQ(copy.getEntityTypeG(1, 1), EID_FASTFORWARD);
    EXPECT_EQ(belt->getDirection(), DOWN);
    EXPECT_EQ(belt->getPreviousDirection(), RIGHT);
    EXPECT_EQ(belt->getAnimation()->getNumSteps(), 4);
    EXPECT_EQ(tile->getDirection(), DOWN);
}

TEST_F(BeltTest, APlayerCarriedIntoAChestCollectsIt)
{
    ASSERT_TRUE(load({"@]cc"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(2, 0));
    EXPECT_EQ(player()->getCollectedChests(), 1);
    EXPECT_EQ(heard("chest.wav"), 1);
}

TEST_F(BeltTest, ADeflectedBallLeavesTheLaunchLine)
{
    ASSERT_TRUE(load({"}0  \\       ", "            ", "x x x x x x ", "", "@ "}, true));
    C_Entity* ball = upperAt<C_Entity>(0, 0);
    play(" ");
    // One cell along the line, then the wall turns it down and the launch ends.
    EXPECT_EQ(ball->getPos(), C_Coord(2, 1)) << rows();
    EXPECT_EQ(heard("fastforward.wav"), 1);
}

TEST_F(BeltTest, ATileUnderABeamLeavesTheBeamAlone)
{
    // A beam never reaches a tile by itself; a tile put under one (as a saved
    // game or an edited board can have it) must not launch the beam cells.
    ASSERT_TRUE(load({"K   i           x", "", "", "@ "}, true));
    ASSERT_EQ(upper(2, 0), EID_LASERBEAM) << rows();
    board().deleteEntity(board().getEntityPtrG(2, 0), true);
    ASSERT_TRUE(board().addEntity(2, 0, '}'));
    ASSERT_TRUE(runInChild([&] { play("  "); return 0; }) == 0);
    play("  ");
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(upper(x, 0), EID_LASERBEAM) << x << "\n" << rows();
    EXPECT_EQ(heard("fastforward.wav"), 0);
}

TEST_F(BeltTest, AGroundPieceReplacedInAWideCellNoLongerActs)
{
    // The cell names a fast-forward tile and then ice: the ice takes the cell,
    // and the tile must not go on acting from outside the layer.
    const std::vector<std::string> level = {"K   }i          x", "", "", "@ "};
    ASSERT_TRUE(load(level, true));
    EXPECT_EQ(ground(2, 0), EID_ICE);
    EXPECT_TRUE(board().getEntities(EID_FASTFORWARD).empty());
    EXPECT_EQ(board().getEntities(EID_ICE).size(), 1u);
    ASSERT_TRUE(runInChild([&] { play("  "); return 0; }) == 0);
    play("  ");
    EXPECT_EQ(upper(2, 0), EID_LASERBEAM) << rows();

    // The same for the upper layer: of two players named for one cell only the
    // one standing there is the player.
    ASSERT_TRUE(load({"@@ c H"}, true));
    ASSERT_EQ(board().getEntities(EID_PLAYER).size(), 1u);
    EXPECT_EQ(board().getPlayerPtr(), board().getEntityPtr(0, 0));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
}
