// The board drawing and the slide of a moved piece, against a recording renderer.
#include "presentation/graphics_fixture.h"
#include "presentation/test_piece.h"

#include "framework/Const.h"
#include "game/game.h"

namespace
{
// Draws small boards through C_Graphics and reads back from the recording renderer which pictures
// went where and in what order. A test places pieces on the played board, calls drawGame, animate,
// saveMinimap or animateZoomOnPlayer, then compares the recorded calls with fixed pixel
// rectangles. The board and the rest of g_Game outlive a single test, so what a test changes there
// has to be put back by the fixture or by the test itself. Recorded calls pile up, so
// calls.clear() comes before a second drawing whenever the earlier calls would disturb the result.
const C_Rect TILES(0, 0, 32, 32);

class BoardDrawingTest : public PlayingTest
{
protected:
    // Keeps the order of the calls and leaves out clearing, dimming and buffer swaps, so a whole
    // drawing can be compared with one vector.
    std::vector<std::string> drawnPaths() const
    {
        std::vector<std::string> paths;
        for (const C_FakeCall& c : fake->only("draw"))
            paths.push_back(c.path);
        return paths;
    }
};
}

TEST_F(BoardDrawingTest, GroundLayerIsDrawnBeforeTheUpperLayer)
{
    // The player is listed before the ice under it, and the ice is in the
    // cell after it: the ice must still be drawn first.
    C_TestPiece::place(board, 3, 4, EID_PLAYER, "tiles/player.png", false);
    C_TestPiece::place(board, 3, 4, EID_ICE, "tiles/ice.png", true);
    C_TestPiece::place(board, 4, 4, EID_ICE, "tiles/ice.png", true);
    C_Graphics::drawGame(&board, false, {}, TILES, true, false);

    ASSERT_FALSE(fake->calls.empty());
    EXPECT_EQ(fake->calls.front().op, "clearScreen");
    EXPECT_EQ(fake->calls.back().op, "saveScreenshot") << "an unshown, cleared drawing becomes the saved frame";
    EXPECT_EQ(fake->count("switchBuffer"), 0);
    const std::vector<C_FakeCall> draws = fake->only("draw");
    // Both ice cells come before the player although the player shares the first one, so the
    // layers are separate passes over the board. Cell (3, 4) starts at 3 * 32 = 96 and 4 * 32 =
    // 128.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].path, "images/images32/tiles/ice.png");
    EXPECT_EQ(draws[0].dst, C_Rect(96, 128, 32, 32));
    EXPECT_EQ(draws[0].src, C_Rect(0, 0, 32, 32));
    EXPECT_EQ(draws[1].dst, C_Rect(128, 128, 32, 32));
    EXPECT_EQ(draws[2].path, "images/images32/tiles/player.png");
}

TEST_F(BoardDrawingTest, PreviewAreaUsesEightPixelPictures)
{
    C_TestPiece::place(board, 31, 23, EID_PICKAXE, "tiles/pickaxe.png", false);
    // The rectangle holds the origin of the area and the size of one cell. For the last cell of
    // the board that gives 100 + 31 * 8 = 348 and 50 + 23 * 8 = 234.
    C_Graphics::drawGame(&board, false, {}, C_Rect(100, 50, 8, 8), false, false);

    ASSERT_EQ(fake->calls.size(), 1u) << "neither cleared, shown nor saved";
    const C_FakeCall draw = fake->calls[0];
    EXPECT_EQ(draw.path, "images/images8/tiles/pickaxe.png");
    EXPECT_EQ(draw.dst, C_Rect(348, 234, 8, 8));
    EXPECT_EQ(draw.src, C_Rect(0, 0, 8, 8));
}

TEST_F(BoardDrawingTest, SkippedPiecesLeaveTheOtherLayerShowing)
{
    C_Entity* player = C_TestPiece::place(board, 2, 2, EID_PLAYER, "tiles/player.png", false);
    C_TestPiece::place(board, 2, 2, EID_GOAL, "tiles/goal.png", true);

    C_Graphics::drawGame(&board, false, {player}, TILES, false, false);
    EXPECT_EQ(drawnPaths(), std::vector<std::string>{"images/images32/tiles/goal.png"});

    // Without this the goal from the first drawing would be counted again, giving three paths
    // instead of two.
    fake->calls.clear();
    C_Graphics::drawGame(&board, false, {nullptr}, TILES, false, false);
    EXPECT_EQ(drawnPaths().size(), 2u) << "a null entry leaves nothing out";
}

TEST_F(BoardDrawingTest, AllButHighlightedCellsAreDimmed)
{
    C_Graphics::drawGame(&board, false, {}, TILES, false, false);
    EXPECT_EQ(fake->count("drawColor"), 0);

    board.setHighlight(C_Coord(5, 6));
    C_Graphics::drawGame(&board, false, {}, TILES, false, false);
    const std::vector<C_FakeCall> dims = fake->only("drawColor");
    // The board has 32 * 24 = 768 cells and one is highlighted, which leaves 767. Empty cells are
    // dimmed too, as no piece was placed here.
    ASSERT_EQ(dims.size(), 767u);
    for (const C_FakeCall& c : dims)
    {
        EXPECT_FALSE(c.dst == C_Rect(160, 192, 32, 32));
        EXPECT_FLOAT_EQ(c.color[0], 0.1f);
        EXPECT_FLOAT_EQ(c.color[3], 0.9f);
    }
}

TEST_F(BoardDrawingTest, MessageStripCountsDownThenDisappears)
{
    // The strip is placed from the picture's height: the border is 4 pixels higher, 30 + 4 = 34,
    // so it starts at 768 - 34 = 734, and the text lies 2 pixels lower at 736.
    fake->setSize("images/images32/misc/en/gamesaved.png", 200, 30);
    g_Game.showMessage("gamesaved", 3);
    for (int frame = 0; frame < 4; ++frame)
    {
        fake->calls.clear();
        // Shown and unshown drawings alternate, so both kinds must use up one of the three message
        // frames.
        C_Graphics::drawGame(&board, frame % 2 == 0, {}, TILES, true, false);
        const std::vector<C_FakeCall> draws = fake->only("draw");
        if (frame < 3)
        {
            ASSERT_EQ(draws.size(), 2u) << "frame " << frame;
            EXPECT_EQ(draws[0].path, "images/images32/misc/message_border.png");
            EXPECT_EQ(draws[0].dst, C_Rect(0, 734, 200, 34));
            EXPECT_EQ(draws[1].path, "images/images32/misc/en/gamesaved.png");
            EXPECT_EQ(draws[1].dst, C_Rect(0, 736, 200, 30));
        }
        else
            EXPECT_TRUE(draws.empty());
    }
    EXPECT_EQ(g_Game.getMessage(), "");

    // Outside play a message is erased by the first drawing, unseen.
    g_Game.setState(STATE_MAIN_MENU);
    g_Game.showMessage("gamesaved", 3);
    fake->calls.clear();
    C_Graphics::drawGame(&board, true, {}, TILES, true, false);
    EXPECT_EQ(fake->count("draw"), 0);
    EXPECT_EQ(g_Game.getMessage(), "");
}

TEST_F(BoardDrawingTest, PresentedDrawingShowsTheFrameAndTheMinimap)
{
    C_Graphics::drawGame(&board, true, {}, TILES, true, false);
    EXPECT_EQ(fake->count("switchBuffer"), 1);
    EXPECT_EQ(fake->count("saveScreenshot"), 0);
    EXPECT_EQ(fake->count("drawMinimap"), 0) << "minimap off";

    g_Game.minimapEnabled = true;
    fake->calls.clear();
    C_Graphics::drawGame(&board, true, {}, TILES, true, false);
    // Switched off before the checks, because a failing ASSERT leaves the test at once and g_Game
    // would carry the setting into the next one.
    g_Game.minimapEnabled = false;
    ASSERT_EQ(fake->count("drawMinimap"), 1);
    // The minimap has to be the last thing drawn before the swap, or it would be missing from the
    // frame or covered by it.
    EXPECT_EQ(fake->calls[fake->calls.size() - 2].op, "drawMinimap");
    EXPECT_EQ(fake->calls.back().op, "switchBuffer");
}

TEST_F(BoardDrawingTest, SlideLeftMovesSixPixelsAFrame)
{
    C_TestPiece* piece = C_TestPiece::place(board, 4, 5, EID_BLACKBALL, "tiles/ball.png", false);
    piece->setPrevPos(C_Coord(5, 5));
    // The piece already stands on its new cell, and the slide runs from the previous one: x goes
    // 154, 148, 142, 136, 130. The last step stays 2 pixels short of the final 128.
    C_Graphics::animate(piece, nullptr, &board);

    const std::vector<C_FakeCall> draws = fake->only("draw");
    ASSERT_EQ(draws.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(draws[i].dst, C_Rect(160 - 6 * (i + 1), 160, 32, 32)) << "frame " << i;
    // The background is saved once and laid down again under each of the five frames, so a frame
    // draws only the moving piece as a picture.
    EXPECT_EQ(fake->calls.front().op, "saveScreenshot");
    EXPECT_EQ(fake->count("drawScreenshot"), 5);
    EXPECT_EQ(fake->count("switchBuffer"), 5);
    EXPECT_EQ(g_Game.recorder.delayedMs, 25);
}

TEST_F(BoardDrawingTest, SlideOntoABeltIsSlowerAndShrunk)
{
    C_TestPiece::place(board, 6, 7, EID_CONVEYORBELT, "tiles/conveyor.png", true);
    C_TestPiece* piece = C_TestPiece::place(board, 6, 7, EID_PUSHBLOCK, "tiles/pushblock.png", false);
    piece->setPrevPos(C_Coord(6, 6));
    C_Graphics::animate(piece, nullptr, &board);

    const std::vector<C_FakeCall> draws = fake->only("draw");
    // The belt lies on the board but adds no draw of its own, so all five belong to the block.
    ASSERT_EQ(draws.size(), 5u);
    // On a belt the picture is inset by 5 pixels on each side, 32 - 2 * 5 = 22, while the step
    // stays 6 pixels: y is 203 in the first frame and 227 in the last.
    EXPECT_EQ(draws[0].dst, C_Rect(6 * 32 + 5, 6 * 32 + 5 + 6, 22, 22));
    EXPECT_EQ(draws[4].dst, C_Rect(6 * 32 + 5, 6 * 32 + 5 + 30, 22, 22));
    EXPECT_EQ(g_Game.recorder.delayedMs, 125);
}

TEST_F(BoardDrawingTest, MinimapAndIrisDrawTheWholePlayedBoardUnshown)
{
    C_TestPiece::place(board, 1, 1, EID_PLAYER, "tiles/player.png", false);
    // Zooming in lowers the zoom value and records no call, which is why the list below can start
    // with saveMinimapStart.
    for (int i = 0; i < 8; ++i)
        C_Graphics::zoomIn();
    C_Graphics::saveMinimap();
    std::vector<std::string> ops;
    // The name is added to show which copy the save went to: it must fall between start and end to
    // carry the minimap's name.
    for (const C_FakeCall& c : fake->calls)
        ops.push_back(c.op == "saveScreenshot" ? c.op + " " + c.path : c.op);
    const std::vector<std::string> minimap = {"saveMinimapStart", "clearScreen", "draw",
                                              "saveScreenshot *minimap", "saveMinimapEnd"};
    EXPECT_EQ(ops, minimap);
    EXPECT_LT(fake->getZoom(), 1.0f) << "the minimap leaves the zoom alone";

    fake->calls.clear();
    C_Graphics::animateZoomOnPlayer(true, 20);
    ops.clear();
    for (const C_FakeCall& c : fake->calls)
        ops.push_back(c.op);
    // Unlike the minimap, the iris resets the zoom first, so the saved frame covers the whole
    // screen. Neither list has a switchBuffer, so the player sees no intermediate drawing.
    const std::vector<std::string> iris = {"resetZoom", "clearScreen", "draw", "saveScreenshot",
                                           "animateZoomOnPlayer"};
    EXPECT_EQ(ops, iris);
    EXPECT_EQ(fake->getZoom(), 1.0f);
}
