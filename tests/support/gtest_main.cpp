// Test entry point: every test run gets its own support folder and no real
// window or audio device, so nothing touches the user's files or blocks.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/game.h"
#include "presentation/screen_presenter.h"

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/mirvok-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir != nullptr)
        setenv("XDG_DATA_HOME", dir, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The tests see the game as the player does: the controller forwards to
    // the real screens, which draw nothing until a test gives them a renderer.
    g_Game.setPresenter(std::unique_ptr<C_Presenter>(new C_ScreenPresenter()));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
