// What the rules ask of the screen and the speakers. The controller holds one
// presenter and forwards every such request to it: the sounds, redraws, slides
// and tile animations the pieces ask for, the delays between the frames of a
// slide, message boxes, the look (tileset) that some rules read, the window's
// caption, the input a replay watches for. The presentation fills in its own
// at start; until then the headless one answers, which shows and plays nothing
// and returns at once, so that the rules run without a window (the tests, the
// replays, the solver).
#pragma once

#include <string>

class C_Board;
class C_Coord;
class C_Entity;
class C_Rect;

class C_Presenter
{
public:
    virtual ~C_Presenter() = default;

    // ---- the run: start the window and the sound, run the screens until the
    // game quits, close them again. init is false when the game cannot start.
    virtual bool init() = 0;
    virtual void run() = 0;
    virtual void cleanUp() = 0;

    // ---- effects during play
    virtual void playSound(const std::string& file) = 0;
    // Blocks the game (input and drawing) for that long.
    virtual void delay(unsigned ms) = 0;
    // The whole board drawn again (piece null), or the slide of a piece that has
    // just moved.
    virtual void redraw(C_Entity* piece) = 0;
    virtual void saveMinimap() = 0;
    // A tile animation over a piece of the board; queued ones wait for the
    // queue's flush and then play together.
    virtual void animateTile(C_Entity* piece, const std::string& image, int steps, int ms, const C_Rect& rectA,
                             const C_Rect& rectB, const C_Coord& step, bool reverse, bool queued,
                             C_Board* board) = 0;
    virtual void startAnimationQueue() = 0;
    virtual void flushAnimationQueue() = 0;
    virtual void saveScreenshot() = 0;
    virtual void centreCamera(int x, int y) = 0;

    // ---- the look: some rules depend on the tileset's name ("winter" ...).
    virtual std::string getCurrentTileset() = 0;
    virtual void requestTileset(const std::string& name) = 0;

    // ---- the window and its input
    virtual void setWindowTitle(const std::string& title) = 0;
    // False when no box could be shown (the caller then logs the text).
    virtual bool showMessageBox(const std::string& title, const std::string& text) = 0;
    virtual void clearEventQueue() = 0;
    // Between two moves of a replay: the player asked to stop it (Escape, or
    // closing the window, which stays queued for the screens to see).
    virtual bool replayStopRequested() = 0;
};

// The presenter of a run without a window: nothing is shown or heard, delays
// return at once and no input ever arrives. It keeps only the name of the look
// a level asked for, because the rules read it back.
class C_HeadlessPresenter final : public C_Presenter
{
public:
    bool init() override { return true; }
    void run() override {}
    void cleanUp() override {}
    void playSound(const std::string&) override {}
    void delay(unsigned) override {}
    void redraw(C_Entity*) override {}
    void saveMinimap() override {}
    void animateTile(C_Entity*, const std::string&, int, int, const C_Rect&, const C_Rect&, const C_Coord&, bool,
                     bool, C_Board*) override
    {
    }
    void startAnimationQueue() override {}
    void flushAnimationQueue() override {}
    void saveScreenshot() override {}
    void centreCamera(int, int) override {}
    std::string getCurrentTileset() override { return tileset; }
    void requestTileset(const std::string& name) override { tileset = name; }
    void setWindowTitle(const std::string&) override {}
    bool showMessageBox(const std::string&, const std::string&) override { return false; }
    void clearEventQueue() override {}
    bool replayStopRequested() override { return false; }

private:
    std::string tileset;
};
