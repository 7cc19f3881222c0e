// The game screen's panel keys: "l" asks for a saved level to open, "v" for
// where to save the game. A stand-in chooser first on PATH notes how it was
// called and cancels.
#include "presentation/ui_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "game/game.h"
#include "game/system.h"
#include "tests/game/gametest.h"

namespace
{
class GamePanels : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "First", {"@  H"});
        g_Game.useDefaultLevels();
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

TEST_F(GamePanels, LAsksForASavedLevelToOpen)
{
    EXPECT_EQ(chooserCalledBy(SDLK_l).rfind("--file-selection\n--title=", 0), 0u);
}

TEST_F(GamePanels, VAsksWhereToSaveTheGame)
{
    EXPECT_EQ(chooserCalledBy(SDLK_v).rfind("--file-selection\n--save\n", 0), 0u);
}
