// The drawing front end the rest of the game calls: it owns the renderer,
// loads every picture at start, keeps the tilesets (looks that replace some
// pictures by others from their own folders), resolves picture names, draws
// boards, slides and tile animations. Every member is static. Without a
// renderer (before init, or in the tests of the game logic) every drawing
// call does nothing, while the tileset bookkeeping still answers.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/coord.h"
#include "presentation/animation.h"

class C_Renderer;
class C_Board;
class C_Entity;
class C_Screen;

class C_Graphics
{
public:
    // ---- start-up, catalogue and tilesets
    static bool init();
    static bool cleanUp();
    static bool loadImages();
    static void loadModImages();
    static void switchTileset(std::string name);
    static std::string getPath(std::string rel);
    static std::string getCurrentTileset();
    static void requestTileset(std::string name);
    static void toggleTileset();
    // The tileset list from a folder listing of "images/" (dirsOnly), in
    // listing order, after the default look "".
    static std::vector<std::string> findTilesets(const std::vector<std::string>& folders);
    // The look the calendar asks for on (month, day): the first tileset
    // containing "halloween" from 22 to 31 October, "winter" in December and
    // January; -1 for the default look.
    static int seasonalTileset(int month, int day);
    // Tests fix the calendar with a month and day; (0, 0) returns to the clock.
    static void setCalendarDate(int month, int day);
    // The full-screen choice for a display of this size.
    static bool wantsFullscreen(C_Coord display);

    // ---- drawing
    static void draw(std::string name, C_Rect* src, C_Rect* dst, bool flip);
    static void drawUI(std::string name, int x, int y);
    // Where drawUI puts a picture of size (w, h) for the position (x, y).
    static C_Rect placeUI(int w, int h, int x, int y);
    static void clearScreen();
    static C_Size getImageSize(std::string rel);
    static void drawColor(C_Rect rect, float r, float g, float b, float a);

    // ---- effects and forwarders
    static void fadeIn(std::string rel, bool fromFront, bool flip);
    static void animateZoomOnPlayer(bool close, int delay);
    static void saveMinimap();
    static void drawMinimap();
    static void switchBuffer();
    static void saveScreenshot(bool fromFront);
    static void drawScreenshot();
    static void toggleFullscreen();
    static void resetZoom();
    static void centreCamera(int x, int y);
    static void setWindowTitle(std::string title);
    static void showMessageBox(std::string title, std::string text);
    static void renderToTextureStart(std::string name, C_Rect* rect);
    static void renderToTextureEnd(std::string name, C_Rect* rect);
    static void zoomIn();
    static void zoomOut();

    // ---- board drawing
    static void drawGame(C_Board* board, bool present, std::vector<C_Entity*> skip, C_Rect area, bool clear,
                         bool flip);
    static void drawGame(bool present, std::vector<C_Entity*> skip, C_Size tile, bool clear);
    static void drawGame(bool present, std::vector<C_Entity*> skip);
    static void drawGame(bool present, C_Entity* skip = nullptr);
    static void draw(C_Entity* piece, C_Rect dst, int w, int h, bool flip);
    static void setupAnimations(C_Board* board);
    // The slide of a piece that has just moved, over the screen's scene.
    static void animate(C_Entity* piece, C_Screen* screen, C_Board* board = nullptr);

    // ---- animation queue
    static void queueAnimation(C_Entity* entity, std::string image, int steps, int stepDelay, C_Rect dstSpec,
                               C_Rect srcStart, C_Coord srcStep, bool reverse, C_Board* board);
    static void animateTileOverSpace(C_Entity* entity, std::string image, int steps, int stepDelay,
                                     C_Rect dstSpec, C_Rect srcStart, C_Coord srcStep, bool reverse,
                                     C_Board* board);
    static void startAnimationQueue();
    static void flushAnimationQueue();

    // ---- state
    static C_Renderer* gfx;
    static std::unordered_map<std::string, std::string> imageModDir;
    static std::vector<std::string> tilesets;
    static bool queuing;
    static std::vector<C_AnimationObject> animationQueue;
    static int currentTileset;
    static int defaultTileset;
    static bool modImagesLoaded;
    static std::string requestedTilesetName;

private:
    static void drawSeaUnder(C_AnimationObject& anim);
};
