/*
 * Carries out the controller's presenter calls by handing them to the drawing front end, the sound
 * bank and the interface. init needs working graphics but not sound, run stays in the interface's
 * main loop until the game ends, and cleanUp shuts SDL down last. redraw and animateTile each
 * choose between two drawing calls by their arguments. The screens get back to this object, and so
 * to the sound bank and interface, through screens().
 */
#include "presentation/screen_presenter.h"

#include <cstdlib>
#include <iostream>

#include <SDL.h>

#include "game/game.h"
#include "presentation/graphics.h"
#include "presentation/sound.h"
#include "presentation/ui.h"

C_ScreenPresenter::C_ScreenPresenter() : soundBank(new C_Sound()), ui(new C_UI()) {}

// Defined here because the header only forward-declares C_Sound and C_UI, and unique_ptr needs the
// complete types to delete them.
C_ScreenPresenter::~C_ScreenPresenter() = default;

bool C_ScreenPresenter::init()
{
    if (!C_Graphics::init())
        return false;
    // A machine without a working audio device still plays, silently; the
    // sound bank logs the one line that says why.
    soundBank->init();
    return true;
}

void C_ScreenPresenter::run()
{
    ui->start();
}

void C_ScreenPresenter::cleanUp()
{
    // Textures and sound chunks belong to SDL libraries, so both owners let go of theirs before
    // SDL_Quit.
    C_Graphics::cleanUp();
    soundBank->cleanUp();
    SDL_Quit();
}

void C_ScreenPresenter::playSound(const std::string& file)
{
    soundBank->playSound(file);
}

void C_ScreenPresenter::delay(unsigned ms)
{
    SDL_Delay(ms);
}

void C_ScreenPresenter::redraw(C_Entity* piece)
{
    if (piece == nullptr)
        C_Graphics::drawGame(true, nullptr);
    else
        C_Graphics::animate(piece, ui->getCurrentScreen(), nullptr);
}

void C_ScreenPresenter::saveMinimap()
{
    C_Graphics::saveMinimap();
}

void C_ScreenPresenter::animateTile(C_Entity* piece, const std::string& image, int steps, int ms,
                                    const C_Rect& rectA, const C_Rect& rectB, const C_Coord& step, bool reverse,
                                    bool queued, C_Board* board)
{
    if (queued)
        C_Graphics::queueAnimation(piece, image, steps, ms, rectA, rectB, step, reverse, board);
    else
        C_Graphics::animateTileOverSpace(piece, image, steps, ms, rectA, rectB, step, reverse, board);
}

void C_ScreenPresenter::startAnimationQueue()
{
    C_Graphics::startAnimationQueue();
}

void C_ScreenPresenter::flushAnimationQueue()
{
    C_Graphics::flushAnimationQueue();
}

void C_ScreenPresenter::saveScreenshot()
{
    C_Graphics::saveScreenshot(false);
}

void C_ScreenPresenter::centreCamera(int x, int y)
{
    C_Graphics::centreCamera(x, y);
}

std::string C_ScreenPresenter::getCurrentTileset()
{
    return C_Graphics::getCurrentTileset();
}

void C_ScreenPresenter::requestTileset(const std::string& name)
{
    C_Graphics::requestTileset(name);
}

void C_ScreenPresenter::setWindowTitle(const std::string& title)
{
    C_Graphics::setWindowTitle(title);
}

SDL_Window* C_ScreenPresenter::gameWindow()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow())
        return w;
    // Reached when no OpenGL context is current. SDL numbers windows from 1, so this finds the
    // first one created, or null if it is gone.
    return SDL_GetWindowFromID(1);
}

bool C_ScreenPresenter::showMessageBox(const std::string& title, const std::string& text)
{
    // SDL returns 0 for success, hence the comparison; a null parent window is allowed.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), gameWindow()) == 0;
}

void C_ScreenPresenter::clearEventQueue()
{
    ui->clearEventQueue();
}

bool C_ScreenPresenter::replayStopRequested()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    SDL_Event event;
    // Each call takes at most one event off the queue, and one that is neither Escape nor a quit
    // request is dropped.
    if (SDL_PollEvent(&event) == 0)
        return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
        return true;
    if (event.type == SDL_QUIT)
    {
        // Polling removed the request, so it is put back for the main loop to find; otherwise the
        // replay would stop but the window would stay open.
        SDL_PushEvent(&event);
        return true;
    }
    return false;
}

C_ScreenPresenter& screens()
{
    C_ScreenPresenter* p = dynamic_cast<C_ScreenPresenter*>(&g_Game.presenter());
    if (p == nullptr)
    {
        std::clog << "The screens were asked for, but no screen presenter was filled in.\n";
        std::abort();
    }
    return *p;
}
