// Shared by the interface tests: a renderer that records what it is asked to
// draw, and a fixture that runs the real interface loop over a small resource
// folder of its own, feeding it scripted input one screen at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "presentation/renderer.h"
#include "presentation/screen_presenter.h"

class C_Screen;

class RecordingRenderer : public C_Renderer
{
public:
    struct Draw
    {
        std::string path;
        C_Rect dst;
    };
    struct Iris
    {
        bool close;
        int delay;
    };

    RecordingRenderer() : C_Renderer(C_Coord(1024, 768)) {}

    void setSize(const std::string& path, int w, int h) { imageSize[path] = C_Size(w, h); }

    bool init(bool) override { return true; }
    void loadImage(std::string) override {}
    void draw(std::string path, C_Rect*, C_Rect* dst, bool) override
    {
        draws.push_back({path, dst != nullptr ? *dst : C_Rect(0, 0, 0, 0)});
    }
    void drawColor(C_Rect*, float, float, float, float) override {}
    void fadeIn(std::string name, bool, bool) override { fades.push_back(name); }
    void animateZoomOnPlayer(bool close, int delay) override { irises.push_back({close, delay}); }
    void renderToTextureStart(std::string name, C_Rect*) override { textures.push_back(name); }
    void renderToTextureEnd(std::string, C_Rect*) override {}
    void switchBuffer() override
    {
        ++framesShown;
        lastFrame = draws;
        draws.clear();
    }
    void clearScreen(int, int, int) override { draws.clear(); }
    void toggleFullscreen() override { ++fullscreenToggles; }
    void setWindowTitle(std::string title) override { titles.push_back(title); }
    void showMessageBox(std::string title, std::string) override { boxes.push_back(title); }
    void saveScreenshot(bool) override {}
    void drawScreenshot() override { draws.push_back({"*screenshot", C_Rect(0, 0, 1024, 768)}); }
    void resetZoom() override {}
    void centreCamera(int, int) override {}
    void saveMinimapStart() override {}
    void saveMinimapEnd() override {}
    void drawMinimap() override {}

    // True when the last frame shown drew a picture whose path ends with name.
    bool shown(const std::string& name) const;
    // The destination of that picture in the last frame shown; w = -1 when absent.
    C_Rect shownAt(const std::string& name) const;

    std::vector<Draw> draws;
    std::vector<Draw> lastFrame;
    std::vector<std::string> fades;
    std::vector<Iris> irises;
    std::vector<std::string> textures;
    std::vector<std::string> titles;
    std::vector<std::string> boxes;
    int fullscreenToggles = 0;
};

// Builds SDL input events the way the window would deliver them.
SDL_Event keyDown(SDL_Keycode key);
SDL_Event motion(int x, int y);
SDL_Event click(int x, int y);
SDL_Event wheel(int y);
SDL_Event quitEvent();

// A private resource folder (levels, no pictures), the working directory for the
// test, a recording renderer in the graphics front end and the game controller
// reset to a first start on the built-in set.
class InterfaceTest : public testing::Test
{
public:
    // Replaces the interface's clock by fakeNow (whole seconds) until the test ends.
    static void useFakeClock(long start);
    static long fakeNow;

protected:
    void SetUp() override;
    void TearDown() override;

    // Where user levels live, relative to the test's folder.
    static const std::string USER_LEVELS;
    // Writes a narrow level file: the name line, then 24 rows of 32 characters,
    // rows not given left empty.
    void writeLevel(const std::string& file, const std::string& name, const std::vector<std::string>& rows);
    // Marks the first-start screens as seen, so the game screen does not redirect.
    void skipFirstStartScreens();

    // One step of a scripted run: when the current screen serves `state`, the
    // events are pushed (a motion event should come before each click); `check`
    // runs first, on the screen as it is then.
    struct Step
    {
        unsigned state;
        std::vector<SDL_Event> events;
        std::function<void()> check;
    };
    // Runs the real interface loop through the steps. After the last step, or
    // when a screen waits too long for its step, a quit ends the run; the result
    // says whether every step ran.
    bool run(std::vector<Step> steps);


    RecordingRenderer* renderer = nullptr;
    std::string root;
    std::string oldCwd;
};
