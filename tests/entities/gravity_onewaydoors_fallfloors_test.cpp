// Gravity shifts, one-way doors and crumbling floors.
#include "tests/entities/wiring_fixture.h"

namespace
{
// Builds small boards from character rows, triggers pieces by moving the player or calling them
// directly, and then checks their direction, flags, sounds and sprites. The fixture's board is
// rebuilt by every build call, so piece pointers are fetched after it. Gravity is state shared by
// the whole board: turning one shift changes what the others show. Floors settle when a turn is
// run, so those tests alternate moves with turns.
const C_Coord LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1), NEUTRAL(0, 0);
const C_Rect TILE(0, 0, 32, 32);

// Reduces the single sprite of a piece to its place on the sheet, so a source at (32, 64) becomes
// column 1, row 2.
C_Rect cellOf(C_Entity* e)
{
    C_DrawList list = e->getDrawList(TILE, TILE);
    EXPECT_EQ(list.size(), 1);
    C_Rect s = list.getSrc(0);
    return C_Rect(s.x / 32, s.y / 32, 1, 1); // column and row of the sheet
}
} // namespace

class GravityTest : public WiringTest
{
};

TEST_F(GravityTest, PlayerTurnsGravityWithTwoShifts)
{
    // The shifts sit right of and below the player, so each can be pushed from (0, 0) without
    // walking.
    build({"@9", "g"});
    C_GravityShift* nine = upper<C_GravityShift>(1, 0);
    C_GravityShift* gee = upper<C_GravityShift>(0, 1);
    C_Entity* player = board.getPlayerPtr();

    // Loading sets gravity down: the "9" lies across it and starts neutral.
    EXPECT_EQ(board.getGravity(), DOWN);
    EXPECT_EQ(gee->getDirection(), DOWN);
    EXPECT_EQ(nine->getDirection(), NEUTRAL);
    EXPECT_EQ(nine->getPreviousDirection(), LEFT);
    EXPECT_EQ(cellOf(nine), C_Rect(0, 2, 1, 1));
    EXPECT_EQ(cellOf(gee), C_Rect(1, 1, 1, 1));

    // A false result only means that no step was taken; the push still turns gravity.
    EXPECT_FALSE(player->move(1, 0, 0, false)) << "the player stays where he is";
    EXPECT_EQ(player->getPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("gravityshift.wav"), 1);
    EXPECT_EQ(nine->getDirection(), RIGHT); // restored left, then reversed
    EXPECT_EQ(board.getGravity(), RIGHT);
    EXPECT_EQ(gee->getDirection(), NEUTRAL);
    EXPECT_EQ(cellOf(nine), C_Rect(0, 1, 1, 1));
    EXPECT_EQ(cellOf(gee), C_Rect(1, 2, 1, 1));

    player->endTurn();
    EXPECT_FALSE(player->move(0, 1, 0, false));
    // It last pointed down before going neutral, so restoring and reversing gives up.
    EXPECT_EQ(gee->getDirection(), UP);
    EXPECT_EQ(board.getGravity(), UP);
    EXPECT_EQ(nine->getDirection(), NEUTRAL);
    EXPECT_EQ(nine->getPreviousDirection(), RIGHT);
    EXPECT_EQ(cellOf(gee), C_Rect(1, 0, 1, 1));
    EXPECT_EQ(cellOf(nine), C_Rect(0, 2, 1, 1));
}

TEST_F(GravityTest, OpposedShiftsFollowTheNewGravity)
{
    build({"@", "g g", "", "g"});
    // Only this shift is toggled; the other two share its axis and have to follow through the
    // board.
    upper<C_GravityShift>(0, 1)->toggle(nullptr);
    EXPECT_EQ(board.getGravity(), UP);
    for (const C_Coord& c : {C_Coord(0, 1), C_Coord(2, 1), C_Coord(0, 3)})
        EXPECT_EQ(upper<C_GravityShift>(c.x, c.y)->getDirection(), UP);
}

TEST_F(GravityTest, OneWayDoorTurnsAQuarterPerToggle)
{
    // The wiring links the lever in the upper layer at (1, 0) to the door in the ground layer at
    // (3, 0).
    build({"@l ("}, {{{'u', {1, 0}}, {'g', {3, 0}}}});
    C_OneWayDoor* door = ground<C_OneWayDoor>(3, 0);
    C_Lever* lever = upper<C_Lever>(1, 0);
    // Entry i is the state after i toggles: clockwise from left and back to it after four. The
    // sheet rows do not follow that order.
    const struct
    {
        C_Coord dir;
        int row;
    } expected[] = {{LEFT, 0}, {UP, 3}, {RIGHT, 1}, {DOWN, 2}, {LEFT, 0}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(door->getDirection(), expected[i].dir) << "after " << i << " toggles";
        const int frame = C_OneWayDoor::getAnimationS()->getSteps();
        EXPECT_EQ(cellOf(door), C_Rect(frame, expected[i].row, 1, 1));
        // The lever's turn is closed before each pull, since a lever is worked once per turn.
        lever->endTurn();
        lever->activate(nullptr);
    }
}

TEST_F(GravityTest, OneWayDoorRefusesOnlyTheStepAgainstItsArrow)
{
    const struct
    {
        C_Coord start;
        C_Coord step;
        bool enters;
    } cases[] = {
        {C_Coord(1, 2), RIGHT, true},  // along the arrow
        {C_Coord(2, 1), DOWN, true},   // across it
        {C_Coord(2, 3), UP, true},     // across it
        {C_Coord(3, 2), LEFT, false},  // against it
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> rows(5, std::string(5, ' '));
        rows[2][2] = ')';
        // Rows are indexed y first: start (1, 2) is rows[2][1], one step left of the door at (2,
        // 2).
        rows[c.start.y][c.start.x] = '@';
        build(rows);
        C_Entity* player = board.getPlayerPtr();
        EXPECT_EQ(player->move(c.step.x, c.step.y, 0, false), c.enters);
        EXPECT_EQ(player->getPos() == C_Coord(2, 2), c.enters);
    }
}

TEST_F(GravityTest, FloorBreaksOnceTheWeightHasLeft)
{
    build({"@f"});
    C_FallFloor* floor = ground<C_FallFloor>(1, 0);
    C_Entity* player = board.getPlayerPtr();
    EXPECT_EQ(cellOf(floor), C_Rect(0, 0, 1, 1));

    ASSERT_TRUE(player->move(1, 0, 0, false));
    EXPECT_EQ(heard("floorweight.wav"), 1);
    EXPECT_TRUE(floor->isWeighted());
    // Two turns, to show that waiting under weight never wears the floor down.
    turn();
    turn();
    EXPECT_FALSE(floor->isDestroyed()) << "standing on it keeps it whole";

    ASSERT_TRUE(player->move(-1, 0, 0, false));
    turn();
    EXPECT_TRUE(floor->isDestroyed());
    EXPECT_FALSE(floor->isWeighted());
    EXPECT_EQ(heard("floorbreaking.wav"), 1);
    const std::vector<C_GameRecorder::Animation> crumble = animationsOf("tiles/fallfloor.png");
    ASSERT_EQ(crumble.size(), 1u);
    EXPECT_EQ(crumble[0].steps, 4);
    EXPECT_EQ(crumble[0].ms, 125);
    // Column 3 is the last of the four crumbling frames, counted from 0, and it stays as the
    // picture of the pit.
    EXPECT_EQ(cellOf(floor), C_Rect(3, 0, 1, 1));

    // A pit now; a piece that cannot fall refuses to step in.
    board.addEntity(2, 0, 'p');
    EXPECT_FALSE(board.getEntityPtr(2, 0)->move(-1, 0, 0, false));
    // Breaking does not remove the floor from the ground layer, so its type is unchanged and the
    // flag alone tells a pit from a whole floor.
    EXPECT_EQ(board.getEntityTypeG(1, 0), EID_FALLFLOOR);
    turn();
    EXPECT_EQ(heard("floorbreaking.wav"), 1) << "it breaks only once";
}

TEST_F(GravityTest, PieceStandingOnTheFloorAtTheStartWeighsOnIt)
{
    // The last argument selects two characters per cell, ground then upper, so "fp" puts the block
    // on the floor at (1, 1).
    build({"@ ", "  fp"}, {}, true);
    C_FallFloor* floor = ground<C_FallFloor>(1, 1);
    EXPECT_TRUE(floor->isWeighted());
    turn();
    EXPECT_FALSE(floor->isDestroyed());
    // Pushed off within a turn: the floor breaks in the same turn.
    ASSERT_TRUE(board.getEntityPtr(1, 1)->move(1, 0, 0, false));
    turn();
    EXPECT_TRUE(floor->isDestroyed());
    EXPECT_EQ(heard("floorbreaking.wav"), 1);
}

TEST_F(GravityTest, PiecesKeepTheirStateInASavedGame)
{
    build({"@9  f", "    f", "  u"});
    C_FallFloor* broken = ground<C_FallFloor>(4, 1);
    broken->holdWeight();
    turn(); // nothing stands on it: it breaks
    ASSERT_TRUE(broken->isDestroyed());
    // Weighted only after the turn above; set earlier, this floor would have broken too, and no
    // whole but weighted floor would reach the save.
    ground<C_FallFloor>(4, 0)->holdWeight();
    // One quarter turn from down gives left, so the current and previous directions differ and a
    // mix-up in the save would show.
    ground<C_OneWayDoor>(2, 2)->toggle(nullptr);

    C_Board scratch;
    roundTrip(board, scratch);
    // Looked up in the second board, because the earlier pointers still refer to the original
    // pieces.
    C_GravityShift* shift = dynamic_cast<C_GravityShift*>(scratch.getEntityPtr(1, 0));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->getDirection(), NEUTRAL);
    EXPECT_EQ(shift->getPreviousDirection(), LEFT);
    C_OneWayDoor* door = dynamic_cast<C_OneWayDoor*>(scratch.getEntityPtrG(2, 2));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getDirection(), LEFT);
    EXPECT_EQ(door->getPreviousDirection(), DOWN);
    C_FallFloor* whole = dynamic_cast<C_FallFloor*>(scratch.getEntityPtrG(4, 0));
    C_FallFloor* pit = dynamic_cast<C_FallFloor*>(scratch.getEntityPtrG(4, 1));
    ASSERT_TRUE(whole != nullptr && pit != nullptr);
    EXPECT_FALSE(whole->isDestroyed());
    EXPECT_TRUE(whole->isWeighted());
    EXPECT_TRUE(pit->isDestroyed());
    EXPECT_FALSE(pit->isWeighted());
}

TEST_F(GravityTest, ShiftWithoutAnyArrowLeavesGravityAlone)
{
    // What the archive builds before a damaged save fills it in.
    build({"@"});
    C_GravityShift* shift = new C_GravityShift();
    board.addEntity(shift);
    // With no direction to restore or reverse, the toggle must keep the downward gravity set by
    // loading.
    shift->toggle(nullptr);
    EXPECT_EQ(board.getGravity(), DOWN);
}
