// The game screen in the real loop: keys and clicks become steps and waits in
// the move record, restart, save and load, zoom and minimap, the idle yawn and
// sleep, and what a completed level leads to.
#include "presentation/ui_fixture.h"

#include <boost/filesystem.hpp>

#include "entities/player.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "presentation/graphics.h"
#include "presentation/ui.h"
#include "support/kept_records.h"

namespace
{
// Drives the real interface loop with scripted keys, clicks and wheel turns, then reads the
// outcome from the global g_Game and from the recording renderer. A script is a list of steps,
// each tied to the state of the screen that serves it. A step's check runs before its own events
// are pushed, so what a key did can only be seen in a later step. Tests that stay on one level go
// through play(); those that cross several screens give run() their own steps. Level files are
// rewritten and g_Game.currentLevel is set before the run, because the game screen loads its level
// on entry.
class GameScreen : public InterfaceTest
{
protected:
    // The base SetUp has to come first, since it makes the folder that the level files go into and
    // resets the controller.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // Without this the first "p" would lead to the welcome screen instead of the game, and the
        // steps waiting for STATE_PLAYING would not be served next.
        skipFirstStartScreens();
        // Level 1: the player at (2, 1) in an open field, walls on row 5.
        writeLevel("levels/level1", "She stepped into the darkness...",
                   {"", "  @", "", "", "", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "", "   x  x"});
        // The player stands in column 0 and the stairs in column 2, so two steps to the right
        // complete this level.
        writeLevel("levels/level2", "Second", {"@ H"});
        g_Game.useDefaultLevels();
        // From here time stands still at 1000 unless a test changes fakeNow, so a slow run cannot
        // make the player look idle.
        useFakeClock(1000);
    }
    // The cast gives null when there is no player. playerPos() then answers (-1, -1), which is no
    // cell of the board, so a position check fails instead of following a null pointer.
    static C_Player* player() { return dynamic_cast<C_Player*>(g_Game.getPlayerPtr()); }
    static C_Coord playerPos() { return player() != nullptr ? player()->getPos() : C_Coord(-1, -1); }
    // Enter the game screen from the main menu, push the events there, then quit.
    bool play(std::vector<SDL_Event> events, std::function<void()> check = nullptr)
    {
        // The check sits in a third step with no events, because in the second step it would run
        // before the keys were pushed.
        return run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                    {STATE_PLAYING, events, nullptr},
                    {STATE_PLAYING, {}, check}});
    }
};
}

TEST(ClickTriangles, EdgesBelongToTheTopAndRightTrianglesOnly)
{
    // The player's tile at (10, 10): P = (320, 320).
    struct
    {
        int x, y;
        int triangle; // 0 left, 1 top, 2 right, 3 bottom, -1 none
    } cases[] = {
        {100, 320, 0}, {320, 100, 1}, {900, 320, 2}, {320, 700, 3},
        // Exactly on the line from P to (0, 0): left leaves it out, top takes it.
        {160, 160, 1},
        // On the line from P to (0, 768): neither left nor bottom.
        {0, 768, -1}, {160, 544, -1},
        // The leftmost column: not in the left triangle (its edge), nor elsewhere below P's corner line.
        {0, 400, -1},
    };
    // The window's left, top, right and bottom sides, in the order of the triangle numbers; each
    // side forms a triangle with P.
    const int corners[4][4] = {{0, 0, 0, 768}, {0, 0, 1024, 0}, {1024, 0, 1024, 768}, {0, 768, 1024, 768}};
    for (const auto& c : cases)
    {
        // The triangles are asked in order and the first match ends the search. Point (160, 160)
        // therefore gives 1 only if triangle 0, asked before it, has turned it down; -1 remains
        // when all four refuse.
        int found = -1;
        for (int t = 0; t < 4 && found == -1; ++t)
            if (pointInTriangle(c.x, c.y, 320, 320, corners[t][0], corners[t][1], corners[t][2], corners[t][3]))
                found = t;
        EXPECT_EQ(found, c.triangle) << c.x << "," << c.y;
    }
    // Works out to (-4)(-3) - (-2)(-5) = 12 - 10 = 2. The three points must not lie on one line:
    // with 6 in place of the 7 the result would be 0 and would say nothing about the sign.
    EXPECT_FLOAT_EQ(sign(1, 2, 3, 4, 5, 7), (1 - 5) * (4 - 7) - (3 - 5) * (2 - 7));
}

TEST_F(GameScreen, ArrowsStepAndSpaceWaitsEachIntoTheMoveRecord)
{
    ASSERT_TRUE(play({keyDown(SDLK_RIGHT), keyDown(SDLK_DOWN), keyDown(SDLK_SPACE), keyDown(SDLK_LEFT),
                      keyDown(SDLK_UP), keyDown(SDLK_UP)},
                     [] {
                         // From (2, 1) the moves lead over (3, 1), (3, 2), a wait, (2, 2) and (2,
                         // 1) to (2, 0). The wait takes a place in the record as a blank.
                         EXPECT_EQ(g_Game.board.solution, "RD LUU");
                         EXPECT_EQ(playerPos().x, 2);
                         EXPECT_EQ(playerPos().y, 0);
                     }));
}

TEST_F(GameScreen, AClickOnThePlayerWaitsAndAnUnreachableClickStepsAlongItsTriangle)
{
    // (2, 1) is the player's cell; row 5 is a wall, so (20, 10) cannot be
    // reached and lies in the right-hand triangle of P = (64, 32).
    ASSERT_TRUE(play({motion(70, 40), click(70, 40), motion(20 * 32 + 5, 10 * 32 + 5), click(20 * 32 + 5, 10 * 32 + 5)},
                     [] {
                         // The click at (70, 40) falls in cell (2, 1) and gives the blank, the one
                         // at (645, 325) in cell (20, 10) gives the R. Only the first two moves
                         // are compared.
                         EXPECT_EQ(g_Game.board.solution.substr(0, 2), " R");
                         EXPECT_EQ(playerPos().x, 3);
                     }));
}

TEST_F(GameScreen, AClickWalksThePlayerAlongTheWayToTheCell)
{
    // The pixel (196, 100) lies in cell (6, 3). From (2, 1) that is four steps right and two down,
    // so a record of six moves means no detour and no wait.
    ASSERT_TRUE(play({motion(6 * 32 + 4, 3 * 32 + 4), click(6 * 32 + 4, 3 * 32 + 4)}, [] {
        EXPECT_EQ(playerPos().x, 6);
        EXPECT_EQ(playerPos().y, 3);
        EXPECT_EQ(g_Game.board.solution.size(), 6u);
    }));
}

TEST_F(GameScreen, RestartSendsTheAttemptAndStartsAfresh)
{
    ASSERT_TRUE(play({keyDown(SDLK_RIGHT), keyDown(SDLK_SPACE), keyDown(SDLK_r)}, [] {
        EXPECT_EQ(playerPos().x, 2);
        EXPECT_EQ(g_Game.board.solution, "");
        // The abandoned attempt is recorded, not complete.
        const std::vector<C_LevelRecord> kept = takeKeptRecords();
        // An ASSERT inside a lambda leaves only the lambda, which is enough here: it keeps kept[0]
        // from being read when the list is empty.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].solution, "R ");
        EXPECT_FALSE(kept[0].isCompleted());
    }));
}

TEST_F(GameScreen, ARestartBeforeAnyMoveHasNothingToRecord)
{
    ASSERT_TRUE(play({keyDown(SDLK_r)}, [] { EXPECT_TRUE(takeKeptRecords().empty()); }));
}

TEST_F(GameScreen, EscapeSavesAndPlayResumesTheSavedGame)
{
    // No save key is pressed. A fresh start would put the player back at x = 2, so x = 4 shows
    // that the two steps survived the way through the menu.
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT), keyDown(SDLK_ESCAPE)}, nullptr},
                     {STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_EQ(playerPos().x, 4); }}}));
}

TEST_F(GameScreen, TheWindowTitleFollowsTheCaption)
{
    // Replaces the level 1 written by SetUp. It has two "c" cells, and the single step takes the
    // player onto the first.
    writeLevel("levels/level1", "She stepped into the darkness...", {"@c c H"});
    ASSERT_TRUE(play({keyDown(SDLK_RIGHT)}, [&] {
        ASSERT_FALSE(g_Game.recorder.captions.empty());
        ASSERT_FALSE(renderer->titles.empty());
        EXPECT_EQ(renderer->titles.back(), g_Game.recorder.captions.back());
        EXPECT_NE(renderer->titles.back().find("(1/2)"), std::string::npos) << renderer->titles.back();
    }));
}

TEST_F(GameScreen, LoadingWithoutASavedGameSaysSo)
{
    ASSERT_TRUE(play({keyDown(SDLK_e)}, [] {
        ASSERT_FALSE(g_Game.recorder.messages.empty());
        EXPECT_EQ(g_Game.recorder.messages.back().key, "nosavefile");
        EXPECT_EQ(g_Game.recorder.messages.back().frames, 8);
    }));
}

TEST_F(GameScreen, TabShowsTheMinimapAndTheWheelZooms)
{
    // Wheel down zooms in (a smaller view), anything else zooms out.
    ASSERT_TRUE(play({keyDown(SDLK_TAB), wheel(-1), wheel(-1), wheel(0)}, [&] {
        // Two turns in and one out leave one turn in, for which 0.975 is expected. A wheel event
        // of 0 counts as a turn out.
        EXPECT_TRUE(g_Game.isMinimapEnabled());
        EXPECT_FLOAT_EQ(renderer->getZoom(), 0.975f);
    }));
    // Leaving the screen turns the minimap off.
    EXPECT_FALSE(g_Game.isMinimapEnabled());
    // Neither Tab nor the wheel may count as a move.
    EXPECT_EQ(g_Game.board.solution, "");
}

TEST_F(GameScreen, AnIdlePlayerYawnsThenSleepsAndWakesOnTheNextMove)
{
    // Both yawns use the same picture, so they are told apart by their frame time: 50 ms for the
    // first, 100 ms for the one that ends in sleep.
    auto yawns = [](int ms) {
        int n = 0;
        for (const auto& a : g_Game.recorder.animations)
            if (a.image == "animations/sleepyowl.png" && a.ms == ms)
                ++n;
        return n;
    };
    // A change of fakeNow in one check is felt in the frames before the next step. The clock goes
    // from 1000 to 1011 for the first yawn, then to 1031 for the second and sleep. The empty step
    // after the right arrow gives the loop another pass before the player is expected awake, and
    // the count of 50 ms yawns must still be 1.
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {}, [] { fakeNow += 11; }},
                     {STATE_PLAYING, {}, [&] {
                          EXPECT_EQ(yawns(50), 1);
                          EXPECT_FALSE(player()->isSleeping());
                          fakeNow += 20;
                      }},
                     {STATE_PLAYING, {keyDown(SDLK_TAB)}, [&] {
                          EXPECT_EQ(yawns(100), 1);
                          EXPECT_TRUE(player()->isSleeping());
                      }},
                     // Tab is not input that wakes the player.
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT)}, [] { EXPECT_TRUE(player()->isSleeping()); }},
                     {STATE_PLAYING, {}, nullptr},
                     {STATE_PLAYING, {}, [&] {
                          EXPECT_FALSE(player()->isSleeping());
                          EXPECT_EQ(yawns(50), 1);
                      }}}));
}

TEST_F(GameScreen, ALevelThatCannotBeLoadedLeadsBackToTheMainMenu)
{
    // The test's folder holds only levels 1 and 2. The second menu step could be served even if
    // the menu had never been left, so its check looks at the screen before it.
    g_Game.currentLevel = 7;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_MAIN_MENU, {}, [] { EXPECT_EQ(screens().ui->getPreviousScreen()->getState(), 2); }}}));
}

TEST_F(GameScreen, TheFirstGameShowsTheWelcomeAndLaterThePreferences)
{
    // Undoes skipFirstStartScreens(). Seen screens are kept in the same map as completed levels,
    // under the names "welcomescreen" and "prefsscreen"; the three made-up entries added below
    // count as completed levels and bring up the preferences on the next "p".
    g_Game.completedLevels.clear();
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     // "f" and "s" keep their meaning; any other key continues.
                     {STATE_WELCOME, {keyDown(SDLK_f), keyDown(SDLK_x)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_ESCAPE)}, [] {
                          EXPECT_TRUE(g_Game.isLevelComplete("welcomescreen"));
                          for (const char* k : {"a", "b", "c"})
                              g_Game.completedLevels[k] = true;
                      }},
                     {STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PREFERENCES, {keyDown(SDLK_RETURN)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_TRUE(g_Game.isLevelComplete("prefsscreen")); }}}));
    EXPECT_EQ(renderer->fullscreenToggles, 1);
}

TEST_F(GameScreen, TheStairsLeadToTheNextLevelBehindAClosingIris)
{
    writeLevel("levels/level3", "Third", {"@"});
    // Saved games of levels 2 and 3: the game resumes the one of level 2.
    for (unsigned n : {3u, 2u})
    {
        // Level 2 comes last in the loop so that it is the current level when the run begins.
        g_Game.currentLevel = n;
        ASSERT_TRUE(g_Game.loadCurrentLevel());
        g_Game.saveLevelState();
        ASSERT_TRUE(boost::filesystem::exists(g_Game.fileIO.getSavePath(n)));
    }
    // Drops whatever the preparation left behind, so that the single record expected at the end
    // comes from the run.
    takeKeptRecords();
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, [&] { renderer->irises.clear(); }},
                     {STATE_PLAYING, {}, [&] {
                          EXPECT_EQ(g_Game.getCurrentLevel(), 3u);
                          EXPECT_EQ(g_Game.board.getLevelName(), "Third");
                          // The list was cleared just before the keys were pushed, so the iris of
                          // entering level 2 is not counted: one closes on the old level, one
                          // opens on the next.
                          ASSERT_EQ(renderer->irises.size(), 2u);
                          EXPECT_TRUE(renderer->irises[0].close);
                          EXPECT_EQ(renderer->irises[0].delay, 20);
                          EXPECT_FALSE(renderer->irises[1].close);
                      }}}));
    // The completed level's saved game is gone, the next level's stays.
    EXPECT_FALSE(boost::filesystem::exists(g_Game.fileIO.getSavePath(2)));
    EXPECT_TRUE(boost::filesystem::exists(g_Game.fileIO.getSavePath(3)));
    // The completed attempt is recorded as complete.
    const std::vector<C_LevelRecord> kept = takeKeptRecords();
    ASSERT_EQ(kept.size(), 1u);
    // The current level is already 3 by now; the record must name the level that was played.
    EXPECT_EQ(kept[0].getLevel(), 2u);
    EXPECT_EQ(kept[0].solution, "RR");
    EXPECT_TRUE(kept[0].isCompleted());
}

TEST_F(GameScreen, KeysWaitingBehindTheStairsAreNotPlayed)
{
    // Fire beyond the stairs: a step on from them, in the same frame, would
    // lose the level just won.
    writeLevel("levels/level2", "Second", {"@ HF"});
    writeLevel("levels/level3", "Third", {"@"});
    g_Game.currentLevel = 2;
    // The stairs are in column 2 and the fire in column 3, so the third key would step into the
    // fire if it were still played on the old board. Completion is looked up by the level's name,
    // not its number.
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, nullptr},
                     {STATE_PLAYING, {}, [] {
                          EXPECT_EQ(g_Game.getCurrentLevel(), 3u);
                          EXPECT_TRUE(g_Game.isLevelComplete("Second"));
                      }}}));
}

TEST_F(GameScreen, TheLastBuiltInLevelEndsOnTheEndScreenAndTheUserSetGoesOn)
{
    writeLevel("levels/level30", "Thirty", {"@ H"});
    writeLevel(USER_LEVELS + "level30", "User thirty", {"@ H"});
    writeLevel(USER_LEVELS + "level31", "User thirty-one", {"@"});
    g_Game.currentLevel = 30;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, [&] { renderer->irises.clear(); }},
                     {STATE_END, {}, [&] {
                          EXPECT_TRUE(renderer->irises.empty());
                          // The end screen has switched to the user levels.
                          EXPECT_FALSE(g_Game.defaultLevelsUsed());
                          // The set is now the user's, so the same number 30 loads "User thirty".
                          // Its stairs must lead on to level 31, where the built-in level 30 led
                          // to the end screen.
                          g_Game.currentLevel = 30;
                          g_Game.setState(STATE_PLAYING);
                      }},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_EQ(g_Game.board.getLevelName(), "User thirty-one"); }}}));
}

TEST_F(GameScreen, ADeathShowsTheGameOverScreenAndRestartPlaysAgain)
{
    writeLevel("levels/level1", "She stepped into the darkness...", {"@F"});
    // The right arrow steps into the fire and the left one is still waiting at that moment. The
    // record keeps "R" while the board's own solution is already empty, so the attempt has to be
    // stored before the board is reset.
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_LEFT)}, nullptr},
                     {STATE_GAME_OVER, {}, [] {
                          EXPECT_EQ(g_Game.recorder.deaths.size(), 1u);
                          // Keys pressed during the death are dropped.
                          EXPECT_EQ(g_Game.board.solution, "");
                          // The lost attempt is recorded, as not complete.
                          const std::vector<C_LevelRecord> kept = takeKeptRecords();
                          ASSERT_EQ(kept.size(), 1u);
                          EXPECT_EQ(kept[0].getLevel(), 1u);
                          EXPECT_EQ(kept[0].solution, "R");
                          EXPECT_FALSE(kept[0].isCompleted());
                      }},
                     {STATE_GAME_OVER, {keyDown(SDLK_r)}, nullptr},
                     {STATE_PLAYING, {}, [] { EXPECT_EQ(playerPos().x, 0); }}}));
}

TEST_F(GameScreen, TheSecretStairsOfLevel14LeadToTheSecretLevelAndItsStairsToLevel15)
{
    // The secret way out lies beside the ordinary stairs.
    writeLevel("levels/level14", "Fourteen", {"@\"", "", "   H"});
    writeLevel("levels/level15", "Fifteen", {"@"});
    // The secret level ships as a saved board.
    writeLevel("levels/secretsource", "Secret place", {"@ H"});
    // The level is read into g_Game.board first, because saveLevelState() is given only a path and
    // writes out the game's current state.
    ASSERT_TRUE(g_Game.fileIO.loadLevel("levels/secretsource", g_Game.board));
    g_Game.fileIO.saveLevelState(root + "/levels/secret");
    g_Game.currentLevel = 14;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_p)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT)}, nullptr},
                     {STATE_PLAYING, {keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT)}, [] {
                          EXPECT_EQ(g_Game.board.getLevelName(), "Secret place");
                          // The number stays at 14 inside the secret level, which is why its
                          // stairs lead to 15.
                          EXPECT_EQ(g_Game.getCurrentLevel(), 14u);
                          EXPECT_TRUE(g_Game.canAccessSecretLevel());
                      }},
                     {STATE_PLAYING, {}, [] {
                          EXPECT_EQ(g_Game.board.getLevelName(), "Fifteen");
                          EXPECT_EQ(g_Game.getCurrentLevel(), 15u);
                          EXPECT_FALSE(g_Game.canAccessSecretLevel());
                      }}}));
}

TEST_F(GameScreen, QSavesAndELoadsTheSavedGameBack)
{
    ASSERT_TRUE(play({keyDown(SDLK_RIGHT), keyDown(SDLK_q), keyDown(SDLK_RIGHT), keyDown(SDLK_RIGHT), keyDown(SDLK_e)},
                     [] {
                         // Saved at x = 3, then moved on to x = 5; loading must bring the player
                         // back to 3. The messages must be exactly these two, in this order.
                         EXPECT_EQ(playerPos().x, 3);
                         std::vector<std::string> keys;
                         for (const auto& m : g_Game.recorder.messages)
                             keys.push_back(m.key);
                         EXPECT_EQ(keys, (std::vector<std::string>{"gamesaved", "gameloaded"}));
                     }));
}

TEST_F(GameScreen, TSwitchesToTheNextLook)
{
    // The list needs a second entry for "t" to have a look to switch to. It is static and outlives
    // the test, so it is set back to one entry at the end.
    C_Graphics::tilesets = {"", "_winter"};
    ASSERT_TRUE(play({keyDown(SDLK_t)}, [] { EXPECT_EQ(C_Graphics::getCurrentTileset(), "_winter"); }));
    C_Graphics::tilesets = {""};
}
