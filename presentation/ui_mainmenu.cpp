/*
 * Connects the main menu's buttons to g_Game and keeps the board behind them moving. The callbacks
 * change the game state or a setting; a new state ends the inherited frame loop, while after any
 * other press the inherited parseInput() calls setup() again to refresh the buttons. update() and
 * shouldRedraw() run on every turn of that loop, the second also advancing the board.
 */
#include "presentation/ui_mainmenu.h"

#include <SDL.h>

#include "framework/board.h"
#include "game/game.h"
#include "presentation/graphics.h"

namespace
{
void play()
{
    g_Game.setState(STATE_PLAYING);
}
void levelSelect()
{
    g_Game.setState(STATE_LEVEL_SELECT);
}
void controls()
{
    g_Game.setState(STATE_CONTROLS);
}
void quit()
{
    g_Game.setState(STATE_QUIT);
}
void preferences()
{
    g_Game.setState(STATE_PREFERENCES);
}
void toggleSound()
{
    g_Game.setSoundState(!g_Game.soundEnabled());
}
bool soundOn()
{
    return g_Game.soundEnabled();
}
void english()
{
    g_Game.setLocalization("en");
}
void french()
{
    g_Game.setLocalization("fr");
}
bool isEnglish()
{
    return g_Game.getLocalization() == "en";
}
bool isFrench()
{
    return g_Game.getLocalization() == "fr";
}
void achievements()
{
    g_Game.showAchievementsWindow();
}

std::vector<C_Button> menuButtons()
{
    // Keep this in the order of the BUTTON_ enum, which setup() and update() use as indexes. The
    // entry without a picture lets Escape quit too.
    return {
        C_Button("menu_play.png", SDLK_p, play, true, 512, 362),
        C_Button("menu_levelselect.png", SDLK_l, levelSelect, true, 512, 487),
        C_Button("menu_controls.png", SDLK_c, controls, true, 512, 573),
        C_Button("menu_quit.png", SDLK_q, quit, true, 512, 663),
        C_Button("", SDLK_ESCAPE, quit, false, 0, 0),
        C_Button("menu_sound.png", SDLK_s, toggleSound, false, 1024, 767, soundOn, true),
        C_Button("menu_en.png", SDLK_1, english, false, 1024, 0, isEnglish, true),
        C_Button("menu_fr.png", SDLK_2, french, false, 1024, 20, isFrench, true),
        C_Button("menu_prefs.png", SDLK_r, preferences, false, 936, 768),
        C_Button("gamecenter.png", SDLK_a, achievements, false, 10, 10),
    };
}

std::vector<C_UIElement> menuElements()
{
    // Both pictures share one place; setup() shows one and hides the other.
    return {
        C_UIElement("menu_credits.png", true, 5, 763),
        C_UIElement("menu_credits_new.png", true, 5, 763),
    };
}
}

C_MainMenuScreen::C_MainMenuScreen()
    : C_Screen("menubg.png", menuButtons(), menuElements(), STATE_MAIN_MENU, 1),
      firstSetup(true),
      achievementsShown(false),
      lastTick(now())
{
}

void C_MainMenuScreen::setup()
{
    // setup() runs again after every button press. Without this guard it would hide the
    // achievements button for good, since update() shows it only once.
    if (firstSetup)
    {
        firstSetup = false;
        buttons[BUTTON_ACHIEVEMENTS].hide();
    }
    g_Game.setupMenuBoard();

    if (g_Game.updateAvailable() && !g_Game.isMASVersion())
    {
        elements[ELEMENT_CREDITS].hide();
        elements[ELEMENT_CREDITS_NEW].show();
    }
    else
    {
        elements[ELEMENT_CREDITS_NEW].hide();
        elements[ELEMENT_CREDITS].show();
    }

    // The button of the language in use is the inactive one.
    bool french = g_Game.getLocalization() == "fr";
    // Any code other than "fr" counts as English here, leaving the French button active.
    buttons[BUTTON_ENGLISH].setActive(french);
    buttons[BUTTON_FRENCH].setActive(!french);
}

void C_MainMenuScreen::update()
{
    // Asked on every turn, so the button can appear while the menu is already open.
    if (g_Game.achievementsEnabled() && !achievementsShown)
    {
        achievementsShown = true;
        buttons[BUTTON_ACHIEVEMENTS].show();
        needsRedraw = true;
    }
}

bool C_MainMenuScreen::shouldRedraw()
{
    bool stepped = false;
    // Whole seconds: "more than one second later" makes the steps two apart.
    long double t = now();
    // With lastTick at 10, second 11 fails the test (11 > 11) and second 12 passes.
    if (t > lastTick + 1)
    {
        lastTick = t;
        g_Game.updateMenuBoard();
        stepped = true;
    }
    C_Board* board = g_Game.getBoardPtr();
    // This return skips the base call, so a pending needsRedraw survives until the animation is
    // over.
    if (board != nullptr && board->shouldAnimate())
        return true;
    // Called before the "or" so that needsRedraw is cleared even when a step already asks for a
    // redraw.
    bool base = C_Screen::shouldRedraw();
    return stepped || base;
}

void C_MainMenuScreen::draw()
{
    drawSome(nullptr, false);
}

void C_MainMenuScreen::drawSome(C_Entity* skip, bool)
{
    C_Graphics::clearScreen();
    C_UIElement::draw();
    // The one-entry list names the entity to leave out; draw() passes null for it. The controls
    // follow so that they lie over the board.
    C_Graphics::drawGame(false, std::vector<C_Entity*>(1, skip), C_Size(32, 32), false);
    drawControls();
}
