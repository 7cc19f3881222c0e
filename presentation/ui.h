#pragma once

#include <vector>

#include "presentation/ui_game.h"
#include "presentation/ui_levelselect.h"
#include "presentation/ui_mainmenu.h"
#include "presentation/ui_other.h"
#include "presentation/ui_screen.h"

// The interface: one screen per game state and the program's main loop, which
// runs the current screen until the state changes, then cleans it up and
// brings in the screen of the new state.
class C_UI
{
public:
    C_UI();
    ~C_UI();
    C_UI(const C_UI&) = delete;
    C_UI& operator=(const C_UI&) = delete;

    // Returns when the game state is STATE_QUIT, after writing the queued play records.
    void start();
    // Drops every pending input event, except that a request to close the
    // window is kept: closing the game must never be lost to a screen switch.
    void clearEventQueue();
    C_Screen* getCurrentScreen() { return currentScreen; }
    C_Screen* getPreviousScreen() { return previousScreen; }
    // The screen of a game state; null for states without one (0, 3, unknown).
    C_Screen* getScreen(unsigned state);

    C_MainMenuScreen& getMainMenuScreen() { return mainMenuScreen; }
    C_LevelSelectScreen& getLevelSelectScreen() { return levelSelectScreen; }

private:
    // Makes the screen of a state current and sets it up.
    void enter(unsigned state);
    // True (after writing the queued play records) when the game is to end.
    bool quitRequested();

    std::vector<C_Screen*> screens;
    C_MainMenuScreen mainMenuScreen;
    C_Screen controlsScreen;
    C_LevelSelectScreen levelSelectScreen;
    C_GameScreen gameScreen;
    C_WelcomeScreen welcomeScreen;
    C_GameOverScreen gameOverScreen;
    C_EndScreen endScreen;
    C_Screen prefsScreen;
    C_Screen* currentScreen;
    C_Screen* previousScreen;
};
