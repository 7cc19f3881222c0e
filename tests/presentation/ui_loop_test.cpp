// The interface loop with its screens, driven by SDL events pushed into the real
// loop one screen at a time: screen switches, fades, the common keys, quitting
// from anywhere, and the pointer handed from screen to screen.
#include "presentation/ui_fixture.h"

#include <fstream>
#include <iterator>

#include "game/fileio.h"
#include "game/game.h"
#include "presentation/ui.h"

namespace
{
class Loop : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "She stepped into the darkness...", {"@   c H"});
        writeLevel("levels/level2", "Second", {"@ H"});
        g_Game.useDefaultLevels();
    }
    C_UI& ui() { return *screens().ui; }
};
}

TEST_F(Loop, PlayAndQuitQueuedTogetherAreBothTakenByTheMainMenu)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p), keyDown(SDLK_q)}, nullptr}}));
    EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_QUIT));
    // The game screen was never entered.
    EXPECT_EQ(ui().getCurrentScreen(), &ui().getMainMenuScreen());
    EXPECT_EQ(ui().getPreviousScreen(), nullptr);
}

TEST_F(Loop, ClosingTheWindowEndsTheGameOnEveryScreen)
{
    struct
    {
        std::vector<SDL_Keycode> keys; // from the main menu
        unsigned screen;
    } cases[] = {
        {{}, STATE_MAIN_MENU},           {{SDLK_l}, STATE_LEVEL_SELECT}, {{SDLK_c}, STATE_CONTROLS},
        {{SDLK_r}, STATE_PREFERENCES},   {{SDLK_p}, STATE_PLAYING},
    };
    for (const auto& c : cases)
    {
        screens().ui.reset(new C_UI());
        g_Game.state = STATE_MAIN_MENU;
        std::vector<Step> steps;
        std::vector<SDL_Event> keys;
        for (SDL_Keycode k : c.keys)
            keys.push_back(keyDown(k));
        if (!keys.empty())
            steps.push_back({STATE_MAIN_MENU, keys, nullptr});
        steps.push_back({c.screen, {quitEvent()}, nullptr});
        EXPECT_TRUE(run(steps)) << c.screen;
        EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_QUIT));
        EXPECT_EQ(ui().getCurrentScreen()->getState(), static_cast<int>(c.screen));
    }
}

TEST_F(Loop, AQuitThatArrivesDuringASwitchIsNotLost)
{
    SDL_Event k = keyDown(SDLK_a), q = quitEvent();
    SDL_PushEvent(&k);
    SDL_PushEvent(&q);
    SDL_PushEvent(&k);
    ui().clearEventQueue();
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, static_cast<Uint32>(SDL_QUIT));
    EXPECT_EQ(SDL_PollEvent(&e), 0);
}

TEST_F(Loop, EveryScreenFadesInButTheGameScreenOpensWithTheIris)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_c)}, nullptr},
                     {STATE_CONTROLS, {keyDown(SDLK_m)}, nullptr},
                     {STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_ESCAPE)}, nullptr},
                     {STATE_MAIN_MENU, {}, nullptr}}));
    // Controls, main menu, main menu again: three fades of their own textures.
    std::vector<std::string> expected = {"tex_menubg.png", "tex_menubg.png", "tex_menubg.png"};
    EXPECT_EQ(renderer->fades.size(), 3u);
    for (const std::string& f : renderer->fades)
        EXPECT_NE(f.find("tex_menubg.png"), std::string::npos) << f;
    ASSERT_EQ(renderer->irises.size(), 1u);
    EXPECT_FALSE(renderer->irises[0].close);
    EXPECT_EQ(renderer->irises[0].delay, 20);
}

TEST_F(Loop, ThePointerIsHandedToTheNextScreen)
{
    // Pictures 200 x 40: on the main menu (512, 650) lies between the controls
    // (573..613) and quit (663..703) buttons, and on the controls screen it is
    // over the back button (648..688).
    for (const char* name : {"menu_back", "menu_controls", "menu_quit", "menu_play", "menu_levelselect"})
        for (const char* look : {"", "_hover"})
            renderer->setSize(std::string("images/images32/screens/en/") + name + look + ".png", 200, 40);
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {motion(512, 650), click(512, 650), keyDown(SDLK_c)}, nullptr},
                     // No motion here: the click is tested where the pointer was last seen.
                     {STATE_CONTROLS, {click(5, 5)}, nullptr},
                     {STATE_MAIN_MENU, {}, [&] { EXPECT_EQ(ui().getPreviousScreen()->getState(), 6); }}}));
    EXPECT_EQ(ui().getMainMenuScreen().getMouse().y, 650);
}

TEST_F(Loop, FullScreenAndSoundKeysWorkWhereNoButtonClaimsThem)
{
    g_Game.soundOn = true;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_f), keyDown(SDLK_s), keyDown(SDLK_c)}, nullptr},
                     {STATE_CONTROLS, {keyDown(SDLK_f), keyDown(SDLK_s)}, nullptr},
                     {STATE_CONTROLS, {}, nullptr}}));
    EXPECT_EQ(renderer->fullscreenToggles, 2);
    EXPECT_TRUE(g_Game.soundEnabled());
}

TEST_F(Loop, QuittingWritesTheQueuedPlayRecords)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_r), quitEvent()}, nullptr}}));
    std::ifstream in(C_FileIO::appSuppPath + "solution");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("She stepped into the darkness..."), std::string::npos) << text;
}
