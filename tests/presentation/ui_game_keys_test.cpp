// The game screen and the way out, over one small level: the screen's own
// drawing is shown, "l" asks for a saved level to open and "v" where to save
// the game (a stand-in chooser first on PATH notes how it was called and
// cancels), and quitting writes the play records still waiting in memory.
#include "presentation/ui_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"
#include "game/system.h"
#include "presentation/ui.h"
#include "presentation/ui_screen.h"
#include "tests/game/gametest.h"

namespace
{
class OneLevel : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "First", {"", "  @  H"});
        g_Game.useDefaultLevels();
        g_Game.saveQueue->popAll();
    }
    void TearDown() override
    {
        g_Game.saveQueue->popAll();
        InterfaceTest::TearDown();
    }
    // The arguments the chooser got after the key was pressed on the game
    // screen, one a line; empty when no chooser ran.
    std::string chooserCalledBy(SDL_Keycode key)
    {
        TempDir bin(false);
        const std::string chooser = bin.write(
            "zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + bin.path + "args\nexit 1\n");
        chmod(chooser.c_str(), 0755);
        ScopedEnv path("PATH", bin.path.c_str());
        EXPECT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                         {STATE_PLAYING, {keyDown(key)}, nullptr},
                         {STATE_PLAYING, {}, nullptr}}));
        for (int i = 0; i < 2000 && C_System::dialogOpen(); ++i)
        {
            C_System::pollDialogs();
            usleep(5000);
        }
        return bin.read("args");
    }
};
}

TEST_F(OneLevel, DrawingTheGameScreenShowsTheBoard)
{
    long shownBefore = -1, shownAfter = -1;
    bool playerShown = false;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {}, [&] {
                          C_Screen* game = screens().ui->getCurrentScreen();
                          ASSERT_NE(game, nullptr);
                          shownBefore = renderer->getFramesShown();
                          game->draw();
                          shownAfter = renderer->getFramesShown();
                          playerShown = renderer->shown("player.png");
                      }}}));
    EXPECT_EQ(shownAfter, shownBefore + 1);
    EXPECT_TRUE(playerShown);
}

TEST_F(OneLevel, LAsksForASavedLevelToOpen)
{
    EXPECT_EQ(chooserCalledBy(SDLK_l).rfind("--file-selection\n--title=", 0), 0u);
}

TEST_F(OneLevel, VAsksWhereToSaveTheGame)
{
    EXPECT_EQ(chooserCalledBy(SDLK_v).rfind("--file-selection\n--save\n", 0), 0u);
}

TEST_F(OneLevel, RecordsWaitingInMemoryAreWrittenOnTheWayOut)
{
    g_Game.saveQueue->push(C_LevelRecord(1, true, "First", "", std::string(32, ' ') + "\n", "RR", true, 3.5));
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_q)}, nullptr}}));
    const std::vector<C_LevelRecord> kept = loadUsageFile(C_FileIO::appSuppPath + "solution");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].solution, "RR");
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}
