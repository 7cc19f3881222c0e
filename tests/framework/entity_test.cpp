/*
 * Checks what a single piece does outside of a full move: its starting state, how it turns and how
 * it is drawn. Drawing goes through preDraw, which may shrink or shift the target rectangle, then
 * getDrawList, which picks the image part, then getPostDrawList, which lays further images on top.
 * Fire and sea animate through a counter shared by their class, so the tests set its steps by hand
 * before checking a frame.
 */
#include "tests/framework/framework_fixture.h"

using EntityTest = FrameworkTest;

namespace
{
// Column 2, row 3 in cells of 32 pixels. An origin away from zero lets a lost offset show up.
const C_Rect CELL(64, 96, 32, 32);
}

TEST_F(EntityTest, AFreshPieceHasNoHistory)
{
    TestMover m(3, 4, &board);
    EXPECT_EQ(m.getBuddy(), -1);
    EXPECT_FALSE(m.touched());
    EXPECT_FALSE(m.getMovedThisTurn());
    EXPECT_EQ(m.getPrevPos(), m.getPos());
    EXPECT_EQ(m.getPos(), C_Coord(3, 4));
    m.setBuddy(7);
    m.touch();
    EXPECT_EQ(m.getBuddy(), 7);
    EXPECT_TRUE(m.touched());
}

TEST_F(EntityTest, DirectionalTogglesTurnClockwise)
{
    C_Arrow arrow(0, 0, '^', &board);
    EXPECT_EQ(arrow.getDirection(), C_Coord(0, -1));
    EXPECT_EQ(arrow.getPreviousDirection(), C_Coord(0, -1)); // decoding leaves no history
    const C_Coord expected[] = {C_Coord(1, 0), C_Coord(0, 1), C_Coord(-1, 0), C_Coord(0, -1)};
    C_Coord before = arrow.getDirection();
    for (const C_Coord& e : expected)
    {
        // The qualified call bypasses any toggle of the arrow's own, so the shared quarter turn is
        // what gets tested; four of them lead from up back to up.
        arrow.C_DirectionalEntity::toggle(nullptr);
        EXPECT_EQ(arrow.getDirection(), e);
        EXPECT_EQ(arrow.getPreviousDirection(), before);
        before = e;
    }
    // initDirection writes both the current and the previous direction, while setDirection moves
    // the old current one into previous.
    arrow.initDirection(1, 0);
    EXPECT_EQ(arrow.getPreviousDirection(), C_Coord(1, 0));
    arrow.setDirection(0, 1);
    EXPECT_EQ(arrow.getPreviousDirection(), C_Coord(1, 0));
}

TEST_F(EntityTest, PlainPieceDrawsItsImageOnce)
{
    fillBoard(board, {"c"});
    C_Entity* chest = board.getEntityPtr(0, 0);
    C_DrawList list = chest->C_Entity::getDrawList(C_Rect(0, 0, 32, 32), CELL);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.getPath(0), chest->getImage());
    EXPECT_EQ(list.getDst(0), CELL);
}

TEST_F(EntityTest, AnimatedPieceDrawsItsFrameAndAdvances)
{
    fillBoard(board, {"F"});
    C_Entity* fire = board.getEntityPtr(0, 0);
    C_Animation* anim = fire->getAnimation();
    ASSERT_EQ(anim, C_Fire::getAnimationS());
    anim->steps = 1;
    C_DrawList list = fire->C_Entity::getDrawList(C_Rect(0, 0, 32, 32), CELL);
    // Step 1 selects the frame at x = 1 * 32. Drawing also advances the counter, here from 1 round
    // to 0, so asking for the list twice gives different frames.
    EXPECT_EQ(list.getSrc(0), C_Rect(32, 0, 32, 32));
    EXPECT_EQ(anim->getSteps(), 0);
}

TEST_F(EntityTest, CarriedPiecesAreDrawnSmaller)
{
    // Read in pairs, ground then upper: a block on a belt, a beam on a belt, a block on a plate,
    // and a bare plate.
    fillBoard(board, {"]p]:$p$ "}, true);
    C_Entity* onBelt = board.getEntityPtr(0, 0);
    C_Entity* beam = board.getEntityPtr(1, 0);
    C_Entity* belt = board.getEntityPtrG(0, 0);
    C_Entity* onPlate = board.getEntityPtr(2, 0);
    // 22 pixels centred in 32 leave a margin of 5, hence 64 + 5 and 96 + 5. The beam stays full
    // size although it is over a belt.
    EXPECT_EQ(onBelt->preDraw(CELL), C_Rect(69, 101, 22, 22));
    EXPECT_EQ(onPlate->preDraw(CELL), C_Rect(69, 101, 22, 22));
    EXPECT_EQ(beam->preDraw(CELL), CELL);
    EXPECT_EQ(belt->preDraw(CELL), CELL);
    // Other sizes (the level previews) are never changed.
    EXPECT_EQ(onBelt->preDraw(C_Rect(0, 0, 8, 8)), C_Rect(0, 0, 8, 8));
}

TEST_F(EntityTest, FloatingPiecesBobOnOpenSeaOnly)
{
    fillBoard(board, {"w0DX"}, true);
    C_Entity* floating = board.getEntityPtr(0, 0);
    C_Entity* onBridge = board.getEntityPtr(1, 0);
    C_Sea::getAnimationS()->steps = 1;
    // A width of 24 leaves a margin of 4, so x is 68. The height follows the sea's step: y is 104
    // at step 1 and 102 at step 0.
    EXPECT_EQ(floating->preDraw(CELL), C_Rect(68, 104, 24, 24));
    // The piece's shrunken, shifted rectangle goes in, and the water drawn over it has to find its
    // way back to the full cell.
    C_DrawList over = floating->getPostDrawList(C_Rect(0, 0, 32, 32), C_Rect(68, 104, 24, 24));
    ASSERT_GE(over.size(), 1);
    ASSERT_LE(over.size(), 2);
    EXPECT_EQ(over.getPath(0), "tiles/sea.png");
    EXPECT_EQ(over.getDst(0), C_Rect(64, 96, 32, 32)); // back on the cell
    EXPECT_EQ(over.getSrc(0), C_Rect(32, 64, 32, 32));

    C_Sea::getAnimationS()->steps = 0;
    EXPECT_EQ(floating->preDraw(CELL), C_Rect(68, 102, 24, 24));

    // A lowered drawbridge makes the water a crossing: nothing floats there.
    EXPECT_EQ(onBridge->preDraw(CELL), CELL);
    EXPECT_EQ(onBridge->getPostDrawList(C_Rect(0, 0, 32, 32), CELL).size(), 0);
}
