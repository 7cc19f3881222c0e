// The level-select page: which levels open (the unlock rule of the built-in
// set, the part openers, the look-ahead of the right arrow), checkmarks, page
// and set changes through the loop, and starting a level by key or click.
#include "presentation/ui_fixture.h"

#include "game/game.h"
#include "presentation/ui.h"

namespace
{
class LevelSelect : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        // Nine built-in levels: three pages, the last one partly empty.
        const char* names[] = {"She stepped into the darkness...", "Two", "Three", "Four", "Five",
                               "Six", "Seven", "Eight", "Nine"};
        for (int i = 0; i < 9; ++i)
            writeLevel("levels/level" + std::to_string(i + 1), names[i], {"@ H"});
        writeLevel(USER_LEVELS + "level2", "User two", {"@ H"});
        g_Game.useDefaultLevels();
    }
    C_LevelSelectScreen& select() { return screens().ui->getLevelSelectScreen(); }
    // Sets the page up as the loop would and reports slot by slot:
    // 'U' unlocked, 'L' locked, '-' no button; a trailing '*' per checkmark.
    std::string page(unsigned p)
    {
        g_Game.state = STATE_LEVEL_SELECT;
        g_Game.curPage = p;
        select().setup();
        std::string out;
        auto& buttons = select().getLevelButtons();
        for (unsigned slot = 1; slot <= 4; ++slot)
        {
            char c = '-';
            for (auto& b : buttons)
                if (b.getSlot() == slot)
                    c = b.isUnlocked() ? 'U' : 'L';
            out += c;
            if (select().getElement(slot).isVisible())
                out += '*';
        }
        return out;
    }
    bool active(int button) { return select().getButton(button).isActive(); }
};
}

TEST_F(LevelSelect, AtFirstOnlyTheFirstLevelIsOpen)
{
    EXPECT_EQ(page(1), "ULLL");
    // Locked levels show the locked picture (level 0).
    EXPECT_EQ(select().getLevelButtons()[1].getBoard()->getLevelName(), "Locked");
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_LEFT));
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_RIGHT));
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_USER));
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_DEFAULT));
}

TEST_F(LevelSelect, CompletingALevelOpensTheNextAndACompleteLevelIsAlwaysOpen)
{
    g_Game.completedLevels["She stepped into the darkness..."] = true;
    g_Game.completedLevels["Four"] = true;
    EXPECT_EQ(page(1), "U*ULU*");
    // The last slot of the page is complete: the way to page 2 is open.
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_RIGHT));
    // Page 2 starts open because level 4 is complete.
    EXPECT_EQ(page(2), "ULLL");
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_LEFT));
}

TEST_F(LevelSelect, PartOpenersOpenThemselvesAndTheWayToThem)
{
    writeLevel("levels/level6", "Twisting Caverns, part one", {"@ H"});
    EXPECT_EQ(page(2), "LULL");
    // A later opener makes the right arrow of page 1 active.
    page(1);
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_RIGHT));
    // A complete level on a later page does too.
    writeLevel("levels/level6", "Six", {"@ H"});
    page(1);
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_RIGHT));
    g_Game.completedLevels["Seven"] = true;
    page(1);
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_RIGHT));
}

TEST_F(LevelSelect, EveryUserLevelIsOpenAndMissingOnesLeaveTheirSlotEmpty)
{
    g_Game.useUserLevels();
    g_Game.completedLevels["User two"] = true;
    EXPECT_EQ(page(1), "UU*--");
    EXPECT_EQ(g_Game.getMaxPages(), 1u);
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_RIGHT));
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_DEFAULT));
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_USER));
}

TEST_F(LevelSelect, UserLevelsAreOpenWithTheirOwnBoardsWhateverCameBefore)
{
    // Six user levels, none complete and none a part opener: in the built-in
    // set all but the first would be locked and the way to page 2 closed.
    for (int i = 1; i <= 6; ++i)
        writeLevel(USER_LEVELS + "level" + std::to_string(i), "Mine " + std::to_string(i), {"@ H"});
    g_Game.useUserLevels();
    EXPECT_EQ(page(1), "UUUU");
    for (auto& b : select().getLevelButtons())
        EXPECT_EQ(b.getBoard()->getLevelName(), "Mine " + std::to_string(b.getSlot())) << "not the locked picture";
    EXPECT_TRUE(active(C_LevelSelectScreen::BUTTON_RIGHT)) << "the next page of the user set is always open";
    EXPECT_EQ(page(2), "UU--");
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_RIGHT)) << "the last page";

    // The same names in the built-in set follow its rule.
    for (int i = 1; i <= 6; ++i)
        writeLevel("levels/level" + std::to_string(i), "Mine " + std::to_string(i), {"@ H"});
    g_Game.useDefaultLevels();
    EXPECT_EQ(page(1), "LLLL");
    EXPECT_FALSE(active(C_LevelSelectScreen::BUTTON_RIGHT));
}

TEST_F(LevelSelect, KeysOneToFourPlayOpenLevelsOnly)
{
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_2), keyDown(SDLK_LEFT), keyDown(SDLK_RIGHT)}, nullptr},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_1)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_EQ(g_Game.getCurrentLevel(), 1u); }}}));
    // After the level select the iris opens at 15 ms a frame.
    ASSERT_FALSE(renderer->irises.empty());
    EXPECT_EQ(renderer->irises.back().delay, 15);
}

TEST_F(LevelSelect, AClickOnAPreviewUsesTheClicksOwnPosition)
{
    g_Game.completedLevels["She stepped into the darkness..."] = true;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     // No motion first: level select takes the click where it is.
                     {STATE_LEVEL_SELECT, {click(700, 200)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_EQ(g_Game.getCurrentLevel(), 2u); }}}));
}

TEST_F(LevelSelect, AClickOnEachSlotsPreviewPlaysThatSlotsLevel)
{
    // The user set: every level open. A click in the middle of each preview.
    for (int i = 1; i <= 4; ++i)
        writeLevel(USER_LEVELS + "level" + std::to_string(i), "Mine " + std::to_string(i), {"@ H"});
    const C_Coord middles[4] = {C_Coord(299, 259), C_Coord(722, 259), C_Coord(299, 512), C_Coord(722, 512)};
    for (unsigned slot = 1; slot <= 4; ++slot)
    {
        g_Game.useUserLevels();
        g_Game.setState(STATE_MAIN_MENU);
        const C_Coord at = middles[slot - 1];
        ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                         {STATE_LEVEL_SELECT, {click(at.x, at.y)}, nullptr},
                         {STATE_PLAYING, {}, [slot] { EXPECT_EQ(g_Game.getCurrentLevel(), slot); }}}))
            << "slot " << slot;
    }
}

TEST_F(LevelSelect, TurningThePageOrTheSetReentersTheScreenWithAFade)
{
    g_Game.completedLevels["Four"] = true;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_RIGHT)}, [&] { renderer->fades.clear(); }},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_u)}, [&] {
                          EXPECT_EQ(select().getPage(), 2);
                          EXPECT_EQ(renderer->fades.size(), 1u);
                      }},
                     {STATE_LEVEL_SELECT, {keyDown(SDLK_u), keyDown(SDLK_m)}, [&] {
                          EXPECT_FALSE(g_Game.defaultLevelsUsed());
                          EXPECT_EQ(select().getPage(), 1);
                          EXPECT_EQ(renderer->fades.size(), 2u);
                      }},
                     {STATE_MAIN_MENU, {}, nullptr}}));
}

TEST_F(LevelSelect, ThePageIsRedrawnOnceASecond)
{
    useFakeClock(100);
    screens().ui.reset(new C_UI());
    page(1);
    select().shouldRedraw();
    EXPECT_FALSE(select().shouldRedraw());
    fakeNow = 101;
    EXPECT_TRUE(select().shouldRedraw());
    EXPECT_FALSE(select().shouldRedraw());
}

TEST_F(LevelSelect, CheckmarksLieOverTheFramesAndPreviews)
{
    g_Game.completedLevels["She stepped into the darkness..."] = true;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_l)}, nullptr},
                     {STATE_LEVEL_SELECT, {}, nullptr},
                     {STATE_LEVEL_SELECT, {}, [&] {
                          int frame = -1, preview = -1, check = -1;
                          const auto& drawn = renderer->lastFrame;
                          for (std::size_t i = 0; i < drawn.size(); ++i)
                          {
                              const std::string& p = drawn[i].path;
                              if (p.find("levelframe1.png") != std::string::npos)
                                  frame = static_cast<int>(i);
                              if (p.find("images/images8/") == 0 && preview == -1)
                                  preview = static_cast<int>(i);
                              if (p.find("checkmark.png") != std::string::npos)
                                  check = static_cast<int>(i);
                          }
                          ASSERT_NE(frame, -1);
                          EXPECT_LT(frame, preview);
                          EXPECT_LT(preview, check);
                          // The one checkmark stands at slot 1's place.
                          EXPECT_EQ(renderer->shownAt("checkmark.png").x, 440);
                      }}}));
}
