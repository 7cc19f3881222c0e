// The presenter of the real game: the window and its screens, the drawing
// front end and the sound bank. main fills it in before the controller starts;
// the tests of the screens do the same.
#pragma once

#include <memory>

#include "game/presenter.h"

class C_Sound;
class C_UI;
struct SDL_Window;

class C_ScreenPresenter final : public C_Presenter
{
public:
    C_ScreenPresenter();
    ~C_ScreenPresenter() override;

    bool init() override;
    void run() override;
    void cleanUp() override;
    void playSound(const std::string& file) override;
    void delay(unsigned ms) override;
    void redraw(C_Entity* piece) override;
    void saveMinimap() override;
    void animateTile(C_Entity* piece, const std::string& image, int steps, int ms, const C_Rect& rectA,
                     const C_Rect& rectB, const C_Coord& step, bool reverse, bool queued,
                     C_Board* board) override;
    void startAnimationQueue() override;
    void flushAnimationQueue() override;
    void saveScreenshot() override;
    void centreCamera(int x, int y) override;
    std::string getCurrentTileset() override;
    void requestTileset(const std::string& name) override;
    void setWindowTitle(const std::string& title) override;
    bool showMessageBox(const std::string& title, const std::string& text) override;
    void clearEventQueue() override;
    bool replayStopRequested() override;

    // The game's window, to put message boxes over and to raise after a file
    // chooser; null while there is none.
    static SDL_Window* gameWindow();

    std::unique_ptr<C_Sound> soundBank;
    std::unique_ptr<C_UI> ui;
};

// The screen presenter the controller holds. The screens (and their tests)
// reach the interface and the sound bank through it; the program must have
// filled it in (a headless controller has no screens).
C_ScreenPresenter& screens();
