// The 2D renderer on SDL's software renderer (no display needed), read back
// with SDL_RenderReadPixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/game.h"
#include "game/system.h"
#include "presentation/renderer_SDL.h"

namespace
{
class SdlRendererTest : public ::testing::Test
{
protected:
    // One renderer serves the whole suite, so the texture and screen left by one test are still
    // there for the next, and each test clears or redraws what it later reads.
    static void SetUpTestSuite()
    {
        // The hint has to come before init, since SDL consults it when a renderer is created.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        C_System::setMessageBoxesSilenced(true);
        renderer = new C_SDL_Renderer(C_Coord(1024, 768));
        ready = renderer->init(false);
    }
    static void TearDownTestSuite()
    {
        // This runs even when init failed and every test was skipped, because the object was made
        // either way.
        renderer->cleanUp();
        delete renderer;
        renderer = nullptr;
    }
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so no test draws with a renderer
        // whose init failed.
        if (!ready)
            GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        // Delays are not slept through but still counted by the recorder, which is how the fade
        // test can check its timing.
        C_Game::skipDelays = true;
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        renderer->resetZoom();
    }
    void TearDown() override { g_Game.recorder.enabled = false; }

    // (r, g, b, a) of one pixel of the current target.
    static SDL_Color pixel(int x, int y)
    {
        // If the read fails the value stays 0, and the pixel comes back as transparent black.
        Uint32 value = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer->getRenderer(), &one, SDL_PIXELFORMAT_RGBA8888, &value, 4);
        // RGBA8888 is a packed format with red in the highest byte of the 32-bit value, so the
        // shifts give the same channels on any byte order. The pitch of 4 is one pixel.
        return SDL_Color{Uint8(value >> 24), Uint8(value >> 16), Uint8(value >> 8), Uint8(value)};
    }

    static C_SDL_Renderer* renderer;
    static bool ready;
};

C_SDL_Renderer* SdlRendererTest::renderer = nullptr;
bool SdlRendererTest::ready = false;

void expectColour(SDL_Color c, int r, int g, int b)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}
}

TEST_F(SdlRendererTest, FlatColoursAreScaledAndReplaceThePixels)
{
    renderer->clearScreen(0, 0, 255);
    C_Rect a(0, 0, 10, 10);
    renderer->drawColor(&a, 1.0f, 1.0f, 1.0f, 1.0f);
    expectColour(pixel(5, 5), 255, 255, 255);
    C_Rect b(20, 0, 10, 10);
    // 0.1 of 255 is 25.5 and 0.9 is 229.5; the fractions are dropped, not rounded up. Blending
    // would have left much more blue than 25.
    renderer->drawColor(&b, 0.1f, 0.1f, 0.1f, 0.9f);
    // No blending: the colour (25, 25, 25, 229) replaces the blue.
    expectColour(pixel(25, 5), 25, 25, 25);
    // A pixel outside both rectangles shows that neither fill spilled over the cleared background.
    expectColour(pixel(50, 50), 0, 0, 255);
}

TEST_F(SdlRendererTest, FadeShowsFiftyOneFrames)
{
    renderer->clearScreen(255, 0, 0);
    C_Rect whole(0, 0, 1024, 768);
    renderer->renderToTextureStart("tex_fade", &whole);
    renderer->clearScreen(0, 255, 0);
    renderer->renderToTextureEnd("tex_fade", &whole);

    // The counter runs on across tests because the renderer is shared, so only the difference
    // counts.
    const long before = renderer->getFramesShown();
    renderer->fadeIn("tex_fade", false, true);
    EXPECT_EQ(renderer->getFramesShown() - before, 51);
    // Each of the 51 frames asks for 5 ms, 255 ms in all.
    EXPECT_EQ(g_Game.recorder.delayedMs, 51 * 5);
    expectColour(pixel(500, 300), 0, 255, 0);

    const long after = renderer->getFramesShown();
    renderer->fadeIn("never made", false, true);
    EXPECT_EQ(renderer->getFramesShown(), after) << "no texture, no fade";
}

TEST_F(SdlRendererTest, RenderTargetEndRestoresTheSavedFrame)
{
    renderer->clearScreen(10, 20, 30);
    C_Rect whole(0, 0, 1024, 768);
    renderer->renderToTextureStart("tex_screen", &whole);
    renderer->clearScreen(200, 100, 0);
    expectColour(pixel(3, 3), 200, 100, 0);
    renderer->renderToTextureEnd("tex_screen", &whole);
    expectColour(pixel(3, 3), 10, 20, 30);
    EXPECT_EQ(renderer->getImageSize("tex_screen").w, 1024);
}

TEST_F(SdlRendererTest, NoZoomAndAMinimapInsetFromTopLeft)
{
    renderer->zoomIn();
    renderer->zoomIn();
    // The zoom is read after both zoomIn calls and compared after centring, so this checks that
    // centring leaves it alone; the camera width shows that the view did not shrink.
    const float zoom = renderer->getZoom();
    renderer->centreCamera(100, 100);
    EXPECT_EQ(renderer->getZoom(), zoom);
    EXPECT_EQ(renderer->getCamera().w, 1024) << "the 2D back end keeps the whole view";
    renderer->resetZoom();

    // Minimap: the whole board saved under its name, drawn from (64, 48) to
    // the view's right and bottom edges.
    renderer->saveMinimapStart();
    renderer->clearScreen(0, 0, 0);
    renderer->saveScreenshot(false);
    renderer->saveMinimapEnd();
    EXPECT_EQ(renderer->getSavedScreen(), "*screen copy");
    renderer->clearScreen(255, 255, 255);
    renderer->drawMinimap();
    // The two white probes lie one pixel left of x 64 and one above y 48, so an inset that started
    // even a pixel early would fail here.
    expectColour(pixel(63, 300), 255, 255, 255);
    expectColour(pixel(500, 47), 255, 255, 255);
    // Black at alpha 175 over white leaves 255 - 175 = 80 in each channel, below the limit of 128
    // but not fully black.
    const SDL_Color inside = pixel(1020, 760);
    EXPECT_LT(inside.r, 128) << "black at alpha 175 over white";
}

TEST_F(SdlRendererTest, MissingPictureShowsOneBoxAndDrawsNothing)
{
    // The list of boxes is kept by C_System and not by the fixture, so it is emptied first to make
    // the count belong to this test.
    C_System::clearShownMessageBoxes();
    renderer->loadImage("images/none/such.png");
    renderer->loadImage("images/none/such.png");
    ASSERT_EQ(C_System::shownMessageBoxes().size(), 2u) << "not cached: the path holds no texture";
    EXPECT_EQ(C_System::shownMessageBoxes()[0].first, "Image error");
    renderer->clearScreen(1, 2, 3);
    C_Rect dst(0, 0, 32, 32);
    renderer->draw("images/none/such.png", nullptr, &dst, false);
    expectColour(pixel(5, 5), 1, 2, 3);
}
