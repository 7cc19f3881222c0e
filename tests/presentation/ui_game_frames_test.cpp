// The game screen's own drawing: when the loop asks it to draw, the board is
// shown on screen, not only kept as the saved frame.
#include "presentation/ui_fixture.h"

#include "game/game.h"
#include "presentation/ui.h"
#include "presentation/ui_screen.h"

namespace
{
class GameFrames : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "First", {"", "  @  H"});
        g_Game.useDefaultLevels();
    }
};
}

TEST_F(GameFrames, DrawingTheGameScreenShowsTheBoard)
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
