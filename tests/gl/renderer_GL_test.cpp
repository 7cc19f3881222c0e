// The OpenGL renderer in a real window: every check draws and reads the back
// buffer back.
#include "gl/gl_fixture.h"

#include "framework/board.h"

namespace
{
// Draws solid-colour pictures at known rectangles and compares single pixels, so a wrong source
// rectangle, flip, blend or projection shows as a wrong colour. The tests share one window, its
// loaded textures and the global game. Before a test body runs, the fixture resets the zoom,
// clears to white and empties the recorder and the message box list, so white means that nothing
// was drawn there. The count of shown frames is not reset, which is why it is compared as a
// difference.
const std::string STRIP = "images/images32/tiles/strip.png";
}

// The start values were captured during suite set-up, because the live title, look and message
// boxes have changed by the time a test body runs.
TEST_F(GlTest, StartsInACentredWindowWithTheSeasonsLook)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(gl()->getWindow(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(startTitle, "mirvok");
    EXPECT_EQ(SDL_GetWindowFlags(gl()->getWindow()) & SDL_WINDOW_FULLSCREEN, 0u) << "the test screen is large";
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);

    // 31 October picked the Halloween look, with its own pictures and clear colour.
    EXPECT_EQ(startLook, "_halloween");
    EXPECT_EQ(startWallPath, "images/images32_halloween/tiles/wall.png");
    C_Graphics::currentTileset = C_Graphics::defaultTileset = 1;
    C_Graphics::switchTileset("_halloween");
    ASSERT_EQ(C_Graphics::getCurrentTileset(), "_halloween");
    C_Graphics::clearScreen();
    EXPECT_EQ(pixel(500, 500), (C_Pixel{77, 77, 77}));
    C_Rect tile(0, 0, 32, 32);
    C_Graphics::draw("tiles/wall.png", nullptr, &tile, false);
    // The same file name is red in the default folder and yellow in the 8-pixel one, so cyan
    // proves that the picture came from the Halloween folder.
    EXPECT_EQ(pixel(16, 16), CYAN);
    C_Graphics::toggleTileset();
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "");
}

TEST_F(GlTest, DamagedPictureShowsTheErrorPictureAfterOneBox)
{
    // This is the copy taken at start. The live list was emptied in SetUp, so a box found there
    // later must come from this test.
    ASSERT_EQ(startBoxes.size(), 1u);
    EXPECT_EQ(startBoxes[0].first, "Image error");
    EXPECT_NE(startBoxes[0].second.find("images/images32/tiles/damaged.png"), std::string::npos);

    const std::string damaged = "images/images32/tiles/damaged.png";
    EXPECT_EQ(gl()->getTexture(damaged), gl()->getTexture("images/images32/tiles/error.png"));
    gl()->loadImage(damaged);
    EXPECT_TRUE(C_System::shownMessageBoxes().empty()) << "a path is tried once";
    C_Rect src(0, 0, 32, 32);
    C_Rect dst(10, 10, 32, 32);
    gl()->draw(damaged, &src, &dst, false);
    EXPECT_EQ(pixel(20, 20), MAGENTA);
}

TEST_F(GlTest, SourceRectanglesAndVerticalFlip)
{
    // Column 1 of the strip: blue over yellow.
    C_Rect src(32, 0, 32, 32);
    // The 32-pixel column is doubled to 64, which puts the colour change at y 32: (10, 10) lies in
    // the upper half, (50, 50) in the lower, and x 70 is outside.
    C_Rect dst(0, 0, 64, 64);
    gl()->draw(STRIP, &src, &dst, false);
    EXPECT_EQ(pixel(10, 10), BLUE);
    EXPECT_EQ(pixel(50, 50), YELLOW);
    EXPECT_EQ(pixel(70, 10), WHITE);

    gl()->draw(STRIP, &src, &dst, true);
    EXPECT_EQ(pixel(10, 10), YELLOW);
    EXPECT_EQ(pixel(50, 50), BLUE);

    // The whole picture flipped is upside down, not mirrored left to right.
    C_Rect whole(100, 100, 128, 32);
    // The strip covers x 100..227 and y 100..131, with its halves meeting at y 116. Column 0 is
    // red over green, so green on top at x 105 means upside down; a left-right mirror would put
    // column 3, white over black, there.
    gl()->draw(STRIP, nullptr, &whole, true);
    EXPECT_EQ(pixel(105, 105), GREEN);
    EXPECT_EQ(pixel(105, 125), RED);
    EXPECT_EQ(pixel(220, 105), BLACK);
}

TEST_F(GlTest, PixelFormatsLoadWithTheirColours)
{
    // 24-bit RGB three pixels wide (rows padded to 4 bytes), 32-bit BGRA, and
    // an 8-bit paletted picture that must be converted, not over-read.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 0, 255));
    SDL_Rect first{0, 0, 1, 2};
    SDL_FillRect(rgb, &first, SDL_MapRGB(rgb->format, 255, 0, 0));
    // save() also frees the surface, so it must not be used or freed after this call.
    save("formats/rgb.png", rgb);

    SDL_Surface* bgra = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(bgra, nullptr, SDL_MapRGBA(bgra->format, 0, 255, 0, 255));
    save("formats/bgra.bmp", bgra);

    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[2] = {{255, 255, 0, 255}, {0, 255, 255, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
    // For an 8-bit surface the fill value is the palette index itself. Index 1 is cyan and index 0
    // yellow, so a wrong lookup would change the colour.
    SDL_FillRect(indexed, nullptr, 1);
    save("formats/indexed.png", indexed);

    struct Case { const char* path; int x; C_Pixel left, right; };
    const Case cases[] = {{"formats/rgb.png", 0, RED, BLUE},
                          {"formats/bgra.bmp", 200, GREEN, GREEN},
                          {"formats/indexed.png", 400, CYAN, CYAN}};
    for (const Case& c : cases)
    {
        gl()->loadImage(c.path);
        ASSERT_NE(gl()->getTexture(c.path), 0u) << c.path;
        // A failed load can also give a nonzero texture, that of the error picture, so the check
        // against 0 is not enough.
        EXPECT_EQ(gl()->getTexture(c.path) == gl()->getTexture("images/images32/tiles/error.png"), false);
        // Three source pixels stretched to 150 make bands of 50, so x + 10 samples the first and x
        // + 140 the last. The cases start 200 apart and do not overlap.
        C_Rect dst(c.x, 300, 150, 60);
        gl()->draw(c.path, nullptr, &dst, false);
        EXPECT_EQ(pixel(c.x + 10, 330), c.left) << c.path;
        EXPECT_EQ(pixel(c.x + 140, 330), c.right) << c.path;
    }
    EXPECT_TRUE(C_System::shownMessageBoxes().empty());

    const unsigned int texture = gl()->getTexture("formats/rgb.png");
    gl()->loadImage("formats/rgb.png");
    EXPECT_EQ(gl()->getTexture("formats/rgb.png"), texture) << "one texture per path";
    EXPECT_EQ(gl()->getImageSize("formats/rgb.png").w, 3);
}

TEST_F(GlTest, AlphaBlendsOverTheFrame)
{
    C_Rect dst(0, 0, 32, 32);
    gl()->draw("images/images32/tiles/glass.png", nullptr, &dst, false);
    const C_Pixel glass = pixel(16, 16);
    EXPECT_EQ(glass.r, 255);
    // Red with alpha 128 over white leaves 255 * 127 / 255 = 127 of green, while red stays at 255.
    // The tolerance of 2 allows for rounding in the driver.
    EXPECT_NEAR(glass.g, 127, 2);

    C_Rect shade(100, 0, 32, 32);
    gl()->drawColor(&shade, 0, 0, 0, 0.5f);
    EXPECT_NEAR(pixel(110, 10).r, 127, 2);
    // Colour is white again for the next picture.
    C_Rect after(200, 0, 32, 32);
    gl()->draw("images/images32/tiles/player.png", nullptr, &after, false);
    EXPECT_EQ(pixel(210, 10), BLUE);
}

TEST_F(GlTest, SavedFrameComesBackUpright)
{
    C_Rect top(0, 0, 1024, 100);
    gl()->drawColor(&top, 1, 0, 0, 1);
    gl()->saveScreenshot(false);
    // Blue wipes the window, so the red and white read later can only come from the saved copy.
    // Red near the top and white near the bottom show that it is not upside down.
    gl()->clearScreen(0, 0, 255);
    EXPECT_EQ(pixel(10, 10), BLUE);
    gl()->drawScreenshot();
    EXPECT_EQ(pixel(10, 10), RED);
    EXPECT_EQ(pixel(10, 700), WHITE);
}

TEST_F(GlTest, RenderTargetIsDrawnUprightWithFlipAndFadesInTwentyThreeFrames)
{
    C_Rect whole(0, 0, 1024, 768);
    gl()->renderToTextureStart("tex_test", &whole);
    C_Rect corner(0, 0, 100, 100);
    gl()->drawColor(&corner, 1, 0, 0, 1);
    // Drawing goes to the texture until this call, so the window can be read again only after it.
    gl()->renderToTextureEnd("tex_test", &whole);
    EXPECT_EQ(gl()->getImageSize("tex_test").w, 1024);
    EXPECT_EQ(pixel(10, 10), WHITE) << "the window was not drawn into";

    gl()->draw("tex_test", nullptr, &whole, true);
    EXPECT_EQ(pixel(10, 10), RED);
    EXPECT_EQ(pixel(10, 700), WHITE) << "the target's clear colour is transparent";

    const long before = gl()->getFramesShown();
    gl()->saveScreenshot(false);
    gl()->fadeIn("tex_test", false, true);
    EXPECT_EQ(gl()->getFramesShown() - before, 23);
    // The recorder was cleared in SetUp and nothing before the fade adds to it, so the total is 23
    // frames of 40 ms, 920 ms.
    EXPECT_EQ(g_Game.recorder.delayedMs, 23 * 40);

    const long after = gl()->getFramesShown();
    gl()->fadeIn("never made", false, true);
    EXPECT_EQ(gl()->getFramesShown(), after);
}

TEST_F(GlTest, IrisFrameCounts)
{
    C_Board& board = g_Game.board;
    board.clear();
    g_Game.setState(STATE_PLAYING);
    const long start = gl()->getFramesShown();
    gl()->animateZoomOnPlayer(true, 20);
    EXPECT_EQ(gl()->getFramesShown(), start) << "no player: nothing to close on";

    ASSERT_TRUE(board.addEntity(0, 0, '@'));
    gl()->animateZoomOnPlayer(true, 20);
    // The call without a player showed no frame, so the count taken before it still serves as the
    // start. The delay total of 51 * 20 + 150 = 1170 ms likewise shows that it recorded no wait.
    EXPECT_EQ(gl()->getFramesShown() - start, 51);
    EXPECT_EQ(g_Game.recorder.delayedMs, 51 * 20 + 150);

    board.clear();
    ASSERT_TRUE(board.addEntity(15, 11, '@'));
    // Without this the 1170 ms of the closing run would be added to the opening one, which should
    // give 31 * 5 + 150 = 305. Direction, player position and delay all differ between the runs,
    // so the two frame counts are separate expectations.
    g_Game.recorder.clear();
    const long opening = gl()->getFramesShown();
    gl()->animateZoomOnPlayer(false, 5);
    EXPECT_EQ(gl()->getFramesShown() - opening, 31);
    EXPECT_EQ(g_Game.recorder.delayedMs, 31 * 5 + 150);
    board.clear();
    // The board and the state belong to the global game and outlive this test, so they are put
    // back for the tests that follow.
    g_Game.setState(STATE_MAIN_MENU);
}

TEST_F(GlTest, MinimapCoversTheMiddleOfTheView)
{
    gl()->saveMinimapStart();
    EXPECT_EQ(gl()->getSavedScreen(), "*minimap");
    gl()->clearScreen(0, 0, 0);
    // Between the start and end calls the saved screen is the minimap, so this black frame goes
    // there and not into the ordinary screen copy.
    gl()->saveScreenshot(false);
    gl()->saveMinimapEnd();
    EXPECT_EQ(gl()->getSavedScreen(), "*screen copy");

    gl()->clearScreen(255, 255, 255);
    gl()->drawMinimap();
    // The pairs 63/64, 959/960, 47/48 and 719/720 sit on either side of the four edges, which pins
    // the minimap to 896 x 672 pixels. Black at half strength over white gives about 127.
    EXPECT_EQ(pixel(63, 300), WHITE);
    EXPECT_EQ(pixel(500, 47), WHITE);
    EXPECT_NEAR(pixel(64, 48).r, 127, 2);
    EXPECT_NEAR(pixel(959, 719).r, 127, 2);
    EXPECT_EQ(pixel(960, 300), WHITE);
    EXPECT_EQ(pixel(500, 720), WHITE);
}

TEST_F(GlTest, ZoomMagnifiesThroughTheProjection)
{
    for (int i = 0; i < 20; ++i)
        gl()->zoomIn();
    ASSERT_NEAR(gl()->getZoom(), 0.5f, 1e-4);
    // The view is now 512 x 384, so centring on (16, 16) would start it at (-240, -176). The tile
    // still begins at the window corner, which shows that the camera stops at the edge of the
    // board.
    gl()->centreCamera(16, 16);
    EXPECT_NEAR(gl()->getCamera().w, 512, 0.1);
    gl()->clearScreen(255, 255, 255);
    C_Rect tile(0, 0, 32, 32);
    gl()->draw("images/images32/tiles/wall.png", nullptr, &tile, false);
    EXPECT_EQ(pixel(60, 60), RED) << "a 32-pixel tile covers 64 window pixels";
    EXPECT_EQ(pixel(68, 68), WHITE);

    // Unlimited, the camera would start at (752, 560). It is held at 1024 - 512 = 512 and 768 -
    // 384 = 384, so the view does not pass the far edges.
    gl()->centreCamera(1008, 752);
    EXPECT_NEAR(gl()->getCamera().x, 512, 0.1);
    EXPECT_NEAR(gl()->getCamera().y, 384, 0.1);
    gl()->resetZoom();
    EXPECT_EQ(gl()->getCamera().w, 1024);
}
