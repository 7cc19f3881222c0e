/*
 * Stands between the game and the renderer: it turns short picture names into file paths for the
 * current tileset and passes drawing on to gfx. All state is static. init creates the renderer,
 * lists the tilesets and loads the pictures; switchTileset then fills imageModDir, which getPath
 * consults for each picture drawn. The look can come from the season, from a level through
 * requestTileset or from the user through toggleTileset. Without a renderer the drawing calls do
 * nothing, and sizes come back as zero.
 */
#include "presentation/graphics.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>

#include "game/game.h"
#include "game/system.h"
#include "presentation/renderer_GL.h"

C_Renderer* C_Graphics::gfx = nullptr;
// Keys are full picture paths with forward slashes; the value is the folder whose picture replaces
// that one, or empty for no replacement.
std::unordered_map<std::string, std::string> C_Graphics::imageModDir(11);
std::vector<std::string> C_Graphics::tilesets;
bool C_Graphics::queuing = false;
std::vector<C_AnimationObject> C_Graphics::animationQueue;
int C_Graphics::currentTileset = 0;
// Index of the look that an empty request returns to; the season or toggleTileset sets it.
int C_Graphics::defaultTileset = 0;
bool C_Graphics::modImagesLoaded = false;
// Overrides the name of the current index in getCurrentTileset, even when no such tileset exists.
std::string C_Graphics::requestedTilesetName;

namespace
{
const std::string BASE_DIR = "images/images32/";
const std::string PREVIEW_DIR = "images/images8/";

// Month 0 means that init takes the date from the local clock.
int calendarMonth = 0;
int calendarDay = 0;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Enters every picture file of a listing in the catalogue (tileset folders
// excepted when asked) and has the renderer load it.
void loadListed(const std::vector<std::string>& files, bool skipTilesetFolders)
{
    // A copy, because the separators are changed below.
    for (std::string path : files)
    {
        if (skipTilesetFolders && contains(path, "images32_"))
            continue;
        if (!contains(path, ".png"))
            continue;
        // getPath and switchTileset build and split keys with "/", so a key holding backslashes
        // would not be found.
        std::replace(path.begin(), path.end(), '\\', '/');
        if (C_Graphics::gfx != nullptr)
            C_Graphics::gfx->loadImage(path);
        C_Graphics::imageModDir[path] = "";
    }
}
}

bool C_Graphics::wantsFullscreen(C_Coord display)
{
    // The window is 1024 by 768, and the limits leave some room around it: 1280 by 720 goes
    // fullscreen, 1920 by 1080 does not. A size of (0, 0), when no display could be read, also
    // means fullscreen.
    return display.x < 1100 || display.y < 800;
}

std::vector<std::string> C_Graphics::findTilesets(const std::vector<std::string>& folders)
{
    // Index 0 is the plain look with an empty name, so the list has at least one entry.
    std::vector<std::string> found(1, "");
    for (const std::string& path : folders)
    {
        std::string::size_type at = path.find("images32_");
        if (at == std::string::npos)
            at = path.find("images20_");
        if (at == std::string::npos)
            continue;
        const std::string rest = path.substr(at);
        if (contains(rest, "/") || contains(rest, "\\"))
            continue;  // a folder inside a tileset folder
        // The name keeps its underscore: "images/images32_winter" becomes "_winter", which can be
        // appended directly to a folder name. Requests must use the same form to match.
        found.push_back(rest.substr(rest.find('_')));
    }
    return found;
}

// Gives the index of the first tileset whose name contains the season's word, or -1. October 21
// gives -1, October 22 looks for "halloween", and all of December and January look for "winter".
int C_Graphics::seasonalTileset(int month, int day)
{
    std::string word;
    if (month == 10 && day >= 22 && day <= 31)
        word = "halloween";
    else if (month == 12 || month == 1)
        word = "winter";
    else
        return -1;
    for (std::size_t i = 0; i < tilesets.size(); ++i)
        if (contains(tilesets[i], word))
            return int(i);
    return -1;
}

// Only init reads this date, so it must be set before init to have an effect.
void C_Graphics::setCalendarDate(int month, int day)
{
    calendarMonth = month;
    calendarDay = day;
}

bool C_Graphics::init()
{
    const bool fullscreen = wantsFullscreen(C_System::getScreenResolution());
    C_Renderer* renderer = new C_GL_Renderer(C_Coord(1024, 768));
    if (!renderer->init(fullscreen))
    {
        // The program ends after a failed start; leave no half-made renderer
        // for the drawing calls to reach.
        renderer->cleanUp();
        delete renderer;
        return false;
    }
    // Must be set before loadImages, which hands pictures to the renderer only through gfx.
    gfx = renderer;

    // Cleared so that a new renderer gets the tileset pictures loaded too.
    modImagesLoaded = false;
    currentTileset = defaultTileset = 0;
    queuing = false;
    tilesets = findTilesets(C_System::getFilesInDirectoryRecursive("images/", true));
    loadImages();

    int month = calendarMonth;
    int day = calendarDay;
    if (month == 0)
    {
        const boost::gregorian::date today = boost::gregorian::day_clock::local_day();
        month = today.month();
        day = today.day();
    }
    const int seasonal = seasonalTileset(month, day);
    if (seasonal >= 0)
    {
        loadModImages();
        currentTileset = defaultTileset = seasonal;
        switchTileset(tilesets[seasonal]);
    }
    return true;
}

bool C_Graphics::cleanUp()
{
    if (gfx != nullptr)
        gfx->cleanUp();
    return true;
}

bool C_Graphics::loadImages()
{
    // Tileset folders are left out here and loaded by loadModImages when a tileset is first
    // needed.
    loadListed(C_System::getFilesInDirectoryRecursive("images/", false), true);
    return true;
}

void C_Graphics::loadModImages()
{
    if (modImagesLoaded)
        return;
    // The plain look has no underscore in its name and is passed over; loadImages has already
    // loaded it.
    for (const std::string& name : tilesets)
        if (contains(name, "_"))
            loadListed(C_System::getFilesInDirectoryRecursive("images/images32" + name, false), false);
    modImagesLoaded = true;
}

void C_Graphics::switchTileset(std::string name)
{
    loadModImages();
    for (auto& entry : imageModDir)
    {
        const std::string& key = entry.first;
        const std::string::size_type first = key.find('/');
        // A key needs two slashes, as in "images/images32/tiles/sea.png", to have a folder that
        // can be swapped.
        if (first == std::string::npos)
        {
            entry.second = "";
            continue;
        }
        const std::string rest = key.substr(first + 1);
        const std::string::size_type second = rest.find('/');
        if (second == std::string::npos)
        {
            entry.second = "";
            continue;
        }
        const std::string folder = "images/" + rest.substr(0, second) + name + "/";
        boost::system::error_code ec;
        // For "_winter" the key "images/images32/tiles/sea.png" is checked as
        // "images/images32_winter/tiles/sea.png". A tileset may therefore hold only some of the
        // pictures, and the rest stay plain. The error code makes a failed check count as a
        // missing file instead of throwing.
        entry.second = boost::filesystem::exists(folder + rest.substr(second + 1), ec) ? folder : "";
    }
}

std::string C_Graphics::getPath(std::string rel)
{
    // The lookup adds an empty entry for an unknown picture, so getPath must not be called while
    // looping over imageModDir.
    const std::string& entry = imageModDir[BASE_DIR + rel];
    // With the plain look switchTileset stores the base folder itself, which counts as no
    // replacement.
    if (!entry.empty() && !contains(entry, BASE_DIR))
        return entry + rel;
    return BASE_DIR + rel;
}

std::string C_Graphics::getCurrentTileset()
{
    if (!requestedTilesetName.empty())
        return requestedTilesetName;
    if (currentTileset >= 0 && currentTileset < int(tilesets.size()))
        return tilesets[currentTileset];
    return "";
}

void C_Graphics::requestTileset(std::string name)
{
    const std::string current =
        currentTileset >= 0 && currentTileset < int(tilesets.size()) ? tilesets[currentTileset] : "";
    if (name == current)
    {
        // The pictures are already right, but a name left over from a level that
        // asked for an unknown look must not stay: the pieces would go on
        // playing by its rules (cold deaths in "winter") on a plain level.
        requestedTilesetName = name;
        return;
    }
    if (name.empty())
    {
        // The default may be a seasonal look, so a level that names no tileset can still appear in
        // winter dress.
        currentTileset = defaultTileset;
        switchTileset(defaultTileset < int(tilesets.size()) ? tilesets[defaultTileset] : "");
    }
    else
    {
        const auto it = std::find(tilesets.begin(), tilesets.end(), name);
        if (it != tilesets.end())
        {
            currentTileset = int(it - tilesets.begin());
            switchTileset(name);
        }
        else
        {
            // The name comes from a level file: never build file paths from
            // it. An unknown look has no folder, so no picture is replaced.
            for (auto& entry : imageModDir)
                entry.second = "";
        }
    }
    requestedTilesetName = name;
}

void C_Graphics::toggleTileset()
{
    if (tilesets.empty())
        return;
    loadModImages();
    // Wraps from the last tileset to index 0, the plain look.
    const int i = (currentTileset + 1) % int(tilesets.size());
    currentTileset = defaultTileset = i;
    switchTileset(tilesets[i]);
    // A name left from a level would otherwise hide the user's choice in getCurrentTileset.
    requestedTilesetName = "";
}

void C_Graphics::draw(std::string name, C_Rect* src, C_Rect* dst, bool flip)
{
    if (gfx == nullptr || dst == nullptr)
        return;
    // Level previews at 8 pixels have their own pictures and ignore tilesets.
    const std::string path = dst->w == 8 && dst->h == 8 ? PREVIEW_DIR + name : getPath(name);
    gfx->draw(path, src, dst, flip);
}

// x is the centre, except near the left edge, where it is the left side, and at exactly 1024,
// where it is the right side. A picture 200 wide lands at 412 for x = 512, at 0 for x = 0 and at
// 824 for x = 1024. y is the top unless the picture would pass the bottom: at height 50, y = 718
// stays, while y = 768 becomes the lower edge and gives 718.
C_Rect C_Graphics::placeUI(int w, int h, int x, int y)
{
    int left = x - w / 2;
    if (x < w / 2)
        left = x;
    else if (x == 1024)
        left = 1024 - w;
    int top = y;
    if (y > 768 - h)
        top = y - h;
    return C_Rect(left, top, w, h);
}

void C_Graphics::drawUI(std::string name, int x, int y)
{
    if (gfx == nullptr)
        return;
    const std::string path = getPath(name);
    const C_Size size = gfx->getImageSize(path);
    C_Rect dst = placeUI(size.w, size.h, x, y);
    gfx->draw(path, nullptr, &dst, false);
}

void C_Graphics::clearScreen()
{
    if (gfx == nullptr)
        return;
    // The colour follows the requested name, so a level's name can set it even without a matching
    // picture folder. Names with none of these words, such as "_winter", get white.
    const std::string name = getCurrentTileset();
    if (contains(name, "halloween"))
        gfx->clearScreen(77, 77, 77);
    else if (contains(name, "cave"))
        gfx->clearScreen(67, 67, 67);
    else if (contains(name, "summer"))
        gfx->clearScreen(249, 242, 204);
    else
        gfx->clearScreen(255, 255, 255);
}

C_Size C_Graphics::getImageSize(std::string rel)
{
    if (gfx == nullptr)
        return C_Size(0, 0);
    return gfx->getImageSize(getPath(rel));
}

void C_Graphics::drawColor(C_Rect rect, float r, float g, float b, float a)
{
    if (gfx != nullptr)
        gfx->drawColor(&rect, r, g, b, a);
}

void C_Graphics::fadeIn(std::string rel, bool fromFront, bool flip)
{
    if (gfx == nullptr)
        return;
    gfx->resetZoom();
    // Replaces the saved frame, including one left by flushAnimationQueue, after the zoom is reset
    // and before the fade begins.
    gfx->saveScreenshot(fromFront);
    gfx->fadeIn(getPath(rel), fromFront, flip);
}

void C_Graphics::animateZoomOnPlayer(bool close, int delay)
{
    if (gfx == nullptr)
        return;
    gfx->resetZoom();
    drawGame(false, nullptr);
    gfx->animateZoomOnPlayer(close, delay);
}

void C_Graphics::saveMinimap()
{
    if (gfx == nullptr)
        return;
    // Start and End must stay paired around the drawing. The map is saved even while the minimap
    // is switched off; only drawMinimap checks that setting.
    gfx->saveMinimapStart();
    drawGame(g_Game.getBoardPtr(), false, std::vector<C_Entity*>(), C_Rect(0, 0, 32, 32), true, false);
    gfx->saveMinimapEnd();
}

void C_Graphics::drawMinimap()
{
    if (gfx != nullptr && g_Game.isMinimapEnabled())
        gfx->drawMinimap();
}

void C_Graphics::switchBuffer()
{
    if (gfx != nullptr)
        gfx->switchBuffer();
}

void C_Graphics::saveScreenshot(bool fromFront)
{
    if (gfx != nullptr)
        gfx->saveScreenshot(fromFront);
}

void C_Graphics::drawScreenshot()
{
    if (gfx != nullptr)
        gfx->drawScreenshot();
}

void C_Graphics::toggleFullscreen()
{
    if (gfx != nullptr)
        gfx->toggleFullscreen();
}

void C_Graphics::resetZoom()
{
    if (gfx != nullptr)
        gfx->resetZoom();
}

void C_Graphics::centreCamera(int x, int y)
{
    if (gfx != nullptr)
        gfx->centreCamera(x, y);
}

void C_Graphics::setWindowTitle(std::string title)
{
    if (gfx != nullptr)
        gfx->setWindowTitle(title);
}

void C_Graphics::showMessageBox(std::string title, std::string text)
{
    // A box must reach the user even before the renderer exists (a level
    // design error found while loading); the system's seam shows it.
    if (gfx != nullptr)
        gfx->showMessageBox(title, text);
    else
        C_System::showMessageBox(title, text);
}

// The name goes to the renderer unchanged, without getPath, so the tileset has no influence on it.
// renderToTextureEnd does the same, and both need the same name to match.
void C_Graphics::renderToTextureStart(std::string name, C_Rect* rect)
{
    if (gfx != nullptr)
        gfx->renderToTextureStart(name, rect);
}

void C_Graphics::renderToTextureEnd(std::string name, C_Rect* rect)
{
    if (gfx != nullptr)
        gfx->renderToTextureEnd(name, rect);
}

void C_Graphics::zoomIn()
{
    if (gfx != nullptr)
        gfx->zoomIn();
}

void C_Graphics::zoomOut()
{
    if (gfx != nullptr)
        gfx->zoomOut();
}
