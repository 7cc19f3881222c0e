/*
 * Gives screens their default drawing, input handling and frame loop, which derived screens
 * override in part. While the game state equals the screen's own, each turn updates, redraws if
 * asked, polls the file dialogs, drains the event queue and then waits. Input goes first to the
 * quit check, then to the mouse position, the buttons and the common keys. The handlers don't
 * draw; they set needsRedraw, and the next turn of the loop picks it up.
 */
#include "presentation/ui_screen.h"

#include <ctime>

#include <SDL.h>

#include "game/game.h"
#include "game/system.h"
#include "presentation/graphics.h"
#include "presentation/screen_presenter.h"

namespace
{
long systemClock()
{
    return static_cast<long>(std::time(nullptr));
}
}

long (*C_Screen::clockSource)() = systemClock;
std::function<void()> C_Screen::frameHook;

C_Screen::C_Screen(std::string background, std::vector<C_Button> buttons, std::vector<C_UIElement> elements,
                   int state, int frameDelay)
    : C_UIElement(background, false, 512, 0),
      mouse(0, 0),
      state(state),
      frameDelay(frameDelay),
      exitFrame(false),
      needsRedraw(true),
      buttons(buttons),
      elements(elements)
{
}

C_Screen::~C_Screen() {}

void C_Screen::drawOverlay()
{
    C_UIElement::draw();
    drawControls();
}

void C_Screen::drawControls()
{
    for (C_Button& button : buttons)
        button.draw();
    for (C_UIElement& element : elements)
        element.draw();
}

void C_Screen::draw()
{
    C_Graphics::clearScreen();
    drawOverlay();
}

void C_Screen::drawSome(C_Entity*, bool)
{
    draw();
}

void C_Screen::setup() {}

void C_Screen::cleanup()
{
    C_Graphics::resetZoom();
}

void C_Screen::drawToScreen()
{
    draw();
    C_Graphics::switchBuffer();
}

void C_Screen::update() {}

// Asking consumes the request: after one change the first call gives true and the next false, so
// call it once per turn and draw when it says so.
bool C_Screen::shouldRedraw()
{
    bool redraw = needsRedraw;
    needsRedraw = false;
    return redraw;
}

// The picture is rendered under the full path, but the name returned lacks the folder: for image
// "a" it renders to "images/images32/tex_a" and returns "tex_a".
std::string C_Screen::drawToTexture()
{
    C_Rect rect(0, 0, 1024, 768);
    std::string texture = "images/images32/" + getTexPath();
    C_Graphics::renderToTextureStart(texture, &rect);
    draw();
    C_Graphics::renderToTextureEnd(texture, &rect);
    return getTexPath();
}

void C_Screen::animateIn(C_Screen*)
{
    C_Graphics::fadeIn(drawToTexture(), false, true);
}

bool C_Screen::parseCommonKeys(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN)
        return false;
    if (event.key.keysym.sym == SDLK_f)
    {
        needsRedraw = true;
        g_Game.toggleFullscreen();
        return true;
    }
    if (event.key.keysym.sym == SDLK_s)
    {
        needsRedraw = true;
        g_Game.setSoundState(!g_Game.soundEnabled());
        return true;
    }
    return false;
}

bool C_Screen::parseQuit(const SDL_Event& event)
{
    if (event.type != SDL_QUIT)
        return false;
    g_Game.setState(STATE_QUIT);
    return true;
}

bool C_Screen::pressButton(const SDL_Event& event)
{
    for (C_Button& button : buttons)
    {
        if (!button.parseInput(event, mouse))
            continue;
        needsRedraw = true;
        button.activate();
        // The action may have changed what lies under the pointer, so hover is worked out again
        // without waiting for a mouse move.
        button.checkForHover(mouse);
        return true;
    }
    return false;
}

bool C_Screen::parseInput(const SDL_Event& event)
{
    if (parseQuit(event))
        return true;
    if (event.type == SDL_MOUSEMOTION)
    {
        // Only the position is stored here; frame() tests the buttons against it after each event.
        mouse = C_Coord(event.motion.x, event.motion.y);
        return false;
    }
    if (pressButton(event))
    {
        // The screen refreshes whatever depends on the action (the main
        // menu's language buttons, for instance).
        setup();
        return true;
    }
    // Keys come last, so a button that claims "f" or "s" wins over the common meaning.
    return parseCommonKeys(event);
}

void C_Screen::frame()
{
    needsRedraw = true;
    while (static_cast<unsigned>(state) == g_Game.getState())
    {
        update();
        if (shouldRedraw())
            drawToScreen();
        // A file chosen in a panel reaches the game between frames; the game's
        // window gets the keyboard back, whatever the answer was.
        int choosersEnded = 0;
        C_System::pollDialogs(&choosersEnded);
        if (choosersEnded > 0)
            if (SDL_Window* w = C_ScreenPresenter::gameWindow())
                SDL_RaiseWindow(w);
        if (frameHook)
            frameHook();
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            parseInput(event);
            // Leaves the remaining events in the queue for whichever loop polls next.
            if (exitFrame)
                break;
            bool hovering = false;
            for (C_Button& button : buttons)
                if (button.checkForHover(mouse))
                    hovering = true;
            if (hovering)
                needsRedraw = true;
        }
        if (exitFrame)
        {
            // Cleared here, or the next call of frame() would end after a single turn.
            exitFrame = false;
            break;
        }
        g_Game.delay(frameDelay);
    }
    for (C_Button& button : buttons)
        button.resetHover();
}
