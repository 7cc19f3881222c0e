/*
 * Holds what the back ends share without drawing anything: the zoom steps, the camera rectangle
 * kept inside the board, and the thickness of the iris bars frame by frame. A back end turns these
 * numbers into projections and rectangles. The fullscreen and title helpers ignore a null window,
 * so they may be called before one exists.
 */
#include "presentation/renderer.h"

#include <SDL.h>

#include "game/system.h"

const char* const SCREEN_COPY_NAME = "*screen copy";
const char* const MINIMAP_NAME = "*minimap";
const char* const ERROR_IMAGE_PATH = "images/images32/tiles/error.png";

C_Renderer::C_Renderer(C_Coord size)
    : savedScreen(),
      zoom(1.0f),
      camera(0, 0, 1024, 768),
      screen(0, 0, size.x, size.y),
      window(nullptr),
      context(nullptr),
      imageSize(11),
      framesShown(0)
{
}

C_Size C_Renderer::getImageSize(std::string path)
{
    return imageSize[path];
}

// Zoom is a float and the steps accumulate in it, so from 1.0 the closest
// view is reached after 37 steps (0.075) and 37 steps back give 1.0 again.
void C_Renderer::zoomIn()
{
    if (!(zoom <= 0.1f))
        zoom -= 0.025f;
}

void C_Renderer::zoomOut()
{
    if (!(zoom >= 1.0f))
        zoom += 0.025f;
}

// A view that would cross an edge is shifted back by its overhang: x = 100 at z = 0.5 would start
// at -156, so it moves right by 156 and spans 0 to 512.
C_Rectf C_Renderer::cameraFor(int x, int y, float z)
{
    const float halfW = 512 * z;
    const float halfH = 384 * z;
    float offX = 0;
    float offY = 0;
    if (x - halfW < 0)
        offX = -(x - halfW);
    if (x + halfW > 1024)
        offX = 1024 - (x + halfW);
    if (y - halfH < 0)
        offY = -(y - halfH);
    if (y + halfH > 768)
        offY = 768 - (y + halfH);
    return C_Rectf(x - halfW + offX, y - halfH + offY, 1024 * z, 768 * z);
}

C_IrisBars::C_IrisBars(int px, int py, bool close, int steps)
    : closing(close), steps(steps)
{
    const float X = px * 32.0f;
    const float Y = py * 32.0f;
    // The bars leave a 32 x 32 hole: tile (10, 5) gives top 160, left 320, bottom 576 and right
    // 672.
    target = {Y, X, 768 - (32 + Y), 1024 - (32 + X)};
    bar = close ? std::array<float, 4>{0, 0, 0, 0} : target;
}

// Also false before the first step, when no bar has left its starting end, so step once before
// asking.
bool C_IrisBars::running() const
{
    bool below = false;
    bool above = false;
    for (int i = 0; i < 4; ++i)
    {
        below = below || bar[i] < target[i];
        above = above || bar[i] > 0;
    }
    return below && above;
}

void C_IrisBars::step()
{
    for (int i = 0; i < 4; ++i)
    {
        if (closing && bar[i] < target[i])
            bar[i] += target[i] / steps;
        else if (!closing && bar[i] > 0)
            bar[i] -= target[i] / steps;
    }
}

namespace renderer_window
{
void toggleFullscreen(SDL_Window* window)
{
    if (window == nullptr)
        return;
    Uint32 flags = SDL_GetWindowFlags(window);
    // Flips the fullscreen bit and masks off the others, leaving 0 or SDL_WINDOW_FULLSCREEN.
    SDL_SetWindowFullscreen(window, (flags ^ SDL_WINDOW_FULLSCREEN) & SDL_WINDOW_FULLSCREEN);
}

void setTitle(SDL_Window* window, const std::string& title)
{
    if (window != nullptr)
        SDL_SetWindowTitle(window, title.c_str());
}

bool startVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    showMessageBox("SDL error", std::string("Couldn't initialize SDL: ") + SDL_GetError());
    return false;
}
}

void renderer_window::showMessageBox(const std::string& title, const std::string& text)
{
    C_System::showMessageBox(title, text);
}
