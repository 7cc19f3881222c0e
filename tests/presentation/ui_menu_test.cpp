// The main menu and the small screens (controls, preferences, welcome, game
// over, end) in the real loop: their keys, what their buttons show, and where
// each one leads.
#include "presentation/ui_fixture.h"

#include "game/game.h"
#include "game/network.h"
#include "presentation/ui.h"

namespace
{
// The accessors look the UI up through screens().ui on each call, so they follow a test that
// replaces it with reset(new C_UI()). A reference obtained before such a reset dangles afterwards
// and has to be fetched again.
class Menus : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "She stepped into the darkness...", {"@ H"});
        g_Game.useDefaultLevels();
    }
    C_MainMenuScreen& menu() { return screens().ui->getMainMenuScreen(); }
    // Dereferences what getScreen returns without a check, so state must be one that has a screen.
    C_Screen& screen(unsigned state) { return *screens().ui->getScreen(state); }
};
}

// Walks the table by position: entry i is compared with getButton(i), so the rows must keep the
// order of the screens' own buttons, including the key-only ones with an empty picture name.
TEST_F(Menus, EveryScreensButtonsTakeTheirPicturesFromTheLanguageFolderOnlyWhenLocalised)
{
    // Each screen's buttons in order: the picture, "L" for a localised one.
    const struct
    {
        unsigned state;
        // The flag says whether the language folder belongs in the path. With "fr" in use,
        // {"menu_play.png", true} expects "screens/fr/menu_play" and {"menu_sound.png", false}
        // expects "screens/menu_sound".
        std::vector<std::pair<const char*, bool>> buttons;
    } screensButtons[] = {
        {STATE_MAIN_MENU,
         {{"menu_play.png", true}, {"menu_levelselect.png", true}, {"menu_controls.png", true},
          {"menu_quit.png", true}, {"", false}, {"menu_sound.png", false}, {"menu_en.png", false},
          {"menu_fr.png", false}, {"menu_prefs.png", false}, {"gamecenter.png", false}}},
        {STATE_LEVEL_SELECT,
         {{"menu_back.png", true}, {"arrow_left.png", false}, {"arrow_right.png", false},
          {"menu_user.png", true}, {"menu_default.png", true}, {"", false}}},
        {STATE_CONTROLS, {{"menu_back.png", true}, {"", false}}},
        {STATE_PREFERENCES, {{"menu_yesno.png", true}, {"menu_yesno.png", true}, {"menu_submit.png", true}}},
        {STATE_WELCOME, {{"menu_continue.png", true}}},
        {STATE_GAME_OVER, {{"menu_mainmenu.png", true}, {"menu_restart.png", true}, {"", false}}},
        {STATE_END, {{"menu_mainmenu2.png", true}}},
    };
    g_Game.localization = "fr";
    for (const auto& sb : screensButtons)
        for (std::size_t i = 0; i < sb.buttons.size(); ++i)
        {
            C_Button& b = screen(sb.state).getButton(i);
            // Drops any hover state first, so that the path is that of the button's normal look.
            b.resetHover();
            // A switch may show its off picture: the stem is what is compared.
            const std::string image = sb.buttons[i].first;
            // Cuts the four characters of ".png". Comparing just the beginning of the path lets
            // "menu_yesno" match both "menu_yesno.png" and "menu_yesno_off.png", so the table does
            // not depend on how a switch is set.
            const std::string stem = image.empty() ? "" : image.substr(0, image.size() - 4);
            const std::string want = std::string("screens/") + (sb.buttons[i].second ? "fr/" : "") + stem;
            const std::string path = b.getPath();
            EXPECT_EQ(path.substr(0, want.size()), want) << "screen " << sb.state << ", button " << i;
            if (image.empty())
            {
                // Without a picture name the wanted text is just "screens/" and the comparison
                // above would accept a path to any picture in that folder. Full equality is what
                // proves that nothing follows it.
                EXPECT_EQ(path, want) << "a key-only button has no picture";
            }
        }
}

// A step's callback sees the state before that step's own keys have taken effect, so the result of
// a key is checked one step later: the callback beside SDLK_2 still finds "en", and the next one
// finds "fr". That "en" also shows that pressing 1 with English already in use changes nothing.
TEST_F(Menus, TheLanguageInUseHasTheInactiveButtonAndTheOtherSwitches)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_1)}, [&] {
                          EXPECT_FALSE(menu().getButton(C_MainMenuScreen::BUTTON_ENGLISH).isActive());
                          EXPECT_TRUE(menu().getButton(C_MainMenuScreen::BUTTON_FRENCH).isActive());
                          EXPECT_EQ(menu().getButton(C_MainMenuScreen::BUTTON_ENGLISH).getPath(),
                                    "screens/menu_en_inactive.png");
                      }},
                     {STATE_MAIN_MENU, {keyDown(SDLK_2)}, [] { EXPECT_EQ(g_Game.getLocalization(), "en"); }},
                     {STATE_MAIN_MENU, {}, [&] {
                          EXPECT_EQ(g_Game.getLocalization(), "fr");
                          // English is now off (its off picture wins) and French inactive.
                          EXPECT_EQ(menu().getButton(C_MainMenuScreen::BUTTON_ENGLISH).getPath(),
                                    "screens/menu_en_off.png");
                          EXPECT_EQ(menu().getButton(C_MainMenuScreen::BUTTON_FRENCH).getPath(),
                                    "screens/menu_fr_inactive.png");
                          EXPECT_TRUE(renderer->shown("screens/fr/menu_play.png"));
                      }}}));
}

TEST_F(Menus, TheSoundButtonShowsItsOffPictureAndSwitchesSoundBackOn)
{
    // Set before the loop starts, so the first step already finds the off picture; the effect of
    // its s key is looked for in the second step.
    g_Game.soundOn = false;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_s)}, [&] {
                          EXPECT_TRUE(renderer->shown("screens/menu_sound_off.png"));
                      }},
                     {STATE_MAIN_MENU, {}, [&] {
                          EXPECT_TRUE(g_Game.soundEnabled());
                          EXPECT_TRUE(renderer->shown("screens/menu_sound.png"));
                      }}}));
}

// Every key gets a new C_UI and the game state put back to the main menu, so no case starts from
// the screen the previous one reached.
TEST_F(Menus, MainMenuKeysLeadToTheirScreens)
{
    struct
    {
        SDL_Keycode key;
        unsigned state;
    } cases[] = {{SDLK_ESCAPE, STATE_QUIT},       {SDLK_q, STATE_QUIT},           {SDLK_r, STATE_PREFERENCES},
                 {SDLK_c, STATE_CONTROLS},        {SDLK_l, STATE_LEVEL_SELECT}, {SDLK_p, STATE_PLAYING}};
    for (const auto& c : cases)
    {
        screens().ui.reset(new C_UI());
        g_Game.state = STATE_MAIN_MENU;
        unsigned reached = STATE_MAIN_MENU;
        // The hook is a static member and outlives the C_UI replaced above, so it is cleared
        // separately.
        C_Screen::frameHook = nullptr;
        run({{STATE_MAIN_MENU, {keyDown(c.key)}, nullptr}});
        // Compares the screen that is current after the run, not the game's state. Quitting opens
        // no screen, so q and Escape leave the main menu current, while l leaves the level
        // selection there.
        reached = screens().ui->getCurrentScreen()->getState();
        if (c.state == STATE_QUIT)
            EXPECT_EQ(reached, static_cast<unsigned>(STATE_MAIN_MENU)) << c.key;
        else
            EXPECT_EQ(reached, c.state) << c.key;
    }
}

TEST_F(Menus, TheCreditsAnnounceNothingWithoutAnUpdate)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {}, [&] {
        EXPECT_TRUE(menu().getElement(C_MainMenuScreen::ELEMENT_CREDITS).isVisible());
        EXPECT_FALSE(menu().getElement(C_MainMenuScreen::ELEMENT_CREDITS_NEW).isVisible());
        // Hidden until the achievements service says it is there.
        EXPECT_EQ(menu().getButton(C_MainMenuScreen::BUTTON_ACHIEVEMENTS).isVisible(), g_Game.achievementsEnabled());
    }}}));
}

TEST_F(Menus, TheMainMenuShowsItsBackgroundUnderTheMenuBoard)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {}, nullptr},
                     {STATE_MAIN_MENU, {}, [&] {
                          // The board is drawn over the background, not over a cleared screen.
                          EXPECT_TRUE(renderer->shown("screens/menubg.png"));
                          EXPECT_TRUE(renderer->shown("tiles/player.png"));
                          EXPECT_TRUE(renderer->shown("screens/en/menu_play.png"));
                      }}}));
}

// Calls setup() and shouldRedraw() directly, without the loop. A true answer is used up by the
// call that returns it, which is why the same time is asked twice: at 5002 the first call gives
// true and the second false. At 5003 one second has passed since that step, so nothing is due.
TEST_F(Menus, TheMenuBoardStepsEveryTwoSecondsAndEachStepRedraws)
{
    // The fake clock is installed before the new C_UI is built, so the menu starts counting at
    // 5000 and not at the real time.
    useFakeClock(5000);
    screens().ui.reset(new C_UI());
    // Taken after the reset above; an earlier reference would belong to the destroyed UI.
    C_MainMenuScreen& m = menu();
    g_Game.state = STATE_MAIN_MENU;
    m.setup();
    EXPECT_TRUE(m.shouldRedraw()); // the first frame
    EXPECT_FALSE(m.shouldRedraw());
    fakeNow = 5001;
    EXPECT_FALSE(m.shouldRedraw());
    fakeNow = 5002;
    EXPECT_TRUE(m.shouldRedraw());
    EXPECT_FALSE(m.shouldRedraw());
    fakeNow = 5003;
    EXPECT_FALSE(m.shouldRedraw());
}

TEST_F(Menus, ControlsReturnWithMOrEscape)
{
    for (SDL_Keycode back : {SDLK_m, SDLK_ESCAPE})
    {
        screens().ui.reset(new C_UI());
        // g_Game is not part of the C_UI, so a new UI alone would not bring the second round back
        // to the main menu.
        g_Game.state = STATE_MAIN_MENU;
        ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_c)}, nullptr},
                         {STATE_CONTROLS, {keyDown(back)}, nullptr},
                         {STATE_MAIN_MENU, {}, nullptr}}));
    }
}

// One press each of u and d must turn both settings off, so they have to be on at the start. The
// following step, still on the preferences, proves that Escape and the keypad Enter did not leave
// the screen.
TEST_F(Menus, PreferencesSwitchBothSettingsAndReturnToTheMenu)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_r)}, nullptr},
                     // Escape does nothing here; the keypad Enter is not Return.
                     {STATE_PREFERENCES, {keyDown(SDLK_u), keyDown(SDLK_d), keyDown(SDLK_ESCAPE), keyDown(SDLK_KP_ENTER)},
                      nullptr},
                     {STATE_PREFERENCES, {}, [&] {
                          C_Screen& prefs = screen(STATE_PREFERENCES);
                          EXPECT_FALSE(g_Game.getCheckUpdates());
                          EXPECT_FALSE(g_Game.getSendUsage());
                          EXPECT_EQ(prefs.getButton(0).getPath(), "screens/en/menu_yesno_off.png");
                          EXPECT_EQ(prefs.getButton(1).getPath(), "screens/en/menu_yesno_off.png");
                          EXPECT_TRUE(renderer->shown("screens/en/menu_yesno_off.png"));
                          // Changing the switches does not save by itself; the flag is expected to
                          // be set once Return has led back to the menu.
                          EXPECT_FALSE(C_Game::prefsSaved);
                      }},
                     {STATE_PREFERENCES, {keyDown(SDLK_RETURN)}, nullptr},
                     {STATE_MAIN_MENU, {}, [] {
                          EXPECT_TRUE(C_Game::prefsSaved);
                          // The preferences screen is remembered under this name among the
                          // completed levels.
                          EXPECT_TRUE(g_Game.isLevelComplete("prefsscreen"));
                      }}}));
}

// The callback sets the game over state directly, so no death has to be played. Escape is sent in
// a step of its own, and the next step still expects the game over screen, which shows that the
// key is ignored there.
TEST_F(Menus, GameOverRestartsWithRAndSpaceAndGoesBackWithM)
{
    struct
    {
        SDL_Keycode key;
        unsigned next;
    } cases[] = {{SDLK_r, STATE_PLAYING}, {SDLK_SPACE, STATE_PLAYING}, {SDLK_m, STATE_MAIN_MENU}};
    for (const auto& c : cases)
    {
        screens().ui.reset(new C_UI());
        g_Game.state = STATE_MAIN_MENU;
        // The renderer is kept from round to round, so irises recorded earlier would spoil the
        // count of two checked below.
        renderer->irises.clear();
        ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                         {STATE_PLAYING, {}, [] { g_Game.setState(STATE_GAME_OVER); }},
                         {STATE_GAME_OVER, {keyDown(SDLK_ESCAPE)}, nullptr},
                         {STATE_GAME_OVER, {keyDown(c.key)}, nullptr},
                         {c.next, {}, nullptr}}))
            << c.key;
        if (c.next == STATE_PLAYING)
        {
            // After a game over the iris opens quickly.
            ASSERT_EQ(renderer->irises.size(), 2u);
            // Entry 0 is the opening after p in the main menu, entry 1 the one after the restart.
            EXPECT_EQ(renderer->irises[1].delay, 5);
        }
    }
}

TEST_F(Menus, TheGameOverScreenIsDrawnOverTheLastPictureOfTheDeath)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {}, [] { g_Game.setState(STATE_GAME_OVER); }},
                     {STATE_GAME_OVER, {}, nullptr},
                     {STATE_GAME_OVER, {}, [&] {
                          // Guards the access to element 0. A failing ASSERT inside a lambda
                          // returns from the lambda, not from the test body.
                          ASSERT_FALSE(renderer->lastFrame.empty());
                          // Pictures are recorded in drawing order, so being first means lying
                          // underneath all the others.
                          EXPECT_EQ(renderer->lastFrame[0].path, "*screenshot");
                          EXPECT_TRUE(renderer->shown("screens/en/gameover.png"));
                          EXPECT_TRUE(renderer->shown("screens/en/menu_restart.png"));
                      }}}));
}

// The callback on the end screen runs before m is handled, so it shows that the user levels are
// chosen on entering that screen, not on leaving it. The level selection must then still have
// them, on page 1.
TEST_F(Menus, TheEndScreenSwitchesToTheUserLevels)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {}, [] { g_Game.setState(STATE_END); }},
                     {STATE_END, {keyDown(SDLK_m)}, [] { EXPECT_FALSE(g_Game.defaultLevelsUsed()); }},
                     {STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     {STATE_LEVEL_SELECT, {}, [] {
                          EXPECT_FALSE(g_Game.defaultLevelsUsed());
                          EXPECT_EQ(g_Game.getCurPage(), 1u);
                      }}}));
}

namespace
{
// Position of the first picture whose path ends with name in the last frame; -1 when absent.
int drawnAt(const RecordingRenderer& r, const std::string& name)
{
    for (std::size_t i = 0; i < r.lastFrame.size(); ++i)
    {
        const std::string& p = r.lastFrame[i].path;
        // The length test has to come first: with a path shorter than name the unsigned
        // subtraction would wrap and compare would throw. Names need enough of the folder to be
        // unique, since "welcome.png" alone would also match "screens/en/menu_welcome.png".
        if (p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
}

TEST_F(Menus, TheFirstLevelShowsBehindTheWelcomeAndThePreferencesOverlayLiesOnTop)
{
    // With no level recorded as completed, p leads to the welcome screen instead of straight into
    // the game.
    g_Game.completedLevels.clear();
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_WELCOME, {}, nullptr},
                     {STATE_WELCOME, {}, [&] {
                          int player = drawnAt(*renderer, "tiles/player.png");
                          int background = drawnAt(*renderer, "screens/welcome.png");
                          // The -1 of a missing picture is smaller than every index, so the
                          // comparison below would pass without this check.
                          ASSERT_NE(player, -1);
                          EXPECT_LT(player, background);
                          EXPECT_LT(background, drawnAt(*renderer, "screens/en/menu_welcome.png"));
                          g_Game.setState(STATE_PREFERENCES);
                      }},
                     {STATE_PREFERENCES, {}, nullptr},
                     {STATE_PREFERENCES, {}, [&] {
                          // A lower index is further down: the overlay picture is drawn after the
                          // submit button and so covers it.
                          EXPECT_LT(drawnAt(*renderer, "screens/en/menu_submit.png"),
                                    drawnAt(*renderer, "screens/en/prefsscr.png"));
                      }}}));
}

// New credits need an update and a build other than the store's. The same menu is set up again for
// each case, so setup() must also hide what the case before it showed: the second case has to undo
// the first.
TEST_F(Menus, AFoundUpdateChangesTheCreditsExceptInTheStoreBuild)
{
    struct
    {
        bool update, store, newCredits;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases)
    {
        C_Network::updateAvailable = c.update;
        g_Game.masVersion = c.store;
        g_Game.state = STATE_MAIN_MENU;
        menu().setup();
        EXPECT_EQ(menu().getElement(C_MainMenuScreen::ELEMENT_CREDITS_NEW).isVisible(), c.newCredits);
        EXPECT_EQ(menu().getElement(C_MainMenuScreen::ELEMENT_CREDITS).isVisible(), !c.newCredits);
    }
    // This static outlives the test and would otherwise announce an update to the tests that
    // follow.
    C_Network::updateAvailable = false;
    g_Game.masVersion = false;
}
