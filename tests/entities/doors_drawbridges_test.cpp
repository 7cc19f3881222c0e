// Doors and drawbridges worked by switches: when a door opens and shuts (and
// when it must wait for its doorway to clear), how a bridge lies, what raising
// and lowering it does to the water and to whoever walks there, their pictures
// and their saved state.
#include "entities/laserbeam.h"
#include "tests/entities/water_fixture.h"

namespace
{
const C_Rect TILE(0, 0, 32, 32);

// A beam cell that says which way its beam runs, as a laser would have set it.
class CarryingBeam : public C_LaserBeam
{
public:
    CarryingBeam(int x, int y, C_Board* board, C_Coord d) : C_LaserBeam(x, y, ':', board)
    {
        directions[std::make_pair(static_cast<C_Laser*>(nullptr), static_cast<C_LaserBeam*>(this))] = d;
    }
};
}

class DoorTest : public WaterTest
{
protected:
    C_Door* door(int x, int y) { return groundAt<C_Door>(x, y); }
    C_Drawbridge* bridge(int x, int y) { return sea(x, y) != nullptr ? sea(x, y)->getDrawbridge() : nullptr; }
};

TEST_F(DoorTest, ALeverOpensADoorThatStoppedThePlayer)
{
    // The lever at (1, 0) works the door at (2, 1).
    ASSERT_TRUE(loadLevel({"@l", "  e"}, {"{u(2,1), g(3,2)}"}));
    ASSERT_TRUE(door(2, 1)->isLocked());
    play("DRR");
    EXPECT_EQ(playerPos(), C_Coord(1, 1));
    EXPECT_EQ(heard("bump.wav"), 1);

    g_Game.recorder.clear();
    play("U");
    EXPECT_FALSE(door(2, 1)->isLocked());
    EXPECT_EQ(heard("door.wav"), 1);
    expectOneAnimation("animations/door.png", 4, 15, false, door(2, 1));
    play("RR");
    EXPECT_EQ(playerPos(), C_Coord(3, 1));
}

TEST_F(DoorTest, ADoorShutsOnlyOnceItsDoorwayIsClear)
{
    // The player opens the door at (1, 1), steps into it and pulls the lever
    // again from the doorway.
    ASSERT_TRUE(loadLevel({"@l", " e", "  "}, {"{u(2,1), g(2,2)}"}));
    play("RDR");
    ASSERT_FALSE(door(1, 1)->isLocked());
    ASSERT_EQ(playerPos(), C_Coord(1, 1));

    g_Game.recorder.clear();
    play("U");
    EXPECT_FALSE(door(1, 1)->isLocked());
    EXPECT_TRUE(door(1, 1)->hasPendingToggle());
    EXPECT_EQ(heard("door.wav"), 0);
    play(" "); // still standing in it: the retry waits again
    EXPECT_TRUE(door(1, 1)->hasPendingToggle());
    EXPECT_EQ(heard("door.wav"), 0);

    play("D");
    EXPECT_TRUE(door(1, 1)->isLocked());
    EXPECT_FALSE(door(1, 1)->hasPendingToggle());
    EXPECT_EQ(heard("door.wav"), 1);
    expectOneAnimation("animations/door.png", 4, 15, true, door(1, 1));

    // Shut at the end of a turn, it ignores toggles all through the next one.
    C_Door* d = door(1, 1);
    d->toggle(nullptr);
    EXPECT_TRUE(d->isLocked());
    d->endTurn();
    d->toggle(nullptr);
    EXPECT_FALSE(d->isLocked());
}

TEST_F(DoorTest, TwoTogglesInOneTurn)
{
    ASSERT_TRUE(loadLevel({"@e"}));
    C_Door* d = door(1, 0);

    // A closed door toggled twice opens once.
    d->toggle(nullptr);
    d->toggle(nullptr);
    EXPECT_FALSE(d->isLocked());
    EXPECT_EQ(heard("door.wav"), 1);
    d->endTurn();

    // A close refused for the player in the doorway is called off by a second toggle.
    play("R");
    ASSERT_EQ(playerPos(), C_Coord(1, 0));
    g_Game.recorder.clear();
    d->toggle(nullptr);
    EXPECT_TRUE(d->hasPendingToggle());
    d->toggle(nullptr);
    EXPECT_FALSE(d->hasPendingToggle());
    play("L");
    EXPECT_FALSE(d->isLocked());
    EXPECT_TRUE(g_Game.recorder.animations.empty());
    EXPECT_EQ(heard("door.wav"), 0);
}

TEST_F(DoorTest, ABeamInTheDoorwayIsClearedOrWaitedFor)
{
    ASSERT_TRUE(loadLevel({"@ e:"}, {}, true));
    C_Door* d = door(1, 0);
    d->toggle(nullptr);
    ASSERT_FALSE(d->isLocked());
    d->endTurn();
    d->toggle(nullptr);
    // Either the beam could be taken away and the door shut, or the close waits.
    const bool beamLeft = upper(1, 0) == EID_LASERBEAM;
    EXPECT_EQ(d->isLocked(), !beamLeft);
    EXPECT_EQ(d->hasPendingToggle(), beamLeft);
}

TEST_F(DoorTest, DoorPicturesByStateAndDirectionWithTheEndsOfBeams)
{
    ASSERT_TRUE(loadLevel({"@", " e E"}));
    struct Case
    {
        int x;
        bool open;
        C_Rect src;
    };
    const Case cases[] = {
        {1, false, C_Rect(0, 32, 32, 32)},
        {1, true, C_Rect(32, 32, 32, 32)},
        {3, false, C_Rect(0, 0, 32, 32)},
        {3, true, C_Rect(32, 0, 32, 32)},
    };
    for (const Case& c : cases)
    {
        C_Door* d = door(c.x, 1);
        if (d->isLocked() == c.open)
        {
            d->endTurn();
            d->toggle(nullptr);
        }
        C_DrawList list = d->getDrawList(TILE, TILE);
        ASSERT_EQ(list.size(), 1) << c.x;
        EXPECT_EQ(list.getPath(0), "tiles/door.png");
        EXPECT_EQ(list.getSrc(0), c.src) << c.x << (c.open ? " open" : " closed");
    }

    // Beams running into the closed doors: across a vertical door from both
    // sides, along a horizontal one from above. A vertical beam beside the
    // vertical door and a beam bent by a slanted wall show no end.
    ASSERT_TRUE(loadLevel({"@     ", "      ", " e  E "}));
    auto place = [this](int x, int y, C_Coord d) {
        C_Entity* b = new CarryingBeam(x, y, &board(), d);
        board().addEntity(b);
        board().setEntityPtr(b, x, y);
    };
    place(3, 2, C_Coord(1, 0));
    place(5, 2, C_Coord(-1, 0));
    place(1, 1, C_Coord(0, 1));
    place(1, 3, C_Coord(1, 0));
    C_DrawList vertical = door(4, 2)->getDrawList(TILE, TILE);
    ASSERT_EQ(vertical.size(), 3);
    EXPECT_EQ(vertical.getPath(0), "tiles/beamdoor.png");
    EXPECT_EQ(vertical.getSrc(0), C_Rect(32, 32, 32, 32));
    EXPECT_EQ(vertical.getSrc(1), C_Rect(32, 0, 32, 32));
    EXPECT_EQ(vertical.getPath(2), "tiles/door.png");
    C_DrawList horizontal = door(1, 2)->getDrawList(TILE, TILE);
    ASSERT_EQ(horizontal.size(), 2);
    EXPECT_EQ(horizontal.getSrc(0), C_Rect(0, 32, 32, 32));

    ASSERT_TRUE(loadLevel({"@", "  /E"}));
    C_Entity* bent = new CarryingBeam(2, 1, &board(), C_Coord(1, 0));
    board().addEntity(bent);
    board().setEntityPtr(bent, 2, 1);
    EXPECT_EQ(door(3, 1)->getDrawList(TILE, TILE).size(), 1);

    // An open door shows no beam ends.
    C_Entity* through = new CarryingBeam(4, 1, &board(), C_Coord(1, 0));
    board().addEntity(through);
    board().setEntityPtr(through, 4, 1);
    door(3, 1)->toggle(nullptr);
    EXPECT_EQ(door(3, 1)->getDrawList(TILE, TILE).size(), 1);
}

TEST_F(DoorTest, ASavedDoorKeepsItsDirectionLockAndWaitingClose)
{
    ASSERT_TRUE(loadLevel({"@E e"}));
    door(1, 0)->toggle(nullptr);
    play("R");
    door(1, 0)->toggle(nullptr); // waits for the player to leave
    ASSERT_TRUE(door(1, 0)->hasPendingToggle());

    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Door* waiting = static_cast<C_Door*>(copy.getEntityPtrG(1, 0));
    C_Door* shut = static_cast<C_Door*>(copy.getEntityPtrG(3, 0));
    EXPECT_TRUE(waiting->isVertical());
    EXPECT_FALSE(waiting->isLocked());
    EXPECT_TRUE(waiting->hasPendingToggle());
    EXPECT_FALSE(shut->isVertical());
    EXPECT_TRUE(shut->isLocked());
    EXPECT_FALSE(shut->hasPendingToggle());
    copy.clear();
}

TEST_F(DoorTest, ABridgeRunsFromBankToBank)
{
    struct Case
    {
        std::vector<std::string> rows;
        bool wide;
        C_Coord at;
        C_Coord direction;
    };
    const Case cases[] = {
        {{"wdw"}, false, {1, 0}, C_Coord(0, 1)},
        {{"Wdw"}, false, {1, 0}, C_Coord(0, 1)},
        {{"w", "D", "w"}, false, {0, 1}, C_Coord(1, 0)},
        {{" d "}, false, {1, 0}, C_Coord(1, 1)},
        // Water on one side only is no channel.
        {{"wd "}, false, {1, 0}, C_Coord(1, 1)},
        {{" dw"}, false, {1, 0}, C_Coord(1, 1)},
        {{"w", "d", " "}, false, {0, 1}, C_Coord(1, 1)},
        {{" ", "d", "w"}, false, {0, 1}, C_Coord(1, 1)},
        {{"www", "wdw", "www"}, false, {1, 1}, C_Coord(0, 0)},
        // Water under a block is a bank.
        {{"wxd w "}, true, {1, 0}, C_Coord(1, 1)},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> rows = c.rows;
        rows.resize(5);
        rows[4] = c.wide ? "@ " : "@";
        ASSERT_TRUE(loadLevel(rows, {}, c.wide));
        C_Drawbridge* b = bridge(c.at.x, c.at.y);
        ASSERT_NE(b, nullptr) << c.at;
        EXPECT_EQ(b->getDirection(), c.direction) << c.at;
    }

    // The sea cell draws the bridge: column 0 lowered, 4 raised; row 1 for a
    // bridge across a channel that runs up and down.
    ASSERT_TRUE(loadLevel({"wDw wdw", "", "w", "D", "w", "", "@"}));
    const std::pair<C_Coord, C_Rect> pictures[] = {
        {{1, 0}, C_Rect(0, 32, 32, 32)}, {{5, 0}, C_Rect(128, 32, 32, 32)}, {{0, 3}, C_Rect(0, 0, 32, 32)}};
    for (const auto& p : pictures)
    {
        C_DrawList list = sea(p.first.x, p.first.y)->getDrawList(TILE, TILE);
        ASSERT_GE(list.size(), 3);
        EXPECT_EQ(list.getPath(list.size() - 1), "tiles/drawbridge.png");
        EXPECT_EQ(list.getSrc(list.size() - 1), p.second) << p.first;
    }
}

TEST_F(DoorTest, ALeverRaisesAndLowersABridgeForTheWalker)
{
    // The connection names the sea cell; its bridge takes the group.
    ASSERT_TRUE(loadLevel({"@l", " Dw"}, {"{u(2,1), g(2,2)}"}));
    C_Drawbridge* b = bridge(1, 1);
    EXPECT_EQ(b->getBuddy(), 1);
    EXPECT_EQ(sea(1, 1)->getBuddy(), -1);

    play("R");
    EXPECT_FALSE(b->isDown());
    expectOneAnimation("tiles/drawbridge.png", 5, 50, false, sea(1, 1));
    EXPECT_EQ(heard("door.wav"), 0);

    // Raised, the cell is open water: the step is refused, nobody drowns.
    g_Game.recorder.clear();
    play("DR");
    EXPECT_EQ(playerPos(), C_Coord(0, 1));
    EXPECT_EQ(heard("bump.wav"), 1);
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);

    g_Game.recorder.clear();
    play("UR");
    EXPECT_TRUE(b->isDown());
    expectOneAnimation("tiles/drawbridge.png", 5, 50, true, sea(1, 1));
    play("DR");
    EXPECT_EQ(playerPos(), C_Coord(1, 1));
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
}

TEST_F(DoorTest, ABridgeWorksTheCurrentsAndWakesItsNeighbours)
{
    // A ball rests on the bank above the bridge.
    ASSERT_TRUE(loadLevel({"  0", "WwDw", "", "@"}));
    C_Drawbridge* b = bridge(2, 1);
    EXPECT_EQ(currentAt(3, 1), C_Coord(0, 0));
    C_Entity* ball = board().getEntityPtr(2, 0);
    ASSERT_NE(ball, nullptr);
    ASSERT_FALSE(ball->touched());

    b->toggle(nullptr);
    EXPECT_FALSE(b->isDown());
    EXPECT_EQ(currentAt(2, 1), C_Coord(-1, 0));
    EXPECT_EQ(currentAt(3, 1), C_Coord(-1, 0));
    EXPECT_TRUE(ball->touched());

    // Swung by a laser's work it moves faster; there is no once-a-turn guard.
    C_LaserBeam beam(0, 0, ':', nullptr);
    b->toggle(&beam);
    EXPECT_TRUE(b->isDown());
    EXPECT_EQ(currentAt(3, 1), C_Coord(0, 0));
    const auto swings = animationsOf("tiles/drawbridge.png");
    ASSERT_EQ(swings.size(), 2u);
    EXPECT_EQ(swings[0].ms, 50);
    EXPECT_EQ(swings[1].ms, 10);
}

TEST_F(DoorTest, ASavedBridgeKeepsItsPositionAndDirection)
{
    ASSERT_TRUE(loadLevel({"wDw", "", "@"}));
    bridge(1, 0)->toggle(nullptr);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Drawbridge* b = static_cast<C_Sea*>(copy.getEntityPtrG(1, 0))->getDrawbridge();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isDown());
    EXPECT_EQ(b->getDirection(), C_Coord(0, 1));
    EXPECT_EQ(b->getPos(), C_Coord(1, 0));
    copy.clear();
}
