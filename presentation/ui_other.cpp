/*
 * Defines the simpler screens: controls, preferences, welcome, game over and end. Their buttons
 * call small functions that change g_Game, and the inherited frame loop ends once the state is no
 * longer the screen's own. The screens differ mainly in what they draw behind their overlay.
 */
#include "presentation/ui_other.h"

#include <SDL.h>

#include "game/game.h"
#include "presentation/graphics.h"

namespace
{
void toMainMenu()
{
    g_Game.setState(STATE_MAIN_MENU);
}
void toggleCheckUpdates()
{
    g_Game.setCheckUpdates(!g_Game.getCheckUpdates());
}
bool checkUpdatesOn()
{
    return g_Game.getCheckUpdates();
}
void toggleSendUsage()
{
    g_Game.setSendUsage(!g_Game.getSendUsage());
}
bool sendUsageOn()
{
    return g_Game.getSendUsage();
}
void confirmPrefs()
{
    // The toggles have already changed the values in g_Game; here they are saved before the screen
    // returns to the state it was opened from.
    g_Game.savePrefs();
    g_Game.setState(g_Game.getPreviousState());
}
void continueToGame()
{
    // The welcome screen is recorded under a name of its own, as if it were a level.
    g_Game.completeLevel("welcomescreen");
    g_Game.setState(STATE_PLAYING);
}
void restart()
{
    // The level is restarted before the state changes, so the game screen begins with the fresh
    // board.
    g_Game.restartLevel();
    g_Game.setState(STATE_PLAYING);
}

// Over the saved frame (the end of the death animation, or the last level).
void drawOverScreenshot()
{
    C_Graphics::clearScreen();
    C_Graphics::drawScreenshot();
}
}

C_Screen makeControlsScreen()
{
    return C_Screen("menubg.png",
                    {C_Button("menu_back.png", SDLK_m, toMainMenu, true, 512, 648),
                     C_Button("", SDLK_ESCAPE, toMainMenu, false, 0, 0)},
                    {C_UIElement("controls.png", true, 512, 371)}, STATE_CONTROLS, 1);
}

C_Screen makePrefsScreen()
{
    // There is no Escape entry, so among the buttons only the submit button leaves this screen.
    // Both toggles share one picture and report their setting through their own function.
    return C_Screen("welcome.png",
                    {C_Button("menu_yesno.png", SDLK_u, toggleCheckUpdates, true, 670, 325, checkUpdatesOn, true),
                     C_Button("menu_yesno.png", SDLK_d, toggleSendUsage, true, 370, 506, sendUsageOn, true),
                     C_Button("menu_submit.png", SDLK_RETURN, confirmPrefs, true, 512, 608)},
                    {C_UIElement("prefsscr.png", true, 512, 0)}, STATE_PREFERENCES, 1);
}

C_WelcomeScreen::C_WelcomeScreen()
    : C_Screen("welcome.png", {C_Button("menu_continue.png", SDLK_c, continueToGame, true, 512, 616)},
               {C_UIElement("menu_welcome.png", true, 512, 87)}, STATE_WELCOME, 1)
{
}

void C_WelcomeScreen::draw()
{
    // The order matters: the clear would wipe out the board, and the overlay has to lie on top of
    // it.
    C_Graphics::clearScreen();
    // The first level shows behind the welcome picture.
    C_Graphics::drawGame(false, std::vector<C_Entity*>(1, nullptr), C_Size(32, 32), false);
    drawOverlay();
}

bool C_WelcomeScreen::parseInput(const SDL_Event& event)
{
    // The base class goes first, so "f" and "s" keep their usual meaning instead of starting the
    // game. The result is true only when the fallback below was used.
    if (C_Screen::parseInput(event))
        return false;
    if (event.type != SDL_KEYDOWN)
        return false;
    needsRedraw = true;
    // The screen has just this one button, so index 0 is the continue button.
    buttons[0].activate();
    return true;
}

C_GameOverScreen::C_GameOverScreen()
    : C_Screen("gameover.png",
               {C_Button("menu_mainmenu.png", SDLK_m, toMainMenu, true, 512, 499),
                C_Button("menu_restart.png", SDLK_r, restart, true, 512, 415),
                C_Button("", SDLK_SPACE, restart, false, 0, 0)},
               {C_UIElement("gameover.png", true, 512, 133)}, STATE_GAME_OVER, 1)
{
}

void C_GameOverScreen::draw()
{
    drawOverScreenshot();
    drawOverlay();
}

C_EndScreen::C_EndScreen()
    : C_Screen("endscreen.png", {C_Button("menu_mainmenu2.png", SDLK_m, toMainMenu, true, 512, 600)},
               {C_UIElement("congrats.png", true, 512, 90)}, STATE_END, 1)
{
}

void C_EndScreen::draw()
{
    drawOverScreenshot();
    drawOverlay();
}

void C_EndScreen::setup()
{
    // C_Screen::parseInput() calls setup() after a button press too, so this may run more than
    // once per visit.
    g_Game.useUserLevels();
}
