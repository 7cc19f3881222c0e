// A renderer that draws nothing and writes down every call, so the front end's
// placement, tileset and animation logic can be checked without a window.
#pragma once

#include <string>
#include <vector>

#include "presentation/renderer.h"

// Turns each renderer call into a plain record that a test can inspect after the drawing is over.
// The overrides build a C_FakeCall through make, fill in the arguments worth checking and append
// it to calls, so the order of the vector is the order of drawing. Image loads and message boxes
// go to lists of their own and never appear among the calls. Zoom, camera and the name of the
// saved screen are really updated, because front-end results depend on them.
struct C_FakeCall
{
    std::string op;    // "draw", "drawColor", "clearScreen", "switchBuffer", ...
    std::string path;  // picture path or name, when the call has one
    bool hasSrc = false;
    C_Rect src;
    C_Rect dst;
    bool flip = false;
    // The scale depends on the call: drawColor stores its fractions such as 0.1, clearScreen
    // stores whole values up to 255 and leaves the fourth entry at 0.
    float color[4] = {0, 0, 0, 0};
};

class C_FakeRenderer : public C_Renderer
{
public:
    C_FakeRenderer() : C_Renderer(C_Coord(1024, 768)) { savedScreen = SCREEN_COPY_NAME; }

    std::vector<C_FakeCall> calls;
    std::vector<std::string> loaded;
    std::vector<std::string> messageBoxes;

    // The key is the resolved path, such as "images/images32/screens/title.png", not the short
    // name given to the front end.
    void setSize(const std::string& path, int w, int h) { imageSize[path] = C_Size(w, h); }
    // Returns copies, so the result stays valid after calls.clear().
    std::vector<C_FakeCall> only(const std::string& op) const
    {
        std::vector<C_FakeCall> out;
        for (const C_FakeCall& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }
    int count(const std::string& op) const { return int(only(op).size()); }

    bool init(bool) override { return true; }
    void loadImage(std::string path) override { loaded.push_back(path); }
    void draw(std::string path, C_Rect* src, C_Rect* dst, bool flip) override
    {
        C_FakeCall c = make("draw", path);
        // Tells a null source apart from a real rectangle of zeros. The destination has no such
        // flag and must not be null.
        c.hasSrc = src != nullptr;
        if (src != nullptr)
            c.src = *src;
        // The rectangles are copied, as the pointers may refer to locals of the caller that are
        // gone when the test looks.
        c.dst = *dst;
        c.flip = flip;
        calls.push_back(c);
    }
    void drawColor(C_Rect* rect, float r, float g, float b, float a) override
    {
        C_FakeCall c = make("drawColor", "");
        c.dst = *rect;
        c.color[0] = r;
        c.color[1] = g;
        c.color[2] = b;
        c.color[3] = a;
        calls.push_back(c);
    }
    void fadeIn(std::string name, bool, bool flip) override
    {
        C_FakeCall c = make("fadeIn", name);
        c.flip = flip;
        calls.push_back(c);
    }
    void animateZoomOnPlayer(bool, int) override { calls.push_back(make("animateZoomOnPlayer", "")); }
    void renderToTextureStart(std::string name, C_Rect*) override { calls.push_back(make("rttStart", name)); }
    void renderToTextureEnd(std::string name, C_Rect*) override { calls.push_back(make("rttEnd", name)); }
    void switchBuffer() override
    {
        ++framesShown;
        calls.push_back(make("switchBuffer", ""));
    }
    void clearScreen(int r, int g, int b) override
    {
        C_FakeCall c = make("clearScreen", "");
        c.color[0] = float(r);
        c.color[1] = float(g);
        c.color[2] = float(b);
        calls.push_back(c);
    }
    void toggleFullscreen() override { calls.push_back(make("toggleFullscreen", "")); }
    void setWindowTitle(std::string title) override { calls.push_back(make("setWindowTitle", title)); }
    void showMessageBox(std::string title, std::string text) override { messageBoxes.push_back(title + ": " + text); }
    // Records the current target name, which tells a save of the minimap from one of the normal
    // screen.
    void saveScreenshot(bool) override { calls.push_back(make("saveScreenshot", savedScreen)); }
    void drawScreenshot() override { calls.push_back(make("drawScreenshot", savedScreen)); }
    void resetZoom() override
    {
        zoom = 1.0f;
        camera = C_Rectf(0, 0, 1024, 768);
        calls.push_back(make("resetZoom", ""));
    }
    void centreCamera(int x, int y) override
    {
        // At zoom 1 this logs two calls, resetZoom and then centreCamera. The exact comparison
        // works because resetZoom assigns 1.0f itself.
        if (zoom == 1.0f)
            resetZoom();
        camera = cameraFor(x, y, zoom);
        calls.push_back(make("centreCamera", ""));
    }
    void saveMinimapStart() override
    {
        savedScreen = MINIMAP_NAME;
        calls.push_back(make("saveMinimapStart", ""));
    }
    void saveMinimapEnd() override
    {
        // Goes back to the normal screen copy, not to whatever was set before, so start and end
        // pairs cannot be nested. Without it later saves would still carry the minimap's name.
        savedScreen = SCREEN_COPY_NAME;
        calls.push_back(make("saveMinimapEnd", ""));
    }
    void drawMinimap() override { calls.push_back(make("drawMinimap", "")); }

private:
    static C_FakeCall make(const std::string& op, const std::string& path)
    {
        C_FakeCall c;
        c.op = op;
        c.path = path;
        return c;
    }
};
