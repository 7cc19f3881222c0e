// Tile animations: the source rectangle of each frame, the adjustments made for
// particular pieces, and the queue that plays animations in lockstep.
#include "presentation/graphics_fixture.h"
#include "presentation/test_piece.h"

#include "entities/doors_drawbridges.h"
#include "entities/rafts_seamonsters.h"
#include "entities/sea_whirlpools.h"
#include "game/game.h"

namespace
{
// Passed both as the offset from the piece's cell and as the first source frame; as an offset it
// means the cell itself, with no shift and no scaling.
const C_Rect CELL(0, 0, 32, 32);
// A step of (-1, -1) is not a distance: it leaves the layout to the frame's shape. The 32 x 32
// frame then advances by its width in x, the 64 x 32 frame by its height in y.
const C_Coord SIDE_BY_SIDE(-1, -1);

using AnimationTest = PlayingTest;

// Returns only the coordinate that should move, x or y; the other one and the frame size go
// unchecked.
std::vector<int> frames(C_AnimationObject anim, bool vertical)
{
    std::vector<int> out;
    for (int i = 0; i < anim.steps; ++i)
    {
        const C_Rect r = anim.getSrcrectForStep(i);
        out.push_back(vertical ? r.y : r.x);
    }
    return out;
}
}

TEST_F(AnimationTest, FramesFollowTheStripLayout)
{
    C_Entity* piece = C_TestPiece::place(board, 2, 3, EID_BALLOON, "tiles/balloon.png", false);
    struct Case { C_Rect start; C_Coord step; bool reverse; int steps; bool vertical; std::vector<int> expected; };
    // A reversed strip starts at its last frame, so 4 steps of 32 begin at x 96 and end at 0. In
    // the last case the explicit step of 48 replaces the frame width and counts from the start: 8
    // + 3 * 48 = 152.
    const Case cases[] = {
        {CELL, SIDE_BY_SIDE, false, 3, false, {0, 32, 64}},
        {CELL, SIDE_BY_SIDE, true, 4, false, {96, 64, 32, 0}},
        {C_Rect(0, 0, 64, 32), SIDE_BY_SIDE, false, 3, true, {0, 32, 64}},   // wider than tall: downwards
        {C_Rect(0, 0, 64, 32), SIDE_BY_SIDE, true, 3, true, {64, 32, 0}},
        {C_Rect(8, 0, 32, 8), C_Coord(48, 0), false, 4, false, {8, 56, 104, 152}},
    };
    for (const Case& c : cases)
    {
        C_AnimationObject anim(piece, "animations/pop.png", c.steps, 10, CELL, c.start, c.step, c.reverse, &board);
        EXPECT_EQ(anim.dst, C_Rect(64, 96, 32, 32));
        EXPECT_EQ(frames(anim, c.vertical), c.expected);
    }
}

TEST_F(AnimationTest, DestinationIsOffsetFromTheCell)
{
    C_Entity* piece = C_TestPiece::place(board, 2, 3, EID_SPIDER, "tiles/spider.png", false);
    // Cell (2, 3) begins at pixel (64, 96), and the offset (-16, -8) moves that to (48, 88). The
    // size comes from the offset rectangle, not from the 32-pixel source frame.
    C_AnimationObject anim(piece, "animations/x.png", 2, 10, C_Rect(-16, -8, 64, 48), CELL, SIDE_BY_SIDE, false,
                           &board);
    EXPECT_EQ(anim.baseDst, C_Rect(48, 88, 64, 48));
    EXPECT_EQ(anim.dst, anim.baseDst);
}

TEST_F(AnimationTest, HorizontalDoorUsesTheSecondRow)
{
    ASSERT_TRUE(board.addEntity(4, 4, 'e'));
    ASSERT_TRUE(board.addEntity(6, 4, 'E'));
    C_Door* horizontal = static_cast<C_Door*>(board.getEntityPtrG(4, 4));
    C_Door* vertical = static_cast<C_Door*>(board.getEntityPtrG(6, 4));
    ASSERT_FALSE(horizontal->isVertical());
    ASSERT_TRUE(vertical->isVertical());

    // Both doors get identical arguments with a source row of 0, so the 32 found here can only
    // come from the door's own orientation.
    C_AnimationObject h(horizontal, "animations/door.png", 4, 40, CELL, CELL, SIDE_BY_SIDE, false, &board);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.getSrcrectForStep(i).y, 32);
    C_AnimationObject v(vertical, "animations/door.png", 4, 40, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_EQ(v.getSrcrectForStep(3).y, 0);
}

TEST_F(AnimationTest, PlayerOnARaftIsAnimatedAtRaftSizeExceptForDeaths)
{
    ASSERT_TRUE(board.addEntity(5, 5, 'w'));
    ASSERT_TRUE(board.addEntity(5, 5, 'r'));
    C_Sea* sea = static_cast<C_Sea*>(board.getEntityPtrG(5, 5));
    // The same getEntityPtr(5, 5) yields the raft here and the player further down, so the sea has
    // to take the raft before the player is added.
    sea->pickUpRaft(static_cast<C_Raft*>(board.getEntityPtr(5, 5)));
    ASSERT_NE(sea->getRaft(), nullptr);
    ASSERT_TRUE(board.addEntity(5, 5, '@'));
    C_Entity* player = board.getEntityPtr(5, 5);

    // A picture of 24 pixels centred in the cell at 160 starts at 160 + 4 = 164. Only dst shrinks;
    // baseDst keeps the full cell.
    C_AnimationObject sleepy(player, "animations/sleepyowl.png", 4, 100, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_EQ(sleepy.dst, C_Rect(164, 164, 24, 24));
    EXPECT_EQ(sleepy.baseDst, C_Rect(160, 160, 32, 32));
    // Differs from the animation above only in its picture, so the picture's path is what turns
    // the shrinking off.
    C_AnimationObject death(player, "animations/seadeath.png", 4, 100, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_EQ(death.dst, C_Rect(160, 160, 32, 32));
}

TEST_F(AnimationTest, PlateWiresPlayTogetherOverTheVisiblePlate)
{
    C_Entity* plate = C_TestPiece::place(board, 8, 8, EID_PRESSUREPLATE, "tiles/plate.png", true);
    C_Entity* door = C_TestPiece::place(board, 9, 8, EID_DOOR, "tiles/door.png", true);
    C_Graphics::startAnimationQueue();
    EXPECT_TRUE(C_Graphics::queuing);
    // Each wire has its own 8-pixel row of the sheet, and its frames lie 48 apart along that row.
    for (int wire = 0; wire < 4; ++wire)
        C_Graphics::animateTileOverSpace(plate, "animations/wire.png", 4, 40, C_Rect(-8, 0, 48, 8),
                                         C_Rect(0, wire * 8, 48, 8), C_Coord(48, 0), false, &board);
    C_Graphics::animateTileOverSpace(door, "animations/door.png", 4, 40, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_TRUE(fake->calls.empty()) << "queued animations wait for the flush";

    C_Graphics::flushAnimationQueue();
    EXPECT_FALSE(C_Graphics::queuing);
    EXPECT_TRUE(C_Graphics::animationQueue.empty());
    // One buffer switch and one 40 ms delay serve all five queued animations per frame, giving 4 *
    // 40 = 160 ms rather than 800.
    EXPECT_EQ(fake->count("switchBuffer"), 4);
    EXPECT_EQ(g_Game.recorder.delayedMs, 160);
    EXPECT_EQ(fake->calls.back().op, "saveScreenshot") << "the last frame becomes the saved frame";

    std::vector<C_FakeCall> wires;
    for (const C_FakeCall& c : fake->only("draw"))
        if (c.path == "images/images32/animations/wire.png")
            wires.push_back(c);
    ASSERT_EQ(wires.size(), 20u) << "4 wires, 4 frames, the last drawn again unshown";
    // Draws are grouped by frame, so the index is frame * 4 + wire: 3 is the fourth wire at y 24,
    // 4 is the first wire one frame on, and 16 is the extra pass, still at frame 3 (x 144).
    EXPECT_EQ(wires[0].src, C_Rect(0, 0, 48, 8));
    EXPECT_EQ(wires[3].src, C_Rect(0, 24, 48, 8));
    EXPECT_EQ(wires[4].src, C_Rect(48, 0, 48, 8));
    EXPECT_EQ(wires[16].src, C_Rect(144, 0, 48, 8));
    EXPECT_EQ(wires[0].dst, C_Rect(248, 256, 48, 8));

    // The background: the plate stays in the picture, the animated door does not.
    std::vector<std::string> background;
    // Whatever is drawn before the first saveScreenshot makes up the background.
    for (const C_FakeCall& c : fake->calls)
    {
        if (c.op == "saveScreenshot")
            break;
        if (c.op == "draw")
            background.push_back(c.path);
    }
    EXPECT_EQ(background, std::vector<std::string>{"images/images32/tiles/plate.png"});
}

TEST_F(AnimationTest, AnimationsThatCannotKeepStepAreDropped)
{
    C_Entity* door = C_TestPiece::place(board, 1, 1, EID_DOOR, "tiles/door.png", true);
    C_Entity* balloon = C_TestPiece::place(board, 2, 1, EID_BALLOON, "tiles/balloon.png", false);
    C_Graphics::startAnimationQueue();
    // Four steps against three: the mismatch discards both animations, without a background being
    // saved or any delay, and still ends queuing.
    C_Graphics::queueAnimation(door, "animations/door.png", 4, 40, CELL, CELL, SIDE_BY_SIDE, false, &board);
    C_Graphics::queueAnimation(balloon, "animations/pop.png", 3, 40, CELL, CELL, SIDE_BY_SIDE, false, &board);
    C_Graphics::flushAnimationQueue();
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_TRUE(C_Graphics::animationQueue.empty());
    EXPECT_FALSE(C_Graphics::queuing);
    EXPECT_EQ(g_Game.recorder.delayedMs, 0);
}

TEST_F(AnimationTest, SingleAnimationPlaysAtOnceAndZeroStepsOnlySavesTheBackground)
{
    C_Entity* balloon = C_TestPiece::place(board, 2, 1, EID_BALLOON, "tiles/balloon.png", false);
    C_Graphics::animateTileOverSpace(balloon, "animations/pop.png", 3, 50, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_EQ(fake->count("switchBuffer"), 3);
    EXPECT_EQ(g_Game.recorder.delayedMs, 150);

    // The counts cover every recorded call, so the three switches of the first run must go before
    // zero is expected.
    fake->calls.clear();
    C_Graphics::animateTileOverSpace(balloon, "animations/pop.png", 0, 50, CELL, CELL, SIDE_BY_SIDE, false, &board);
    EXPECT_EQ(fake->count("switchBuffer"), 0);
    EXPECT_EQ(fake->count("saveScreenshot"), 1);
}

TEST_F(AnimationTest, AnimatedSeaCellIsRedrawnWithoutItsBridge)
{
    ASSERT_TRUE(board.addEntity(3, 2, 'w'));
    C_Entity* sea = board.getEntityPtrG(3, 2);
    C_Graphics::animateTileOverSpace(sea, "animations/bridge.png", 1, 10, CELL, CELL, SIDE_BY_SIDE, false, &board);

    // One frame shown, then drawn again unshown: the sea picture each time
    // under the animation, into the sea's own cell.
    std::vector<C_FakeCall> frame;
    // Stopping at the first switch keeps a single frame, and the destination test leaves out draws
    // into other cells.
    for (const C_FakeCall& c : fake->calls)
    {
        if (c.op == "switchBuffer")
            break;
        if (c.op == "draw" && c.dst == C_Rect(96, 64, 32, 32))
            frame.push_back(c);
    }
    // Stops the test before the indexing and back() below could read past a short list.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame[0].path, "images/images32/tiles/sea.png");
    EXPECT_EQ(frame[0].src, CELL);
    EXPECT_EQ(frame[1].path, "images/images32/tiles/sea.png");
    EXPECT_EQ(frame[1].src.y, 0);
    EXPECT_EQ(frame.back().path, "images/images32/animations/bridge.png");
    // Every side without water shows a shore edge from the second row.
    int shores = 0;
    // The lone sea cell has no water on its four sides, hence four edges; the sea picture itself
    // is read from row 0 and adds nothing.
    for (const C_FakeCall& c : frame)
        shores += c.src.y == 32 ? 1 : 0;
    EXPECT_EQ(shores, 4);
}
