// A renderer on SDL's 2D rendering API: an alternative back end with the same
// interface as the OpenGL one, without zoom or iris. The front end does not
// create it; it serves machines or tools without OpenGL.
#pragma once

#include <string>
#include <unordered_map>

#include "presentation/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

class C_SDL_Renderer : public C_Renderer
{
public:
    explicit C_SDL_Renderer(C_Coord size);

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

    SDL_Renderer* getRenderer() const { return renderer; }
    SDL_Texture* getTexture(const std::string& path) { return textures[path]; }

private:
    SDL_Renderer* renderer;
    std::unordered_map<std::string, SDL_Texture*> textures;
};
