// The iris is drawn over the frame that was on screen when it started, not
// over an older saved one.
#include "tests/gl/gl_fixture.h"

#include "framework/board.h"

TEST_F(GlTest, TheIrisOpensOnTheFrameDrawnLast)
{
    C_Board& board = g_Game.board;
    board.clear();
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(board.addEntity(15, 11, '@'));
    // An older saved frame, then the frame the iris must keep.
    gl()->clearScreen(0, 0, 255);
    gl()->saveScreenshot(false);
    gl()->clearScreen(255, 0, 0);
    gl()->animateZoomOnPlayer(true, 5);
    // Closed: only the player's tile is left open, showing the red frame.
    EXPECT_EQ(pixel(15 * 32 + 16, 11 * 32 + 16), RED);
    EXPECT_EQ(pixel(100, 100), BLACK);
    board.clear();
    g_Game.setState(STATE_MAIN_MENU);
}
