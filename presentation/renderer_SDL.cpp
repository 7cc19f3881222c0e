/*
 * Draws the game through SDL's own 2D renderer, with textures kept by path or name. Pictures are
 * converted and uploaded once, then copied to the current target, which is the window or a texture
 * between renderToTextureStart and renderToTextureEnd. Frames are read back into the texture
 * savedScreen names, and fades and render passes repaint the window from it. Zoom doesn't scale
 * the world here, and the camera stays on the whole board.
 */
#include "presentation/renderer_SDL.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/game.h"

namespace
{
SDL_Rect toSdl(const C_Rect& r)
{
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// Fractions are cut off, not rounded, so 31.9 becomes 31.
SDL_Rect toSdl(const C_Rectf& r)
{
    return SDL_Rect{int(r.x), int(r.y), int(r.w), int(r.h)};
}

// Takes the pointer by reference so that the caller's map entry becomes null and can't point at a
// destroyed texture.
void release(SDL_Texture*& tex)
{
    if (tex != nullptr)
        SDL_DestroyTexture(tex);
    tex = nullptr;
}
}

C_SDL_Renderer::C_SDL_Renderer(C_Coord size) : C_Renderer(size), renderer(nullptr), textures()
{
}

bool C_SDL_Renderer::init(bool fullscreen)
{
    if (!renderer_window::startVideo())
        return false;
    // Registered once video has started, so SDL shuts down at program exit even if the window
    // can't be made.
    std::atexit(SDL_Quit);
    if (SDL_CreateWindowAndRenderer(1024, 768, fullscreen ? SDL_WINDOW_FULLSCREEN : 0, &window, &renderer) != 0
        || window == nullptr || renderer == nullptr)
    {
        showMessageBox("SDL error", std::string("Couldn't initialize SDL window or renderer: ") + SDL_GetError());
        return false;
    }
    savedScreen = SCREEN_COPY_NAME;
    return true;
}

void C_SDL_Renderer::cleanUp()
{
    // The renderer draws into the window, so it goes first. Nulled members make a second call do
    // nothing.
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    // The renderer took its textures with it.
    textures.clear();
}

void C_SDL_Renderer::loadImage(std::string path)
{
    if (textures[path] != nullptr)
        return;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr)
    {
        const std::string error = SDL_GetError();
        std::clog << error << std::endl;
        showMessageBox("Image error", "Couldn't load " + path + ": " + error);
        // If the error picture hasn't been loaded, this stores null: draw then skips the path, and
        // the next loadImage tries the file again.
        textures[path] = textures[ERROR_IMAGE_PATH];
        return;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    // A failed conversion isn't fatal. The original surface is kept and uploaded as it is, so
    // exactly one surface is left to free below.
    if (converted == nullptr)
    {
        const std::string error = SDL_GetError();
        showMessageBox("Error loading image", "Couldn't load image: " + error);
        std::clog << error << std::endl;
    }
    else
    {
        SDL_FreeSurface(surface);
        surface = converted;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    textures[path] = tex;
    // The size stays (0, 0) when no texture could be made.
    int w = 0;
    int h = 0;
    if (tex != nullptr)
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    imageSize[path] = C_Size(w, h);
}

void C_SDL_Renderer::draw(std::string path, C_Rect* src, C_Rect* dst, bool /*flip*/)
{
    SDL_Texture* tex = textures[path];
    // A missing picture is skipped without a message.
    if (tex == nullptr || dst == nullptr)
        return;
    SDL_Rect d = toSdl(*dst);
    if (src == nullptr)
    {
        SDL_RenderCopy(renderer, tex, nullptr, &d);
        return;
    }
    SDL_Rect s = toSdl(*src);
    SDL_RenderCopy(renderer, tex, &s, &d);
}

void C_SDL_Renderer::drawColor(C_Rect* rect, float r, float g, float b, float a)
{
    if (rect == nullptr)
        return;
    // Colours arrive as 0 to 1 and SDL wants 0 to 255, cut to whole numbers: 0.5 becomes 127.
    // Values outside 0 to 1 don't fit the byte.
    SDL_SetRenderDrawColor(renderer, Uint8(r * 255), Uint8(g * 255), Uint8(b * 255), Uint8(a * 255));
    SDL_Rect d = toSdl(*rect);
    SDL_RenderFillRect(renderer, &d);
}

void C_SDL_Renderer::fadeIn(std::string name, bool /*fromFront*/, bool /*flip*/)
{
    SDL_Texture* tex = textures[name];
    if (tex == nullptr)
        return;
    SDL_Rect whole{0, 0, 1024, 768};
    // From 0 to 250 in steps of 5 makes 51 frames, with about 255 ms of delay in all.
    for (int alpha = 0; alpha <= 250; alpha += 5)
    {
        SDL_RenderClear(renderer);
        drawScreenshot();
        SDL_SetTextureAlphaMod(tex, Uint8(alpha));
        SDL_RenderCopy(renderer, tex, nullptr, &whole);
        switchBuffer();
        g_Game.delay(5);
    }
    // The last step is left in the frame at full strength, not shown.
    SDL_RenderClear(renderer);
    drawScreenshot();
    // The alpha setting stays with the texture, so without this later draws of the same picture
    // would remain faint.
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(renderer, tex, nullptr, &whole);
}

void C_SDL_Renderer::animateZoomOnPlayer(bool /*close*/, int /*delay*/)
{
}

void C_SDL_Renderer::renderToTextureStart(std::string name, C_Rect* rect)
{
    if (rect == nullptr)
        return;
    // Must come before the target changes, because pixels are read from the current target.
    // renderToTextureEnd needs this copy to bring the window's picture back.
    saveScreenshot(false);
    SDL_Texture*& tex = textures[name];
    release(tex);
    tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, rect->w, rect->h);
    // With no texture the target is still the window, so the drawing that follows lands there.
    if (tex == nullptr)
        return;
    // Blending lets fadeIn's alpha setting mix this texture with the old frame.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, tex);
    imageSize[name] = C_Size(rect->w, rect->h);
}

void C_SDL_Renderer::renderToTextureEnd(std::string /*name*/, C_Rect* rect)
{
    // Null makes the window the target again. Its frame is cleared and then rebuilt from the copy
    // made at the start of the pass.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_Texture* saved = textures[savedScreen];
    if (saved == nullptr || rect == nullptr)
        return;
    SDL_Rect d = toSdl(*rect);
    SDL_RenderCopy(renderer, saved, nullptr, &d);
}

void C_SDL_Renderer::switchBuffer()
{
    ++framesShown;
    SDL_RenderPresent(renderer);
}

void C_SDL_Renderer::clearScreen(int r, int g, int b)
{
    SDL_RenderClear(renderer);
    // The colour stays set, so later SDL_RenderClear calls use it until another colour is chosen.
    SDL_SetRenderDrawColor(renderer, Uint8(r), Uint8(g), Uint8(b), 255);
    SDL_RenderFillRect(renderer, nullptr);
}

void C_SDL_Renderer::toggleFullscreen()
{
    renderer_window::toggleFullscreen(window);
}

void C_SDL_Renderer::setWindowTitle(std::string title)
{
    renderer_window::setTitle(window, title);
}

void C_SDL_Renderer::showMessageBox(std::string title, std::string text)
{
    renderer_window::showMessageBox(title, text);
}

void C_SDL_Renderer::saveScreenshot(bool /*fromFront*/)
{
    // Read exactly the 1024 x 768 picture: a bigger target (a high-density
    // window) must not write past the buffer.
    std::vector<unsigned char> pixels(1024 * 768 * 4, 0);
    SDL_Rect whole{0, 0, 1024, 768};
    if (SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_RGBA8888, pixels.data(), 1024 * 4) != 0)
        return;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1024, 768);
    if (tex == nullptr)
        return;
    SDL_UpdateTexture(tex, nullptr, pixels.data(), 1024 * 4);
    SDL_Texture*& slot = textures[savedScreen];
    // The old copy is released only once the new one is filled, so a failed read or creation
    // leaves the previous frame usable.
    release(slot);
    slot = tex;
}

void C_SDL_Renderer::drawScreenshot()
{
    SDL_Texture* tex = textures[savedScreen];
    if (tex == nullptr)
        return;
    SDL_Rect d = toSdl(camera);
    SDL_RenderCopy(renderer, tex, nullptr, &d);
}

void C_SDL_Renderer::resetZoom()
{
    zoom = 1.0f;
    camera = C_Rectf(0, 0, 1024, 768);
    SDL_Rect clip{0, 0, 1024, 768};
    SDL_RenderSetClipRect(renderer, &clip);
}

// The position is ignored; at zoom 1 the camera and the clip are reset, and at any other zoom
// nothing changes.
void C_SDL_Renderer::centreCamera(int /*x*/, int /*y*/)
{
    if (zoom == 1.0f)
        resetZoom();
}

// Until saveMinimapEnd, saveScreenshot stores into the minimap texture and drawScreenshot paints
// from it, so the calls must be paired.
void C_SDL_Renderer::saveMinimapStart()
{
    SDL_Rect whole{0, 0, 1024, 768};
    SDL_RenderSetViewport(renderer, &whole);
    savedScreen = MINIMAP_NAME;
}

void C_SDL_Renderer::saveMinimapEnd()
{
    SDL_Rect view = toSdl(camera);
    SDL_RenderSetViewport(renderer, &view);
    savedScreen = SCREEN_COPY_NAME;
}

void C_SDL_Renderer::drawMinimap()
{
    SDL_Texture* tex = textures[MINIMAP_NAME];
    if (tex == nullptr)
        return;
    const float b = zoom * 64;
    const float c = zoom * 48;
    // Both settings belong to the texture, and saveScreenshot replaces it with a new one, so they
    // are set at each draw. Alpha 175 of 255 is about 69 percent.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, 175);
    SDL_Rect d = toSdl(C_Rectf(camera.x + b, camera.y + c, camera.w - b, camera.h - c));
    SDL_RenderCopy(renderer, tex, nullptr, &d);
}
