// The renderer interface: everything the game shows goes through one object of
// this kind. Pictures are known only by their path; the front end (C_Graphics)
// resolves tileset overrides before it calls. All world drawing is in board
// pixels (1024 x 768); zoom and camera act only through the projection.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/coord.h"

struct SDL_Window;

// Names of the two frame textures every back end keeps.
extern const char* const SCREEN_COPY_NAME;   // "*screen copy"
extern const char* const MINIMAP_NAME;       // "*minimap"
// The picture shown in place of one that failed to load.
extern const char* const ERROR_IMAGE_PATH;   // "images/images32/tiles/error.png"

class C_Renderer
{
public:
    explicit C_Renderer(C_Coord size);
    // Not part of the drawing interface, but tests and tools delete renderers
    // through this base, so the destructor must be virtual.
    virtual ~C_Renderer() = default;

    virtual bool init(bool fullscreen) = 0;
    virtual void cleanUp() {}
    virtual void loadImage(std::string path) = 0;
    virtual void draw(std::string path, C_Rect* src, C_Rect* dst, bool flip) = 0;
    virtual void drawColor(C_Rect* rect, float r, float g, float b, float a) = 0;
    virtual void fadeIn(std::string name, bool fromFront, bool flip) = 0;
    virtual void animateZoomOnPlayer(bool close, int delay) = 0;
    virtual void renderToTextureStart(std::string name, C_Rect* rect) = 0;
    virtual void renderToTextureEnd(std::string name, C_Rect* rect) = 0;
    virtual void switchBuffer() = 0;
    virtual void clearScreen(int r, int g, int b) = 0;
    // The window operations are the same in every back end; their shared
    // bodies are the renderer_window helpers below.
    virtual void toggleFullscreen() = 0;
    virtual void setWindowTitle(std::string title) = 0;
    virtual void showMessageBox(std::string title, std::string text) = 0;
    virtual void saveScreenshot(bool fromFront) = 0;
    virtual void drawScreenshot() = 0;
    virtual void resetZoom() = 0;
    virtual void centreCamera(int x, int y) = 0;
    virtual void saveMinimapStart() = 0;
    virtual void saveMinimapEnd() = 0;
    virtual void drawMinimap() = 0;

    // Size of a texture by path or name; an unknown path is entered as (0, 0).
    C_Size getImageSize(std::string path);
    void zoomIn();
    void zoomOut();

    float getZoom() const { return zoom; }
    C_Rectf getCamera() const { return camera; }
    C_Rect getScreen() const { return screen; }
    std::string getSavedScreen() const { return savedScreen; }
    SDL_Window* getWindow() const { return window; }
    // Frames presented so far (every switchBuffer); effects are measured in
    // frames, so tests count them here instead of timing anything.
    long getFramesShown() const { return framesShown; }

    // The camera rectangle that centres the view on (x, y) at zoom z without
    // leaving the board.
    static C_Rectf cameraFor(int x, int y, float z);

protected:
    std::string savedScreen;
    float zoom;
    C_Rectf camera;
    C_Rect screen;
    SDL_Window* window;
    void* context;
    std::unordered_map<std::string, C_Size> imageSize;
    long framesShown;
};

// The four black bars of the iris around the player's tile, in the order
// top, left, bottom, right. Both back ends that draw the iris and the tests
// share this schedule, so the frame count is defined in one place.
class C_IrisBars
{
public:
    // (px, py): the player's tile; close: the iris closes; steps: frames to
    // reach the target thickness.
    C_IrisBars(int px, int py, bool close, int steps);
    bool running() const;
    void step();
    const std::array<float, 4>& bars() const { return bar; }
    const std::array<float, 4>& targets() const { return target; }

private:
    std::array<float, 4> bar;
    std::array<float, 4> target;
    bool closing;
    int steps;
};

// Shared bodies of the window operations (used by both back ends).
namespace renderer_window
{
void toggleFullscreen(SDL_Window* window);
void setTitle(SDL_Window* window, const std::string& title);
// The modal error box; goes through the game's one message-box seam, which
// tests silence.
void showMessageBox(const std::string& title, const std::string& text);
// Starts SDL video; on failure shows the "SDL error" box and returns false.
bool startVideo();
}
