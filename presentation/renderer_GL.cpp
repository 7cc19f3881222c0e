/*
 * Draws the game with textures kept by name: loadImage uploads a picture once, and the drawing
 * methods bind its texture, set a colour and send one rectangle through quad. Finished frames are
 * copied into the texture that savedScreen names, which the fades, the iris and the minimap then
 * paint back. OpenGL's state is shared by all of this, so methods leave the colour white and the
 * modelview matrix selected for the next one. init must succeed before anything is drawn, because
 * it creates the context and looks up the extension functions.
 */
#include "presentation/renderer_GL.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <iostream>

#include "framework/entity.h"
#include "game/game.h"

namespace
{
// Texture corners of a whole-picture quad, vertex order top-left, top-right,
// bottom-right, bottom-left; and the same vertically mirrored, which is how
// copied frames (stored bottom-up) and render targets come out right.
const float UPRIGHT[8] = {0, 0, 1, 0, 1, 1, 0, 1};
const float MIRRORED[8] = {0, 1, 1, 1, 1, 0, 0, 0};

const unsigned int FRAMEBUFFER = 0x8D40;        // GL_FRAMEBUFFER
const unsigned int COLOR_ATTACHMENT0 = 0x8CE0;  // GL_COLOR_ATTACHMENT0
const unsigned int FRAMEBUFFER_COMPLETE = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE
const unsigned int BGR = 0x80E0;                // GL_BGR
const unsigned int BGRA = 0x80E1;               // GL_BGRA

// Tries the plain name and then the two suffixed ones, for example glBindFramebuffer,
// glBindFramebufferARB and glBindFramebufferEXT. On success missing is left untouched; on failure
// fn keeps its old value.
template <typename F>
bool find(C_GL_Extensions::Lookup lookup, const char* name, F& fn, std::string& missing)
{
    const std::string base(name);
    for (const std::string& candidate : {base, base + "ARB", base + "EXT"})
    {
        if (void* p = lookup(candidate.c_str()))
        {
            fn = reinterpret_cast<F>(p);
            return true;
        }
    }
    missing = base;
    return false;
}
}

bool C_GL_Extensions::load(Lookup lookup, std::string& missing)
{
    // The chain stops at the first function not found, so missing names that one and the entries
    // after it stay null.
    return find(lookup, "glGenFramebuffers", genFramebuffers, missing)
        && find(lookup, "glDeleteFramebuffers", deleteFramebuffers, missing)
        && find(lookup, "glBindFramebuffer", bindFramebuffer, missing)
        && find(lookup, "glFramebufferTexture2D", framebufferTexture2D, missing)
        && find(lookup, "glCheckFramebufferStatus", checkFramebufferStatus, missing)
        && find(lookup, "glBlendFuncSeparate", blendFuncSeparate, missing);
}

C_GL_Renderer::C_GL_Renderer(C_Coord size)
    : C_Renderer(size), image(11), framesStored(), gl(), framebuffer(0)
{
}

// The order matters: video, window, context, function lookup, then drawing state. After a failure
// the window or context already made stays in its member, where cleanUp releases it.
bool C_GL_Renderer::init(bool fullscreen)
{
    if (!renderer_window::startVideo())
        return false;

    // Attributes apply to windows and contexts created later, so this has to come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (fullscreen)
        window = SDL_CreateWindow("mirvok", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                  SDL_WINDOW_FULLSCREEN | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    else
        window = SDL_CreateWindow("mirvok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.w,
                                  screen.h, SDL_WINDOW_OPENGL);
    if (window != nullptr)
        context = SDL_GL_CreateContext(window);
    if (window == nullptr || context == nullptr)
    {
        showMessageBox("SDL error", std::string("Couldn't initialize SDL window or context: ") + SDL_GetError());
        return false;
    }

    std::string missing;
    // The lookup needs a current context, which SDL_GL_CreateContext has just provided.
    if (!gl.load([](const char* name) { return SDL_GL_GetProcAddress(name); }, missing))
    {
        showMessageBox("OpenGL error", "This computer's OpenGL driver lacks " + missing
                                           + ", which the game needs to draw its screens.");
        return false;
    }

    glEnable(GL_TEXTURE_2D);
    glClearColor(1, 1, 1, 0);
    // OpenGL counts the viewport from the bottom of the window, so the offset keeps the picture at
    // the top: a window 900 high gives 132.
    glViewport(0, screen.h - 768, 1024, 768);
    glClear(GL_COLOR_BUFFER_BIT);
    // Passing 768 as the bottom and 0 as the top makes y grow downwards, as board pixels do.
    setProjection(0, 1024, 768, 0);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that a render target keeps its coverage. Half-transparent paint
    // over an opaque pixel gives 0.5 + 1 x 0.5 = 1; with the colour factors it would give 0.75 and
    // the target would become see-through there.
    gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    for (const char* name : {MINIMAP_NAME, SCREEN_COPY_NAME})
    {
        // Only the name and filters are set here. The pixel storage comes with the first
        // glCopyTexImage2D in saveScreenshot.
        unsigned int& tex = image[name];
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        imageSize[name] = C_Size(1024, 768);
    }
    savedScreen = SCREEN_COPY_NAME;
    return true;
}

void C_GL_Renderer::cleanUp()
{
    // The framebuffer object belongs to the context and must go before it. The members are reset
    // afterwards, so a second call finds nothing to release.
    if (framebuffer != 0 && gl.deleteFramebuffers != nullptr)
        gl.deleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

// The masks tell the byte order of a pixel on a little-endian machine: red 0xFF means red is the
// first byte, red 0xFF0000 means blue is. A 16-bit picture has two bytes per pixel, matches no
// case and gives 0.
unsigned int C_GL_Renderer::uploadFormat(int bytesPerPixel, unsigned int redMask, unsigned int blueMask,
                                         unsigned int alphaMask)
{
    if (bytesPerPixel == 3 && redMask == 0xFF && blueMask == 0xFF0000)
        return GL_RGB;
    if (bytesPerPixel == 3 && redMask == 0xFF0000 && blueMask == 0xFF)
        return BGR;
    if (bytesPerPixel == 4 && redMask == 0xFF && blueMask == 0xFF0000 && (alphaMask == 0xFF000000 || alphaMask == 0))
        return GL_RGBA;
    if (bytesPerPixel == 4 && redMask == 0xFF0000 && blueMask == 0xFF && (alphaMask == 0xFF000000 || alphaMask == 0))
        return BGRA;
    return 0;
}

void C_GL_Renderer::loadImage(std::string path)
{
    // The lookup enters an unknown path as 0, which is also the mark for not loaded. Any other
    // value means the work is done, including a path that was given the error picture.
    if (image[path] != 0)
        return;

    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr)
    {
        // Copied at once, because later SDL calls may replace the error text.
        const std::string error = SDL_GetError();
        std::clog << error << std::endl;
        showMessageBox("Image error", "Couldn't load " + path + ": " + error);
        // The path test ends the recursion when the error picture itself can't be loaded; its
        // texture then stays 0.
        if (image[ERROR_IMAGE_PATH] == 0 && path != ERROR_IMAGE_PATH)
            loadImage(ERROR_IMAGE_PATH);
        // The path shares the error picture's texture and gets no size of its own, which makes
        // draw show it whole.
        image[path] = image[ERROR_IMAGE_PATH];
        return;
    }

    const SDL_PixelFormat* fmt = surface->format;
    int n = fmt->BytesPerPixel;
    unsigned int format = uploadFormat(n, fmt->Rmask, fmt->Bmask, fmt->Amask);
    if (format == 0)
    {
        // OpenGL would read width x height x 3 bytes from a smaller buffer
        // (or misread the channels): upload a 32-bit copy instead.
        if (n != 3 && n != 4)
            std::clog << "WARNING: What the crap, the image isn't true colour.\n";
        // RGBA32 means the bytes R, G, B, A in memory on any machine, which is what GL_RGBA with
        // GL_UNSIGNED_BYTE reads.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr)
        {
            std::clog << SDL_GetError() << std::endl;
            image[path] = image[ERROR_IMAGE_PATH];
            return;
        }
        surface = converted;
        n = 4;
        format = GL_RGBA;
    }

    imageSize[path] = C_Size(surface->w, surface->h);
    unsigned int& tex = image[path];
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows of a surface may be padded; tell OpenGL the real row length so it
    // never reads past a row or the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / n);
    // The internal format is given as a number of components, 3 or 4, a form that old-style OpenGL
    // accepts.
    glTexImage2D(GL_TEXTURE_2D, 0, n, surface->w, surface->h, 0, format, GL_UNSIGNED_BYTE, surface->pixels);
    // Pixel storage settings are global, so the defaults are put back for the next upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SDL_FreeSurface(surface);
}

// Uses whatever texture and colour are current, so callers bind and set both first. The array t
// holds four (u, v) pairs in the same corner order as the vertices.
void C_GL_Renderer::quad(float x, float y, float w, float h, const float* t)
{
    glBegin(GL_QUADS);
    glTexCoord2f(t[0], t[1]);
    glVertex3f(x, y, 0);
    glTexCoord2f(t[2], t[3]);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(t[4], t[5]);
    glVertex3f(x + w, y + h, 0);
    glTexCoord2f(t[6], t[7]);
    glVertex3f(x, y + h, 0);
    glEnd();
}

void C_GL_Renderer::draw(std::string path, C_Rect* src, C_Rect* dst, bool flip)
{
    if (dst == nullptr)
        return;
    const unsigned int tex = image[path];
    // Drawing goes on after the message: with texture 0 and no recorded size, the rectangle comes
    // out plain white.
    if (tex == 0)
        std::cout << "->" << path << "<- does not exist!\n";
    glBindTexture(GL_TEXTURE_2D, tex);
    glColor4f(1, 1, 1, 1);

    const C_Size size = imageSize[path];
    if (src == nullptr || size.w == 0 || size.h == 0)
    {
        // A picture without a recorded size (one that failed to load and
        // shows the error picture) is drawn whole: dividing by 0 would give
        // no sensible coordinates.
        quad(dst->x, dst->y, dst->w, dst->h, flip ? MIRRORED : UPRIGHT);
        return;
    }
    // Texture coordinates are fractions of the picture. A tile 32 wide at x = 64 in a picture 256
    // wide runs from 0.25 to 0.375.
    const float left = float(src->x) / size.w;
    const float right = float(src->x + src->w) / size.w;
    float top = float(src->y) / size.h;
    float bottom = float(src->y + src->h) / size.h;
    if (flip)
        std::swap(top, bottom);
    const float t[8] = {left, top, right, top, right, bottom, left, bottom};
    quad(dst->x, dst->y, dst->w, dst->h, t);
}

void C_GL_Renderer::drawColor(C_Rect* rect, float r, float g, float b, float a)
{
    if (rect == nullptr)
        return;
    // Texture 0 has no picture, so the rectangle takes the plain colour.
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(r, g, b, a);
    quad(rect->x, rect->y, rect->w, rect->h, UPRIGHT);
    // The current colour multiplies every texture drawn later, so it must return to white or the
    // next picture would be tinted.
    glColor4f(1, 1, 1, 1);
}

void C_GL_Renderer::switchBuffer()
{
    ++framesShown;
    SDL_GL_SwapWindow(window);
}

void C_GL_Renderer::clearScreen(int r, int g, int b)
{
    // The clear colour stays set, and the glClear calls in fadeIn and animateZoomOnPlayer use it
    // too.
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
}

void C_GL_Renderer::toggleFullscreen()
{
    renderer_window::toggleFullscreen(window);
}

void C_GL_Renderer::setWindowTitle(std::string title)
{
    renderer_window::setTitle(window, title);
}

void C_GL_Renderer::showMessageBox(std::string title, std::string text)
{
    renderer_window::showMessageBox(title, text);
}

// Copies a frame into the texture named by savedScreen, which is the minimap's between
// saveMinimapStart and saveMinimapEnd. With fromFront the picture on show is taken, otherwise the
// one being drawn.
void C_GL_Renderer::saveScreenshot(bool fromFront)
{
    glBindTexture(GL_TEXTURE_2D, image[savedScreen]);
    if (fromFront)
    {
        // Put the shown picture into the back buffer first, then copy it.
        glReadBuffer(GL_FRONT);
        glDrawBuffer(GL_BACK);
        glMatrixMode(GL_PROJECTION);
        // Both matrices are saved and restored around the copy, so the camera's projection
        // survives. The temporary one counts y upwards, which puts the raster position (0, 0) in
        // the lower left corner where the copied pixels begin.
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1024, 0, 768, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glRasterPos2i(0, 0);
        glCopyPixels(0, 0, 1024, 768, GL_COLOR);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
    }
    // Row 0 of the copy is the bottom of the frame, so it has to be drawn with MIRRORED.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 1024, 768, 0);
    framesStored.insert(savedScreen);
}

void C_GL_Renderer::drawScreenshot()
{
    const unsigned int tex = image[savedScreen];
    if (tex == 0 || framesStored.count(savedScreen) == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, tex);
    glColor4f(1, 1, 1, 1);
    // The camera rectangle is exactly the visible part of the board, so the copy fills the view at
    // any zoom.
    quad(camera.x, camera.y, camera.w, camera.h, MIRRORED);
}

void C_GL_Renderer::fadeIn(std::string name, bool /*fromFront*/, bool flip)
{
    const unsigned int tex = image[name];
    if (tex == 0)
        return;
    glPushMatrix();
    // Single precision on purpose: 0.0 up to 1.1 in steps of 0.05 gives the
    // 23 frames (about 920 ms) every screen switch is designed around.
    for (float alpha = 0.0f; alpha <= 1.1f; alpha += 0.05f)
    {
        g_Game.delay(40);
        glClear(GL_COLOR_BUFFER_BIT);
        drawScreenshot();
        glBindTexture(GL_TEXTURE_2D, tex);
        glColor4f(1, 1, 1, alpha);
        // This covers the board while the old frame covers the camera, so the two coincide only at
        // zoom 1.
        quad(0, 0, 1024, 768, flip ? MIRRORED : UPRIGHT);
        switchBuffer();
    }
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void C_GL_Renderer::animateZoomOnPlayer(bool close, int delay)
{
    // Taken before the player is looked up, so the screen copy is renewed even when there is no
    // player.
    saveScreenshot(false);
    C_Entity* player = g_Game.getPlayerPtr();
    if (player == nullptr)
        return;
    glPushMatrix();
    // A delay of 15 gives about 50 frames and 750 ms, a delay of 10 about 30 frames and 300 ms,
    // before the final pause.
    const int steps = delay >= 15 ? 50 : 30;
    C_IrisBars iris(player->getPosX(), player->getPosY(), close, steps);
    // The test comes last because running is false until the first step. The bars are drawn before
    // they move, so the state after the last step is never shown.
    do
    {
        glClear(GL_COLOR_BUFFER_BIT);
        drawScreenshot();
        const std::array<float, 4>& b = iris.bars();
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4f(0, 0, 0, 1);
        quad(0, 0, 1024, b[0], UPRIGHT);
        quad(0, 0, b[1], 768, UPRIGHT);
        quad(0, 768 - b[2], 1024, b[2], UPRIGHT);
        quad(1024 - b[3], 0, b[3], 768, UPRIGHT);
        glColor4f(1, 1, 1, 1);
        iris.step();
        switchBuffer();
        g_Game.delay(delay);
    } while (iris.running());
    glPopMatrix();
    g_Game.delay(150);
}

// Sends all drawing into a new texture until renderToTextureEnd. A null rect changes nothing, and
// drawing continues to the current target.
void C_GL_Renderer::renderToTextureStart(std::string name, C_Rect* rect)
{
    if (rect == nullptr)
        return;
    // One framebuffer object serves every pass; only its texture changes.
    if (framebuffer == 0)
        gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(FRAMEBUFFER, framebuffer);

    unsigned int& tex = image[name];
    // The size may differ from last time, so the old texture is deleted and replaced; without this
    // each pass would leak one.
    if (tex != 0)
        glDeleteTextures(1, &tex);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rect->w, rect->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A texture must not be read while it is being drawn into, so it is unbound before it becomes
    // the target.
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.framebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // A target the driver cannot draw into leaves the screen unfaded, not
    // broken; say why in the log.
    if (gl.checkFramebufferStatus(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE)
        std::clog << "Render target " << name << " is incomplete.\n";
    // Alpha 0 leaves the parts nobody draws on transparent, and a later fade shows the old frame
    // through them.
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    imageSize[name] = C_Size(rect->w, rect->h);
}

void C_GL_Renderer::renderToTextureEnd(std::string /*name*/, C_Rect* /*rect*/)
{
    // Framebuffer 0 is the window. The pointer is null until init has loaded it, and then there is
    // no target to leave.
    if (gl.bindFramebuffer != nullptr)
        gl.bindFramebuffer(FRAMEBUFFER, 0);
}

// Ends with the modelview matrix selected and reset, which clearScreen and the push and pop pairs
// rely on.
void C_GL_Renderer::setProjection(float left, float right, float bottom, float top)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void C_GL_Renderer::resetZoom()
{
    zoom = 1.0f;
    setProjection(0, 1024, 768, 0);
    camera = C_Rectf(0, 0, 1024, 768);
}

void C_GL_Renderer::centreCamera(int x, int y)
{
    if (zoom == 1.0f)
        resetZoom();
    camera = cameraFor(x, y, zoom);
    // Only the projection changes with zoom. World coordinates stay in board pixels.
    setProjection(camera.x, camera.x + camera.w, camera.y + camera.h, camera.y);
}

// Shows the whole board and redirects saveScreenshot to the minimap texture. The camera itself is
// kept, so saveMinimapEnd can restore the view from it; the two calls must be paired.
void C_GL_Renderer::saveMinimapStart()
{
    setProjection(0, 1024, 768, 0);
    savedScreen = MINIMAP_NAME;
}

void C_GL_Renderer::saveMinimapEnd()
{
    setProjection(camera.x, camera.x + camera.w, camera.y + camera.h, camera.y);
    savedScreen = SCREEN_COPY_NAME;
}

void C_GL_Renderer::drawMinimap()
{
    if (framesStored.count(MINIMAP_NAME) == 0)
        return;
    // The margins scale with the view, so they look the same at any zoom: at 0.5 the margin is 32
    // of 512 board pixels, which is 64 of 1024 on screen.
    const float ix = zoom * 64;
    const float iy = zoom * 48;
    glBindTexture(GL_TEXTURE_2D, image[MINIMAP_NAME]);
    glColor4f(1, 1, 1, 0.5f);
    quad(camera.x + ix, camera.y + iy, camera.w - 2 * ix, camera.h - 2 * iy, MIRRORED);
    glColor4f(1, 1, 1, 1);
}
