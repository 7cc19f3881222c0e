// What the rules ask of the screens reaches the drawing: a whole redraw or the
// slide of one piece, the minimap, message boxes, and the sea that a floating
// piece slides into drawn over it.
#include "presentation/graphics_fixture.h"
#include "presentation/test_piece.h"

#include "framework/board.h"
#include "game/game.h"
#include "game/presenter.h"
#include "presentation/screen_presenter.h"
#include "presentation/sound.h"

#include <boost/filesystem.hpp>

namespace
{
// Adds the names of the renderer's calls in the order they came, for tests where the sequence
// matters more than the arguments.
class ScreenPresenterTest : public PlayingTest
{
protected:
    std::vector<std::string> ops() const
    {
        std::vector<std::string> o;
        for (const C_FakeCall& c : fake->calls)
            o.push_back(c.op);
        return o;
    }
};
}

TEST_F(ScreenPresenterTest, ARedrawWithoutAPieceShowsTheWholeBoardAndWithOneSlidesIt)
{
    C_TestPiece* piece = C_TestPiece::place(board, 4, 5, EID_BLACKBALL, "tiles/ball.png", false);
    // The previous position is one square away, so the piece has a slide to show.
    piece->setPrevPos(C_Coord(5, 5));

    g_Game.presenter().redraw(nullptr);
    EXPECT_EQ(fake->count("clearScreen"), 1) << "the board drawn afresh";
    EXPECT_EQ(fake->count("drawScreenshot"), 0);
    EXPECT_EQ(fake->count("switchBuffer"), 1) << "and shown once";

    fake->calls.clear();
    g_Game.presenter().redraw(piece);
    // A slide of one square takes five frames, and each needs the saved frame beneath it and a
    // buffer switch of its own.
    EXPECT_EQ(fake->count("drawScreenshot"), 5) << "a slide paints over the saved frame";
    EXPECT_EQ(fake->count("switchBuffer"), 5);
}

TEST_F(ScreenPresenterTest, TheMinimapIsSavedThroughTheRenderer)
{
    g_Game.presenter().saveMinimap();
    const std::vector<std::string> o = ops();
    // front and back need a list that is not empty, so a failure here must stop the test.
    ASSERT_FALSE(o.empty());
    // Start first and end last puts every other recorded call between the two.
    EXPECT_EQ(o.front(), "saveMinimapStart");
    EXPECT_EQ(o.back(), "saveMinimapEnd");
}

TEST_F(ScreenPresenterTest, AMessageBoxKeepsItsTitleAndText)
{
    C_Graphics::showMessageBox("Level error", "No player in level 3.");
    EXPECT_EQ(fake->messageBoxes, std::vector<std::string>{"Level error: No player in level 3."});
}

TEST_F(ScreenPresenterTest, APieceSlidingOntoOpenWaterSlidesUnderItsWaves)
{
    // The water goes in first and the piece then joins it on the same square, so both are there
    // when the slide is drawn.
    board.addEntity(4, 5, 'w');
    C_TestPiece* piece = C_TestPiece::place(board, 4, 5, EID_PUSHBLOCK, "tiles/pushblock.png", false);
    piece->setPrevPos(C_Coord(3, 5));
    C_Graphics::animate(piece, nullptr, &board);

    // Each frame: the piece, then the water over it (the waves and the shore
    // edge below), all moved by the same step.
    const std::vector<C_FakeCall> draws = fake->only("draw");
    // Five frames of three draws each. Frame 2, for instance, is draws 6, 7 and 8, with the piece
    // 6 * 2 = 12 pixels right of where it began and the waves 4 pixels to the left of the piece.
    ASSERT_EQ(draws.size(), 15u);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(draws[3 * i].path, "images/images32/tiles/pushblock.png");
        EXPECT_EQ(draws[3 * i].dst.x, draws[0].dst.x + 6 * i);
        EXPECT_EQ(draws[3 * i + 1].path, "images/images32/tiles/sea.png");
        EXPECT_EQ(draws[3 * i + 2].path, "images/images32/tiles/sea.png");
        EXPECT_EQ(draws[3 * i + 1].dst.x, draws[3 * i].dst.x - 4);
    }
}

TEST_F(ScreenPresenterTest, ZoomingKeepsThePlayerInView)
{
    C_TestPiece::place(board, 20, 15, EID_PLAYER, "tiles/player.png", false);
    for (bool in : {true, false})
    {
        SCOPED_TRACE(in ? "zoom in" : "zoom out");
        // Without this, zooming out could pass on the camera call left over from zooming in.
        fake->calls.clear();
        if (in)
            g_Game.zoomIn();
        else
            g_Game.zoomOut();
        const std::vector<std::string> o = ops();
        ASSERT_FALSE(o.empty());
        EXPECT_EQ(o.back(), "centreCamera") << "the camera follows the new zoom";
    }
}

// This uses a real sound bank and so depends on an audio device. The folder is made inside the
// fixture's private directory and stays empty, so the bank's own error line is the sign that the
// request reached it.
TEST_F(ScreenPresenterTest, SoundsArePlayedByTheScreensOwnBank)
{
    boost::filesystem::create_directories("sounds");
    // The skip comes before stdout is captured, so it leaves no capture open.
    if (!screens().soundBank->init())
        GTEST_SKIP() << "no audio device";
    g_Game.soundOn = true;
    testing::internal::CaptureStdout();
    g_Game.presenter().playSound("missing.wav");
    const std::string said = testing::internal::GetCapturedStdout();
    screens().soundBank->cleanUp();
    EXPECT_EQ(said, "Error playing sound (not found): sounds/missing.wav\n") << "the bank was asked for it";
}
