// The OpenGL renderer: fixed-function textured quads in an SDL window. This is
// the renderer the front end creates.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "presentation/renderer.h"

// OpenGL entry points beyond version 1.1 that this renderer needs. They are
// looked up at run time after the context exists; a driver without them is a
// start-up error, never a crash at the first fade.
struct C_GL_Extensions
{
    typedef void* (*Lookup)(const char* name);

    void (*genFramebuffers)(int n, unsigned int* ids) = nullptr;
    void (*deleteFramebuffers)(int n, const unsigned int* ids) = nullptr;
    void (*bindFramebuffer)(unsigned int target, unsigned int id) = nullptr;
    void (*framebufferTexture2D)(unsigned int target, unsigned int attachment,
                                 unsigned int texTarget, unsigned int texture, int level) = nullptr;
    unsigned int (*checkFramebufferStatus)(unsigned int target) = nullptr;
    void (*blendFuncSeparate)(unsigned int srcRGB, unsigned int dstRGB,
                              unsigned int srcAlpha, unsigned int dstAlpha) = nullptr;

    // Fills every entry through lookup, trying the core name, then the ARB
    // and EXT names. False names the first function none of them gave.
    bool load(Lookup lookup, std::string& missing);
};

class C_GL_Renderer : public C_Renderer
{
public:
    explicit C_GL_Renderer(C_Coord size);

    bool init(bool fullscreen) override;
    void cleanUp() override;
    void loadImage(std::string path) override;
    void draw(std::string path, C_Rect* src, C_Rect* dst, bool flip) override;
    void drawColor(C_Rect* rect, float r, float g, float b, float a) override;
    void fadeIn(std::string name, bool fromFront, bool flip) override;
    void animateZoomOnPlayer(bool close, int delay) override;
    void renderToTextureStart(std::string name, C_Rect* rect) override;
    void renderToTextureEnd(std::string name, C_Rect* rect) override;
    void switchBuffer() override;
    void clearScreen(int r, int g, int b) override;
    void toggleFullscreen() override;
    void setWindowTitle(std::string title) override;
    void showMessageBox(std::string title, std::string text) override;
    void saveScreenshot(bool fromFront) override;
    void drawScreenshot() override;
    void resetZoom() override;
    void centreCamera(int x, int y) override;
    void saveMinimapStart() override;
    void saveMinimapEnd() override;
    void drawMinimap() override;

    // The OpenGL texture held under a path or name (0 for none).
    unsigned int getTexture(const std::string& path) { return image[path]; }

    // The OpenGL pixel format a surface of this layout uploads as, or 0 when
    // the surface must first be converted to 32-bit RGBA (paletted, 16-bit or
    // any other layout OpenGL would misread or read past).
    static unsigned int uploadFormat(int bytesPerPixel, unsigned int redMask,
                                     unsigned int blueMask, unsigned int alphaMask);

private:
    void setProjection(float left, float right, float bottom, float top);
    void quad(float x, float y, float w, float h, const float* texCorners);

    std::unordered_map<std::string, unsigned int> image;
    // Frame textures that have received pixels; the two made at start have
    // none until the first copy and must not be painted before it.
    std::unordered_set<std::string> framesStored;
    C_GL_Extensions gl;
    unsigned int framebuffer;
};
