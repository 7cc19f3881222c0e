// Test entry point: no real window or audio device, so nothing blocks, and
// every test starts from a fresh game with a support folder of its own.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

#include "tests/support/fresh_game.h"

#include "game/game.h"
#include "presentation/screen_presenter.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The tests see the game as the player does: the controller forwards to
    // the real screens, which draw nothing until a test gives them a renderer.
    g_Game.setPresenter(std::unique_ptr<C_Presenter>(new C_ScreenPresenter()));
    testing::InitGoogleTest(&argc, argv);
    FreshGame::install(true);
    return RUN_ALL_TESTS();
}
