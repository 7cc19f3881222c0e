/*
 * Plays the interface in a throwaway folder with a recording renderer. SetUp builds the folder
 * tree, makes it the working directory and resets the state shared through g_Game, C_Graphics and
 * C_FileIO; TearDown takes this down again. In between, run drives the real screen loop through
 * its frame hook: when the shown screen and the game state match the next step, the step's check
 * runs and its events are pushed, and once the steps are used up a quit event ends the loop.
 */
#include "presentation/ui_fixture.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "game/fileio.h"
#include "game/game.h"
#include "presentation/graphics.h"
#include "presentation/ui.h"
#include "presentation/level_file.h"

namespace fs = boost::filesystem;

bool RecordingRenderer::shown(const std::string& name) const
{
    return shownAt(name).w != -1;
}

// Matches the end of the path, so a test can name a picture without its folders; the first match
// in the last frame wins. The length check comes first because the subtraction would wrap round
// for a shorter path. A width of -1 means not found, and shown relies on it.
C_Rect RecordingRenderer::shownAt(const std::string& name) const
{
    for (const Draw& d : lastFrame)
        if (d.path.size() >= name.size() && d.path.compare(d.path.size() - name.size(), name.size(), name) == 0)
            return d.dst;
    return C_Rect(0, 0, -1, -1);
}

// SDL_zero clears the whole event, so fields not set here read as 0 and not as leftovers from the
// stack.
SDL_Event keyDown(SDL_Keycode key)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event motion(int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event click(int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event wheel(int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}

SDL_Event quitEvent()
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    return e;
}

namespace
{
// Saved before a test can swap the clock, so that TearDown can put the real one back.
long (*const systemClock)() = C_Screen::clockSource;
long fakeClock()
{
    return InterfaceTest::fakeNow;
}
}

long InterfaceTest::fakeNow = 0;

// The fake time stands still until a test writes fakeNow.
void InterfaceTest::useFakeClock(long start)
{
    fakeNow = start;
    C_Screen::clockSource = fakeClock;
}

const std::string InterfaceTest::USER_LEVELS = "support/mirvok/levels/user/";

void InterfaceTest::SetUp()
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    root = (fs::temp_directory_path() / fs::unique_path("mirvok-ui-%%%%%%")).string();
    fs::create_directories(root + "/levels/user");
    fs::create_directories(root + "/images/images32");
    fs::create_directories(root + "/sounds");
    fs::create_directories(root + "/support/mirvok/levels/user");
    fs::create_directories(root + "/support/mirvok/save/user");
    // From here on relative paths such as USER_LEVELS resolve inside root.
    ASSERT_EQ(chdir(root.c_str()), 0);
    setenv("XDG_DATA_HOME", (root + "/support").c_str(), 1);

    writeLevel("levels/level0", "Locked", {});
    writeLevel("levels/menu", "menu", {});
    writeLevel(USER_LEVELS + "level1", "User one", {"@  c H"});

    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    C_Game::skipDelays = true;
    renderer = new RecordingRenderer();
    C_Graphics::gfx = renderer;
    C_Graphics::tilesets = {""};
    C_Graphics::currentTileset = 0;
    C_Graphics::defaultTileset = 0;
    C_Graphics::requestedTilesetName = "";

    g_Game.completedLevels.clear();
    g_Game.state = STATE_MAIN_MENU;
    g_Game.previousState = STATE_MAIN_MENU;
    g_Game.soundOn = true;
    g_Game.localization = "en";
    g_Game.secretLevel = false;
    g_Game.message = "";
    g_Game.messageFrames = 0;
    g_Game.minimapEnabled = false;
    C_Game::prefsSaved = false;
    C_Game::checkUpdates = true;
    C_Game::sendUsage = true;
    // The support folder is set by hand: the start-up search for the resource
    // folder would leave this test's folder for the game's own data.
    C_FileIO::appSuppPath = root + "/support/mirvok/";
    g_Game.useDefaultLevels();
    g_Game.recorder.clear();
    g_Game.recorder.enabled = true;
    screens().ui.reset(new C_UI());
}

void InterfaceTest::TearDown()
{
    C_Screen::frameHook = nullptr;
    C_Screen::clockSource = systemClock;
    g_Game.recorder.enabled = false;
    g_Game.recorder.clear();
    screens().ui.reset(new C_UI());
    g_Game.board.clear();
    g_Game.menuBoard.clear();
    // Cleared before the delete, so gfx never points at a dead renderer. The boards and the old
    // interface go earlier, while the renderer still exists.
    C_Graphics::gfx = nullptr;
    delete renderer;
    SDL_Quit();
    // A failed return is reported without stopping, so the folder is still removed.
    if (chdir(oldCwd.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << oldCwd;
    fs::remove_all(root);
}

void InterfaceTest::writeLevel(const std::string& file, const std::string& name,
                               const std::vector<std::string>& rows)
{
    writeLevelFile(root + "/" + file, name, rows);
}

void InterfaceTest::skipFirstStartScreens()
{
    g_Game.completedLevels["welcomescreen"] = true;
    g_Game.completedLevels["prefsscreen"] = true;
}

// Gives true only if every step was reached. A frame handles at most one step, so two steps with
// the same state need two frames.
bool InterfaceTest::run(std::vector<Step> steps)
{
    std::size_t next = 0;
    int waited = 0;
    bool quitSent = false;
    // The hook refers to this function's locals, so it has to be removed before run returns.
    C_Screen::frameHook = [&]() {
        C_Screen* current = screens().ui->getCurrentScreen();
        // The shown screen can lag behind the game state, so both must agree before the step's
        // events are sent.
        if (next < steps.size() && current != nullptr &&
            current->getState() == static_cast<int>(steps[next].state) && g_Game.getState() == steps[next].state)
        {
            Step& step = steps[next++];
            if (step.check)
                step.check();
            for (SDL_Event& e : step.events)
                SDL_PushEvent(&e);
            waited = 0;
            return;
        }
        // The last resort: an ignored quit would otherwise keep start from returning.
        if (quitSent && ++waited > 1000)
        {
            ADD_FAILURE() << "the quit event was not honoured";
            g_Game.setState(STATE_QUIT);
        }
        // Quits when the steps are used up or when the wait passes 500, so a step that is never
        // reached ends in a false result and not in a hang.
        if ((next == steps.size() || ++waited > 500) && !quitSent)
        {
            waited = 0;
            SDL_Event q = quitEvent();
            SDL_PushEvent(&q);
            quitSent = true;
        }
    };
    screens().ui->start();
    C_Screen::frameHook = nullptr;
    return next == steps.size();
}
