// Leafing back and forth through the level-select pages: the left arrow goes
// back a page (never before the first), and each page shows the checkmarks of
// its own complete levels only.
#include "presentation/ui_fixture.h"

#include "game/game.h"
#include "presentation/ui.h"

namespace
{
class LevelPages : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        // Eight built-in levels: two full pages.
        for (int i = 1; i <= 8; ++i)
            writeLevel("levels/level" + std::to_string(i), "Level " + std::to_string(i), {"@ H"});
        g_Game.useDefaultLevels();
    }
    C_LevelSelectScreen& select() { return screens().ui->getLevelSelectScreen(); }
    // The slots whose checkmark shows on page p, as the loop would set it up.
    std::string checks(unsigned p)
    {
        g_Game.state = STATE_LEVEL_SELECT;
        g_Game.curPage = p;
        select().setup();
        std::string out;
        for (unsigned slot = 1; slot <= 4; ++slot)
            out += select().getElement(slot).isVisible() ? '*' : '.';
        return out;
    }
};
}

TEST_F(LevelPages, TheLeftArrowGoesBackAPageButNotBeforeTheFirst)
{
    g_Game.completedLevels["Level 4"] = true;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_RIGHT)}, nullptr},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_LEFT)}, [&] { EXPECT_EQ(select().getPage(), 2); }},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_LEFT)}, [&] { EXPECT_EQ(select().getPage(), 1); }},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_m)}, [&] { EXPECT_EQ(select().getPage(), 1); }},
                     {STATE_MAIN_MENU, {}, nullptr}}));
}

TEST_F(LevelPages, EachPageShowsTheCheckmarksOfItsOwnLevels)
{
    g_Game.completedLevels["Level 2"] = true;
    g_Game.completedLevels["Level 8"] = true;
    EXPECT_EQ(checks(1), ".*..");
    EXPECT_EQ(checks(2), "...*");
    EXPECT_EQ(checks(1), ".*..");
}
