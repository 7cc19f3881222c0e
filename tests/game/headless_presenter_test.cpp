// The rules with no screen filled in, as the replays and the solver run them.
#include <gtest/gtest.h>

#include <memory>

#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include "game/presenter.h"
#include "game/system.h"
#include "support/boardtext.h"

namespace
{
// The controller with the headless presenter for one test; the screens of the
// test program come back afterwards.
struct Headless : ::testing::Test
{
    std::unique_ptr<C_Presenter> screens;

    void SetUp() override
    {
        screens = g_Game.setPresenter(nullptr);
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
    }
    void TearDown() override
    {
        g_Game.recorder.enabled = false;
        g_Game.recorder.clear();
        g_Game.board.clear();
        g_Game.requestTileset("");
        g_Game.setState(STATE_MAIN_MENU);
        g_Game.setPresenter(std::move(screens));
    }
};
} // namespace

TEST_F(Headless, MovesPlayWithTheirEffectsAskedForButNothingShown)
{
    ASSERT_TRUE(fillBoard(g_Game.board, {"@x", "  "}));
    C_Entity* player = g_Game.getPlayerPtr();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->move(1, 0, 0, false)); // into the wall: a bump
    EXPECT_TRUE(player->move(0, 1, 0, false));
    g_Game.updateObjects();
    EXPECT_EQ(player->getPos(), C_Coord(0, 1));
    EXPECT_EQ(g_Game.recorder.sounds, std::vector<std::string>{"bump.wav"});
    EXPECT_GT(g_Game.recorder.redraws, 0);
}

TEST_F(Headless, TheLookALevelAsksForIsWhatTheRulesRead)
{
    // Cold deaths and the like follow the tileset's name, with or without a window.
    g_Game.requestTileset("_winter");
    EXPECT_EQ(g_Game.getCurrentTileset(), "_winter");
    g_Game.requestTileset("");
    EXPECT_EQ(g_Game.getCurrentTileset(), "");
}

TEST_F(Headless, AMessageBoxThatCannotBeShownIsLoggedAndNeverWaits)
{
    C_System::setMessageBoxesSilenced(false);
    C_System::showMessageBox("Level design error", "Level does not contain player.");
    C_System::setMessageBoxesSilenced(true);
    EXPECT_FALSE(g_Game.presenter().replayStopRequested());
}
