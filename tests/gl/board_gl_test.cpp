// A board with pieces drawn by the front end into the real window, saved as a
// picture and compared pixel by pixel with what the cells should show.
#include "gl/gl_fixture.h"
#include "gl/kept_pictures.h"

#include <map>

#include "framework/board.h"
#include "presentation/test_piece.h"

namespace
{
// The fixture starts the front end as if on 31 October, and the Halloween wall is cyan. Going back
// to tileset 0 with no requested name lets the tests count on the default colours, such as a red
// wall.
void useDefaultLook()
{
    C_Graphics::currentTileset = C_Graphics::defaultTileset = 0;
    C_Graphics::requestedTilesetName = "";
    C_Graphics::switchTileset("");
}
}

TEST_F(GlTest, BoardFrameMatchesItsCells)
{
    useDefaultLook();
    C_Board board;
    C_TestPiece::place(board, 0, 0, EID_STATICBLOCK, "tiles/wall.png", false);
    C_TestPiece::place(board, 5, 3, EID_PLAYER, "tiles/player.png", false);
    C_TestPiece::place(board, 5, 3, EID_GOAL, "tiles/goal.png", true);
    C_TestPiece::place(board, 6, 3, EID_GOAL, "tiles/goal.png", true);
    // The far corner of the 32 by 24 cells that fill the 1024 by 768 window.
    C_TestPiece::place(board, 31, 23, EID_STATICBLOCK, "tiles/wall.png", false);

    C_Graphics::drawGame(&board, false, {}, C_Rect(0, 0, 32, 32), true, false);
    // Saved before the comparison, so the picture is there to look at even when pixels differ.
    saveFrame(keptPicture("gl_board.png"));

    // What each cell must show: the upper piece over the ground piece.
    std::map<std::pair<int, int>, C_Pixel> cells = {
        {{0, 0}, RED}, {{5, 3}, BLUE}, {{6, 3}, GREEN}, {{31, 23}, RED}};
    std::vector<unsigned char> frame(1024 * 768 * 4);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    int wrong = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
        {
            const auto it = cells.find({x / 32, y / 32});
            const C_Pixel want = it != cells.end() ? it->second : WHITE;
            // OpenGL returns the bottom row first, so window row y is at 767 - y: the top-left
            // pixel starts at byte 767 * 1024 * 4 = 3141632.
            const unsigned char* p = &frame[((767 - y) * 1024 + x) * 4];
            // The count rises only on a mismatch, and only the first four are printed; the check
            // after the loops still gives the full number.
            if (!(C_Pixel{p[0], p[1], p[2]} == want) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << C_Pixel{p[0], p[1], p[2]} << " not " << want;
        }
    EXPECT_EQ(wrong, 0);

    // The drawing was saved as the frame later effects paint over.
    gl()->clearScreen(0, 0, 0);
    // The back buffer was just blacked out, so the colours below can only come from the saved
    // frame.
    gl()->drawScreenshot();
    EXPECT_EQ(pixel(16, 16), RED);
    EXPECT_EQ(pixel(5 * 32 + 16, 3 * 32 + 16), BLUE);
    board.clear();
}

TEST_F(GlTest, HighlightsDimEverythingElse)
{
    useDefaultLook();
    C_Board board;
    C_TestPiece::place(board, 2, 2, EID_STATICBLOCK, "tiles/wall.png", false);
    board.setHighlight(C_Coord(2, 2));
    C_Graphics::drawGame(&board, false, {}, C_Rect(0, 0, 32, 32), true, false);
    EXPECT_EQ(pixel(2 * 32 + 16, 2 * 32 + 16), RED);
    const C_Pixel dimmed = pixel(500, 500);
    // Blending leaves 255 * 0.1 of the white and adds 0.1 * 255 * 0.9 of the grey: 25.5 + 22.95,
    // about 48.
    EXPECT_NEAR(dimmed.r, 48, 3) << "white under (0.1, 0.1, 0.1) at 0.9";
    board.clear();
}

TEST_F(GlTest, PreviewsUseTheEightPixelPictures)
{
    useDefaultLook();
    C_Board board;
    C_TestPiece::place(board, 31, 23, EID_STATICBLOCK, "tiles/wall.png", false);
    C_Graphics::drawGame(&board, false, {}, C_Rect(100, 50, 8, 8), false, false);
    // With 8-pixel cells from (100, 50), cell (31, 23) covers x 348 to 355 and y 234 to 241.
    // Yellow is the small wall picture; a shrunken 32-pixel one would be red. The next two checks
    // sit one pixel outside either edge.
    EXPECT_EQ(pixel(350, 236), YELLOW);
    EXPECT_EQ(pixel(347, 236), WHITE);
    EXPECT_EQ(pixel(356, 236), WHITE);
    board.clear();
}

TEST_F(GlTest, AfterAnAnimationTheSavedFrameHoldsItsLastFrame)
{
    useDefaultLook();
    C_Board& board = g_Game.board;
    board.clear();
    g_Game.setState(STATE_PLAYING);
    C_Entity* piece = C_TestPiece::place(board, 3, 3, EID_BALLOON, "tiles/player.png", false);
    C_TestPiece::place(board, 4, 3, EID_STATICBLOCK, "tiles/wall.png", false);

    // Three frames of the strip: the last is cyan over magenta.
    C_Graphics::animateTileOverSpace(piece, "tiles/strip.png", 3, 10, C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32),
                                     C_Coord(-1, -1), false, &board);
    // Three frames of 10 ms each, taken from the recorder, as the fixture skips real delays.
    EXPECT_EQ(g_Game.recorder.delayedMs, 30);
    gl()->clearScreen(0, 0, 0);
    gl()->drawScreenshot();
    // Cell (3, 3) starts at y 96, so offsets 4 and 28 fall in the upper and lower halves of the
    // frame.
    EXPECT_EQ(pixel(3 * 32 + 16, 3 * 32 + 4), CYAN);
    EXPECT_EQ(pixel(3 * 32 + 16, 3 * 32 + 28), MAGENTA);
    EXPECT_EQ(pixel(4 * 32 + 16, 3 * 32 + 16), RED) << "the rest of the board is the background";
    board.clear();
    // g_Game is shared, so its state is put back for the tests that follow.
    g_Game.setState(STATE_MAIN_MENU);
}
