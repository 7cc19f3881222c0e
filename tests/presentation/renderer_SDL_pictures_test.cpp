// The 2D renderer's pictures: a loaded picture knows its size, a render target
// lets the frame beneath show where nothing was drawn into it, and a fade shows
// the saved frame beneath in every one of its frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "game/system.h"
#include "presentation/renderer_SDL.h"
#include "game/game.h"
#include "tests/game/gametest.h"
#include "tests/game/listening_presenter.h"

namespace
{
// Checks the SDL renderer by the pixels it produces. TearDown also runs after SetUp has skipped
// the test, so started records whether there is anything to clean up.
class SdlPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL reads this hint when it creates a renderer, so it has to be set before init.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        C_System::setMessageBoxesSilenced(true);
        gfx.reset(new C_SDL_Renderer(C_Coord(1024, 768)));
        if (!gfx->init(false))
            GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        started = true;
    }
    void TearDown() override
    {
        if (started)
            gfx->cleanUp();
        gfx.reset();
    }
    // Reads back one pixel as 0xRRGGBBAA, so opaque red is 0xff0000ff. The last argument is the
    // length of a row in bytes: one pixel of 4 bytes.
    Uint32 rgba(int x, int y)
    {
        Uint32 value = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(gfx->getRenderer(), &one, SDL_PIXELFORMAT_RGBA8888, &value, 4);
        return value;
    }

    std::unique_ptr<C_SDL_Renderer> gfx;
    bool started = false;
    TempDir dir{false};
};
}

TEST_F(SdlPictures, ALoadedPictureKnowsItsSize)
{
    // The sides differ so that a swapped width and height would show.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const std::string path = dir.path + "wide.bmp";
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    gfx->loadImage(path);
    EXPECT_EQ(gfx->getImageSize(path).w, 48);
    EXPECT_EQ(gfx->getImageSize(path).h, 20);
}

TEST_F(SdlPictures, WhereNothingWasDrawnIntoATargetTheFrameBeneathShows)
{
    C_Rect whole(0, 0, 1024, 768);
    gfx->renderToTextureStart("tex_corner", &whole);
    // Alpha 0 leaves the target transparent; an opaque clear would cover the red frame when the
    // target is drawn over it.
    SDL_SetRenderDrawColor(gfx->getRenderer(), 0, 0, 0, 0);
    SDL_RenderClear(gfx->getRenderer());
    C_Rect corner(0, 0, 100, 100);
    // Colour parts run from 0 to 1 here, against 0 to 255 in clearScreen: this green reads back as
    // 0x00ff00ff.
    gfx->drawColor(&corner, 0, 1, 0, 1);
    gfx->renderToTextureEnd("tex_corner", &whole);

    gfx->clearScreen(255, 0, 0);
    gfx->draw("tex_corner", nullptr, &whole, false);
    EXPECT_EQ(rgba(10, 10), 0x00ff00ffu) << "drawn into the target";
    EXPECT_EQ(rgba(500, 500), 0xff0000ffu) << "left clear: the red frame shows through";
}

TEST_F(SdlPictures, EveryFrameOfAFadeShowsTheSavedFrameBeneath)
{
    C_Rect whole(0, 0, 1024, 768);
    gfx->clearScreen(255, 0, 0);
    // A target left clear: the fade shows only the frame beneath it.
    gfx->renderToTextureStart("tex_clear", &whole);
    SDL_SetRenderDrawColor(gfx->getRenderer(), 0, 0, 0, 0);
    SDL_RenderClear(gfx->getRenderer());
    gfx->renderToTextureEnd("tex_clear", &whole);

    std::vector<std::string> heard;
    std::vector<Uint32> seen;
    // Ownership passes to the game with setPresenter, and the raw pointer serves only to set the
    // hook. The listener goes when the old presenter is put back, while the samples in seen belong
    // to the test and outlive it.
    auto listener = new ListeningPresenter(&heard);
    // The fade waits once per frame, so this hook can sample each frame and not just the last.
    listener->onDelay = [&] { seen.push_back(rgba(500, 300)); };
    std::unique_ptr<C_Presenter> screens = g_Game.setPresenter(std::unique_ptr<C_Presenter>(listener));
    const bool skipped = C_Game::skipDelays;
    C_Game::skipDelays = false;
    gfx->fadeIn("tex_clear", false, true);
    C_Game::skipDelays = skipped;
    g_Game.setPresenter(std::move(screens));

    // The count guards the loop below, which would check nothing if no delay had been heard.
    ASSERT_EQ(seen.size(), 51u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 0xff0000ffu) << "frame " << i;
}
