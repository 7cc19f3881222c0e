/*
 * Drives the program as a loop over screens, with the game state held in g_Game choosing which
 * screen comes next. A turn runs the current screen's frame and cleanup, empties the event queue,
 * then enters the screen of the new state and animates it in. Screens never call each other; they
 * change the state and return.
 */
#include "presentation/ui.h"

#include <SDL.h>

#include "game/game.h"

C_UI::C_UI()
    : mainMenuScreen(),
      controlsScreen(makeControlsScreen()),
      levelSelectScreen(),
      gameScreen(),
      welcomeScreen(),
      gameOverScreen(),
      endScreen(),
      prefsScreen(makePrefsScreen()),
      currentScreen(&mainMenuScreen),
      previousScreen(nullptr)
{
    // The position in this list is the state number, so the order must follow the state constants.
    screens = {nullptr,          &gameScreen,  &mainMenuScreen, nullptr,        &gameOverScreen,
               &levelSelectScreen, &controlsScreen, &endScreen,  &welcomeScreen, &prefsScreen};
}

C_UI::~C_UI() {}

C_Screen* C_UI::getScreen(unsigned state)
{
    return state < screens.size() ? screens[state] : nullptr;
}

void C_UI::clearEventQueue()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT)
            quit = true;
    if (quit)
    {
        // Pushed back after the loop has drained the queue; pushed inside it, the event would be
        // polled again without end.
        SDL_Event again;
        SDL_zero(again);
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
}

void C_UI::enter(unsigned state)
{
    C_Screen* next = getScreen(state);
    if (next == nullptr)
    {
        // No screen serves this state; the main menu is always safe.
        g_Game.setState(STATE_MAIN_MENU);
        next = &mainMenuScreen;
    }
    currentScreen = next;
    currentScreen->setup();
}

bool C_UI::quitRequested()
{
    if (g_Game.getState() != STATE_QUIT)
        return false;
    g_Game.flushSaveQueue();
    return true;
}

void C_UI::start()
{
    currentScreen->setup();
    while (true)
    {
        g_Game.refreshWindowCaption();
        currentScreen->frame();
        currentScreen->cleanup();
        clearEventQueue();
        if (quitRequested())
            return;

        previousScreen = currentScreen;
        // The state is read after cleanup, which may change it: a finished level becomes
        // STATE_PLAYING or STATE_END there.
        enter(g_Game.getState());
        // One redirect from a setup is followed (a first-time player sent on
        // to the welcome screen, a level that cannot be loaded).
        if (static_cast<int>(g_Game.getState()) != currentScreen->getState())
        {
            if (quitRequested())
                return;
            enter(g_Game.getState());
        }
        currentScreen->setMouse(previousScreen->getMouse());
        currentScreen->animateIn(previousScreen);
    }
}
