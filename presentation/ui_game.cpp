/*
 * Runs the screen on which a level is played: it turns keys, clicks and the wheel into moves and
 * controller calls, and draws the board. Moves go to the controller as letters through playMove,
 * which may end the level or replace the player, so the player is fetched afresh instead of being
 * kept. lastInput feeds the idle time, from which update and drawToScreen decide when the player
 * yawns, sleeps and wakes. setup loads a level or moves on to another state, and cleanup handles a
 * completed level before the next screen comes in.
 */
#include "presentation/ui_game.h"

#include <vector>

#include <SDL.h>

#include "entities/player.h"
#include "framework/board.h"
#include "game/game.h"
#include "presentation/graphics.h"

namespace
{
// Both limits are tested with >, so an idle time of 10 does not yet yawn and 11 does.
const long YAWN_AFTER = 10;
const long SLEEP_AFTER = 30;

// The letter each step appends to the level's move record.
char stepLetter(C_Coord d)
{
    if (d.x == -1 && d.y == 0)
        return 'L';
    if (d.x == 0 && d.y == -1)
        return 'U';
    if (d.x == 1 && d.y == 0)
        return 'R';
    if (d.x == 0 && d.y == 1)
        return 'D';
    return '\0';
}

// System cursors, made once; SDL may give none (no video), which is tolerated.
SDL_Cursor* systemCursor(SDL_SystemCursor id)
{
    static SDL_Cursor* cursors[SDL_NUM_SYSTEM_CURSORS] = {};
    // A cursor SDL could not make stays null in the table and is tried again at the next call.
    if (cursors[id] == nullptr)
        cursors[id] = SDL_CreateSystemCursor(id);
    return cursors[id];
}

void showCursor(SDL_SystemCursor id)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Cursor* cursor = systemCursor(id);
    if (cursor != nullptr)
        SDL_SetCursor(cursor);
}

std::vector<C_Entity*> nothingSkipped()
{
    return std::vector<C_Entity*>(1, nullptr);
}
}

float sign(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // Twice the signed area of the triangle: its sign tells on which side of the line through
    // points 2 and 3 point 1 lies, and 0 means on the line. For (0,0), (4,0), (0,4) it is 0 * -4 -
    // 4 * -4 = 16.
    return static_cast<float>(x1 - x3) * static_cast<float>(y2 - y3) -
           static_cast<float>(x2 - x3) * static_cast<float>(y1 - y3);
}

bool pointInTriangle(int px, int py, int ax, int ay, int bx, int by, int cx, int cy)
{
    bool b1 = sign(px, py, ax, ay, bx, by) < 0.0f;
    bool b2 = sign(px, py, bx, by, cx, cy) < 0.0f;
    bool b3 = sign(px, py, cx, cy, ax, ay) < 0.0f;
    // The point is inside when it lies on the same side of all three edges, whichever way round
    // the corners are given. A point on an edge gives 0, which counts as not negative.
    return b1 == b2 && b2 == b3;
}

C_GameScreen::C_GameScreen()
    : C_Screen("", std::vector<C_Button>(), std::vector<C_UIElement>(), STATE_PLAYING, 50),
      lastInput(0),
      dozing(false)
{
}

// Null when there is no player or it is not a C_Player; callers must test for that.
C_Player* C_GameScreen::player()
{
    return dynamic_cast<C_Player*>(g_Game.getPlayerPtr());
}

void C_GameScreen::setup()
{
    lastInput = now();
    dozing = false;
    // A saved position takes precedence over a fresh start of the current level; only when both
    // fail does the screen give up.
    if (!g_Game.loadSavedLevel() && !g_Game.loadCurrentLevel())
    {
        g_Game.setState(STATE_MAIN_MENU);
        return;
    }
    if (!g_Game.isLevelComplete("welcomescreen"))
    {
        g_Game.setState(STATE_WELCOME);
        return;
    }
    // The preferences are offered once at least four levels are complete. The return above keeps
    // this from overriding the welcome screen.
    if (!g_Game.isLevelComplete("prefsscreen") && g_Game.getNumCompletedLevels() > 3)
        g_Game.setState(STATE_PREFERENCES);
}

void C_GameScreen::draw()
{
    drawSome(nullptr, true);
}

void C_GameScreen::drawSome(C_Entity* skip, bool present)
{
    C_Graphics::clearScreen();
    // present also serves as the clear argument, so a frame that is not presented relies on the
    // clearScreen above.
    C_Graphics::drawGame(present, std::vector<C_Entity*>(1, skip), C_Size(32, 32), present);
}

void C_GameScreen::drawToScreen()
{
    C_Player* p = player();
    if (p != nullptr)
    {
        // dozing keeps the yawn from replaying at every draw. If the idle time is already past 30
        // here, the yawn and the falling asleep follow each other in the same call.
        if (idleTime() > YAWN_AFTER && !dozing && !p->isSleeping())
        {
            g_Game.animateTile(p, "animations/sleepyowl.png", 4, 50, false);
            dozing = true;
        }
        if (idleTime() > SLEEP_AFTER && !p->isSleeping())
        {
            g_Game.animateTile(p, "animations/sleepyowl.png", 4, 100, false);
            p->sleep();
        }
    }
    draw();
    p = player();
    if (p != nullptr && idleTime() <= SLEEP_AFTER && p->isSleeping())
    {
        p->wakeUp();
        dozing = false;
    }
}

void C_GameScreen::update()
{
    C_Player* p = player();
    if (p == nullptr)
        return;
    long idle = idleTime();
    bool asleep = p->isSleeping();
    // These are the conditions drawToScreen acts on, so the two must change together; without the
    // redraw asked for here an idle screen might never reach them.
    if ((idle > YAWN_AFTER && !dozing && !asleep) || (idle > SLEEP_AFTER && !asleep) ||
        (idle <= SLEEP_AFTER && asleep))
        needsRedraw = true;
}

bool C_GameScreen::shouldRedraw()
{
    C_Board* board = g_Game.getBoardPtr();
    if (board != nullptr && board->shouldAnimate())
        return true;
    return C_Screen::shouldRedraw();
}

void C_GameScreen::step(C_Coord direction)
{
    if (player() == nullptr)
        return;
    // Restarts the idle time, so a sleeping player wakes at the next drawToScreen.
    lastInput = now();
    g_Game.playMove(stepLetter(direction));
}

void C_GameScreen::wait()
{
    if (player() == nullptr)
        return;
    lastInput = now();
    g_Game.playMove(' ');
}

namespace
{
// The window cut into four triangles meeting at the top-left pixel of the
// player's tile, in the order they are tested.
struct Triangle
{
    // (ax, ay) and (bx, by) are the ends of one window edge, and (dx, dy) is the step towards that
    // edge.
    int ax, ay, bx, by;
    int dx, dy;
};
const Triangle TRIANGLES[] = {
    {0, 0, 0, 768, -1, 0},     // left
    {0, 0, 1024, 0, 0, -1},    // top
    {1024, 0, 1024, 768, 1, 0}, // right
    {0, 768, 1024, 768, 0, 1}, // bottom
};

bool inTriangle(int index, C_Coord point, C_Player* p)
{
    const Triangle& t = TRIANGLES[index];
    return pointInTriangle(point.x, point.y, p->getPosX() * 32, p->getPosY() * 32, t.ax, t.ay, t.bx, t.by);
}
}

// The first match wins on shared borders. With the player in cell (10, 10) the triangles meet at
// (320, 320), so the point (100, 330) falls in the left one and gives (-1, 0), which stepLetter
// turns into 'L'. A point in no triangle gives (0, 0).
C_Coord C_GameScreen::triangleDirection(C_Coord point, C_Player* p) const
{
    for (int i = 0; i < 4; ++i)
        if (inTriangle(i, point, p))
            return C_Coord(TRIANGLES[i].dx, TRIANGLES[i].dy);
    return C_Coord(0, 0);
}

void C_GameScreen::setCursor(const SDL_Event& event)
{
    mouse = C_Coord(event.motion.x, event.motion.y);
    C_Player* p = player();
    if (p == nullptr)
        return;
    // Cells are 32 pixels wide and high, so pixel (100, 330) lies in cell (3, 10).
    C_Coord cell(mouse.x / 32, mouse.y / 32);
    if (cell == p->getPos())
        showCursor(SDL_SYSTEM_CURSOR_HAND);
    else if (inTriangle(0, mouse, p) || inTriangle(2, mouse, p))
        showCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    else
        showCursor(SDL_SYSTEM_CURSOR_SIZENS);
}

bool C_GameScreen::click(const SDL_Event& event)
{
    mouse = C_Coord(event.button.x, event.button.y);
    C_Coord target(mouse.x / 32, mouse.y / 32);
    C_Player* p = player();
    if (p == nullptr)
        return C_Screen::parseInput(event);

    // A click on the player is a wait. The path search would find the player's
    // own cell two steps away through a neighbour, and the walk would then stop
    // before its first step, so this is tested first.
    if (target == p->getPos())
    {
        wait();
        return true;
    }
    // bfs gives the first step of a route to the target; (0, 0) means none, and the click then
    // counts as a single step towards its triangle.
    C_Coord direction = p->bfs(target);
    if (!(direction == C_Coord(0, 0)))
    {
        // The whole walk runs inside this one event; every step is drawn by
        // the world's own redraws.
        while (!(direction == C_Coord(0, 0)) && !(p->getPos() == target) &&
               g_Game.getState() == STATE_PLAYING)
        {
            C_Coord before = p->getPos();
            g_Game.playMove(stepLetter(direction));
            // A death reloads the level and destroys this player, so the
            // state is tested before the player is touched again.
            if (g_Game.getState() != STATE_PLAYING)
                break;
            p = player();
            if (p == nullptr)
                break;
            direction = p->bfs(target);
            // A move that left the player in place would otherwise be repeated without end.
            if (p->getPos() == before)
                break;
        }
        // Set after the walk, so the time its steps took does not count as idling.
        lastInput = now();
        return C_Screen::parseInput(event);
    }

    C_Coord d = triangleDirection(mouse, p);
    if (!(d == C_Coord(0, 0)))
    {
        step(d);
        return true;
    }
    return C_Screen::parseInput(event);
}

bool C_GameScreen::parseInput(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        needsRedraw = true;
        break;
    default:
        return C_Screen::parseInput(event);
    }

    if (event.type == SDL_MOUSEMOTION)
    {
        setCursor(event);
        C_Screen::parseInput(event);
        // The base class still sees the motion, but the event is reported as not handled.
        return false;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN)
        return click(event);
    if (event.type == SDL_MOUSEWHEEL)
    {
        if (event.wheel.y < 0)
            g_Game.zoomIn();
        else
            g_Game.zoomOut();
        return true;
    }

    // Only key presses get this far, so event.key is the valid member of the union.
    switch (event.key.keysym.sym)
    {
    case SDLK_ESCAPE:
        draw();
        // Saved before leaving, so that loadSavedLevel in setup can resume the level later.
        g_Game.saveLevelState();
        g_Game.setState(STATE_MAIN_MENU);
        return true;
    case SDLK_UP:
        step(C_Coord(0, -1));
        return true;
    case SDLK_DOWN:
        step(C_Coord(0, 1));
        return true;
    case SDLK_RIGHT:
        step(C_Coord(1, 0));
        return true;
    case SDLK_LEFT:
        step(C_Coord(-1, 0));
        return true;
    case SDLK_SPACE:
        wait();
        return true;
    case SDLK_TAB:
        g_Game.toggleMinimap();
        g_Game.redraw(nullptr);
        return true;
    case SDLK_r:
        lastInput = now();
        // Sent before the restart throws the current attempt away.
        g_Game.sendUsageData();
        g_Game.restartLevel();
        g_Game.redraw(nullptr);
        return true;
    case SDLK_q:
        g_Game.saveLevelState();
        return true;
    case SDLK_e:
        lastInput = now();
        if (!g_Game.loadSavedLevel())
            g_Game.showMessage("nosavefile", 8);
        return true;
    case SDLK_l:
        g_Game.presentOpenDialog();
        return true;
    case SDLK_v:
        g_Game.presentSaveDialog();
        return true;
    case SDLK_t:
        g_Game.toggleTileset();
        return true;
    default:
        return C_Screen::parseInput(event);
    }
}

void C_GameScreen::cleanup()
{
    C_Screen::cleanup();
    showCursor(SDL_SYSTEM_CURSOR_ARROW);
    g_Game.turnOffMinimap();
    // The state has already changed when a screen is cleaned up; completeLevel replaces this one
    // with STATE_END or STATE_PLAYING.
    if (g_Game.getState() == STATE_LEVEL_COMPLETE)
        completeLevel();
}

void C_GameScreen::completeLevel()
{
    // Read once, because the number may move on below while the achievement and the deleted save
    // belong to the finished level.
    unsigned n = g_Game.getCurrentLevel();
    if (g_Game.canAccessSecretLevel())
        g_Game.reportAchievement("secret");
    else if (g_Game.defaultLevelsUsed())
        g_Game.reportAchievement("level" + std::to_string(n));
    else
        g_Game.reportAchievement("user");
    g_Game.sendUsageData();
    g_Game.deleteSavedLevel(n);
    g_Game.eraseMessage();

    // Only the default set ends after level 30; a user's set goes on to 31. The end skips the iris
    // and leaves the level number alone.
    if (n == 30 && g_Game.defaultLevelsUsed())
    {
        g_Game.setState(STATE_END);
        return;
    }
    // The board is the iris's picture.
    C_Graphics::drawGame(false, nothingSkipped(), C_Size(32, 32), false);
    C_Graphics::animateZoomOnPlayer(true, 20);
    // While the secret flag is set the number stays and the next setup loads
    // the secret level instead.
    if (!g_Game.canAccessSecretLevel())
        g_Game.setCurrentLevel(n + 1);
    // Playing again brings this screen back through setup, which loads the level chosen above.
    g_Game.setState(STATE_PLAYING);
    C_Graphics::clearScreen();
}

void C_GameScreen::animateIn(C_Screen* previous)
{
    // Delay handed to the opening iris: 5 after a game over, 15 from the level selection, and 20
    // otherwise, also when there is no previous screen.
    int frameMs = 20;
    if (previous != nullptr && previous->getState() == static_cast<int>(STATE_GAME_OVER))
        frameMs = 5;
    else if (previous != nullptr && previous->getState() == static_cast<int>(STATE_LEVEL_SELECT))
        frameMs = 15;
    C_Graphics::animateZoomOnPlayer(false, frameMs);
}
