/*
 * Tests the shared g_Game object: state changes, level sets and their pages, messages, window
 * captions, player death and start-up. The Controller fixture gives the tests a temporary folder
 * to write level files into; they load those files through g_Game and compare its state and the
 * events in its recorder with what is expected. Two tests swap in a ListeningPresenter to see the
 * calls that reach the interface, and C_TestKiller gets into a level through the entity registry.
 * The StartUp tests instead run the built executable in a shell and judge it by exit status, log
 * and the files it leaves. Since g_Game outlives a test, whatever a test changes has to be put
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/wait.h>

#include <SDL.h>

#include "entities/entities.h"
#include "framework/board.h"
#include "framework/registry.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/network.h"
#include "game/system.h"
#include "gametest.h"
#include "leveltext.h"
#include "listening_presenter.h"

namespace
{
// A piece that kills the player from its init, as a laser whose first trace
// reaches him does. Its character is none of the level alphabet's.
int killerInits = 0;
class C_TestKiller : public C_Entity
{
public:
    C_TestKiller(int x, int y, char, C_Board* board) : C_Entity(x, y, board) {}
    // This string is both the key for adding to and removing from the registry and the character
    // the level texts below use to place the piece, so the three have to agree.
    static std::string getChars() { return "\x7f"; }
    int getId() override { return EID_FIRE; }
    std::string getImage() override { return "tiles/fire.png"; }
    void init() override
    {
        // Counted before the death is reported, so the count shows that init ran even when the
        // game ignores the death, as it does for a preview board.
        ++killerInits;
        g_Game.playerDied("firedeath.png", 4, 50);
    }
};

// Listed in the alphabet only while a test that needs it runs.
struct KillerInAlphabet
{
    // Registration is tied to the lifetime of a local object, so the piece leaves the alphabet
    // again even when a failed ASSERT returns from the test early.
    KillerInAlphabet()
    {
        FactorySingleton::add(C_TestKiller::getChars(),
                              boost::shared_ptr<factory>(new generic_factory<C_TestKiller>()));
    }
    ~KillerInAlphabet() { FactorySingleton::remove(C_TestKiller::getChars()); }
};

// The controller with a private resource folder, the built-in set in use and the
// recorder on; everything is put back afterwards.
struct Controller : ::testing::Test
{
    TempDir tmp;
    // Taken while the fixture is being constructed, which is before SetUp overwrites the path.
    std::string savedSupport = C_FileIO::appSuppPath;

    void SetUp() override
    {
        // The trailing slash is part of the value: paths are built by plain concatenation, as in
        // appSuppPath + "levels/user/level2".
        C_FileIO::appSuppPath = tmp.path + "support/";
        g_Game.useDefaultLevels();
        // Set twice because each change keeps the state before it: the first call may still leave
        // an earlier test's state as the previous one, the second makes both current and previous
        // the main menu.
        g_Game.setState(STATE_MAIN_MENU);
        g_Game.setState(STATE_MAIN_MENU);
        g_Game.localization = "en";
        g_Game.completedLevels.clear();
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        C_System::clearShownMessageBoxes();
        killerInits = 0;
    }
    void TearDown() override
    {
        // Switched off first, so that the clean-up below, with its own state change, leaves
        // nothing in the recorder.
        g_Game.recorder.enabled = false;
        g_Game.recorder.clear();
        g_Game.board.clear();
        g_Game.useDefaultLevels();
        g_Game.setState(STATE_MAIN_MENU);
        C_FileIO::appSuppPath = savedSupport;
    }
    // Writes level1 up to level<count> into dir, named L1, L2 and so on, each with a lone player
    // in its first cell. The dir needs its trailing slash, and a count of 0 writes nothing.
    void levels(const std::string& dir, int count)
    {
        for (int i = 1; i <= count; ++i)
            tmp.write(dir + "level" + std::to_string(i), levelText("L" + std::to_string(i), {"@"}));
    }
};
} // namespace

TEST_F(Controller, SetStateKeepsThePreviousState)
{
    EXPECT_EQ(g_Game.getState(), STATE_MAIN_MENU);
    g_Game.setState(STATE_LEVEL_SELECT);
    g_Game.setState(STATE_PLAYING);
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    EXPECT_EQ(g_Game.getPreviousState(), STATE_LEVEL_SELECT);
    // Which board the game hands out follows from the state: the level's board while playing, the
    // menu's own board in the main menu.
    EXPECT_EQ(g_Game.getBoardPtr(), &g_Game.board);
    g_Game.setState(STATE_MAIN_MENU);
    EXPECT_EQ(g_Game.getBoardPtr(), &g_Game.menuBoard);
}

TEST_F(Controller, PagesHoldFourLevelsRoundedUp)
{
    levels("levels/", 5);
    tmp.write("levels/level0", "Zero\n");
    tmp.write("levels/menu", "Menu\n");
    EXPECT_EQ(g_Game.useDefaultLevels(), 2u);
    for (int n : {9, 8, 0})
    {
        TempDir user(false);
        C_FileIO::appSuppPath = user.path;
        levels("../" + user.path.substr(tmp.path.size()), 0); // nothing in tmp
        for (int i = 1; i <= n; ++i)
            user.write("levels/user/level" + std::to_string(i), "L\n");
        // Page and level are moved off 1 first, so the checks below show that switching the set
        // resets both.
        g_Game.setCurPage(2);
        g_Game.setCurrentLevel(7);
        // Adding 3 before the integer division rounds up: 9 levels give 12 / 4 = 3 pages, 8 give
        // 11 / 4 = 2, and none give 3 / 4 = 0 pages. The current page is still 1 when there are no
        // pages.
        EXPECT_EQ(g_Game.useUserLevels(), static_cast<unsigned>((n + 3) / 4)) << n << " levels";
        EXPECT_EQ(g_Game.getMaxPages(), static_cast<unsigned>((n + 3) / 4));
        EXPECT_EQ(g_Game.getCurPage(), 1u);
        EXPECT_EQ(g_Game.currentLevel, 1u);
        EXPECT_FALSE(g_Game.defaultLevelsUsed());
    }
}

TEST_F(Controller, CompletedLevelsAndUnknownKeys)
{
    g_Game.completeLevel("Caves");
    g_Game.completeLevel("welcomescreen");
    EXPECT_EQ(g_Game.getNumCompletedLevels(), 2u);
    EXPECT_FALSE(g_Game.isLevelComplete("Never played"));
    EXPECT_EQ(g_Game.getNumCompletedLevels(), 2u);
    // The question enters the key, with false, for the next save.
    EXPECT_EQ(g_Game.completedLevels.count("Never played"), 1u);
    EXPECT_TRUE(g_Game.isLevelComplete("Caves"));
    // Saving the preferences also marks "prefsscreen" as completed, although no completeLevel call
    // names it here.
    g_Game.savePrefs();
    EXPECT_TRUE(g_Game.isLevelComplete("prefsscreen"));
    EXPECT_TRUE(C_Game::prefsSaved);
    // The flag is static and the fixture does not reset it, so it is put back here for the tests
    // that expect unsaved preferences.
    C_Game::prefsSaved = false;
}

TEST_F(Controller, ChoosingALevelLeavesTheSecretLevel)
{
    g_Game.setSecretLevel(true);
    g_Game.setCurrentLevel(3);
    EXPECT_FALSE(g_Game.canAccessSecretLevel());
    // Set again because choosing a level has just cleared it; switching the level set is to clear
    // it by itself.
    g_Game.setSecretLevel(true);
    g_Game.useUserLevels();
    EXPECT_FALSE(g_Game.canAccessSecretLevel());
}

TEST_F(Controller, MessagesReplaceEachOther)
{
    g_Game.showMessage("gamesaved", 8);
    g_Game.showMessage("pickaxe", 28);
    EXPECT_EQ(g_Game.getMessage(), "pickaxe");
    // The frame count is replaced along with the text: it is 28, neither the earlier 8 nor a sum
    // of the two.
    EXPECT_EQ(g_Game.messageFrames, 28);
    g_Game.eraseMessage();
    EXPECT_EQ(g_Game.getMessage(), "");
}

TEST_F(Controller, HeadlessForwardersReturn)
{
    // The recorder adds up the requested milliseconds. Really waiting would hold up the test run
    // for 100 seconds.
    g_Game.delay(100000);
    g_Game.redraw();
    // Toggled twice so that the minimap ends as it began; the fixture does not reset it.
    g_Game.toggleMinimap();
    g_Game.toggleMinimap();
    g_Game.zoomIn();
    g_Game.centreCameraOnPlayer();
    g_Game.clearEventQueue();
    EXPECT_EQ(g_Game.recorder.delayedMs, 100000);
    EXPECT_EQ(g_Game.recorder.redraws, 1);
    g_Game.setState(STATE_LEVEL_SELECT);
    g_Game.redraw();
    // A redraw asked for in the level selection is not counted, so the total stays at the one made
    // in the main menu.
    EXPECT_EQ(g_Game.recorder.redraws, 1);
}

TEST_F(Controller, InRectPlacesImagesAsTheInterfaceDoes)
{
    // px and py are the point, x and y the image's anchor, which the horizontal placement depends
    // on. The 200 wide image spans 824 to 1024 for x = 1024, 400 to 600 for x = 500 and 10 to 210
    // for x = 10. With y = 740 it is raised to span 690 to 740. Points on the edges count as hits,
    // and the misses lie one pixel outside.
    struct Case
    {
        int px, py, x, y;
        bool hit;
    };
    // A 200 x 50 image.
    const Case cases[] = {
        {824, 690, 1024, 740, true},  {1024, 740, 1024, 740, true}, // right-aligned, raised
        {823, 700, 1024, 740, false}, {900, 689, 1024, 740, false},
        {400, 100, 500, 100, true},   {600, 150, 500, 100, true},   // centred on x
        {399, 100, 500, 100, false},  {601, 120, 500, 100, false},
        {10, 10, 10, 10, true},       {210, 60, 10, 10, true},      // left-aligned near the left edge
        {9, 10, 10, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C_Game::inRect(C_Coord(c.px, c.py), 200, 50, c.x, c.y), c.hit)
            << "point (" << c.px << "," << c.py << ") image at (" << c.x << "," << c.y << ")";
}

TEST_F(Controller, WindowCaptionByStateAndLanguage)
{
    levels("levels/", 2);
    tmp.write("levels/level3", levelText("Caves", {"@CCCCC"}));
    // A header starting with "**" puts the author on the second line and uses two characters per
    // cell, hence the row width of 64. The row "@ C " is therefore the player and one C, which
    // gives the total of 1 in the captions below, as the five C cells of level3 give 5.
    tmp.write("support/levels/user/level2", "**Harbour\n" + levelText("Anna", {"@ C "}, "\n", "", 64));
    g_Game.setCurrentLevel(3);
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(g_Game.loadCurrentLevel());
    std::string caption;
    ASSERT_TRUE(g_Game.windowCaption(caption));
    EXPECT_EQ(caption, "mirvok - level 3 - Caves (0/5)");
    EXPECT_EQ(g_Game.recorder.captions, (std::vector<std::string>{caption}));

    g_Game.localization = "fr";
    g_Game.windowCaption(caption);
    EXPECT_EQ(caption, "mirvok - niveau 3 - Caves (0/5)");

    g_Game.useUserLevels();
    // Chosen after the switch to the user set, since that switch resets the current level to 1.
    g_Game.setCurrentLevel(2);
    ASSERT_TRUE(g_Game.loadCurrentLevel());
    g_Game.windowCaption(caption);
    EXPECT_EQ(caption, "mirvok - niveau d'utilisateur 2 - Harbour (par Anna) (0/1)");
    g_Game.localization = "en";
    g_Game.windowCaption(caption);
    EXPECT_EQ(caption, "mirvok - user level 2 - Harbour (by Anna) (0/1)");
    g_Game.localization = "de";
    g_Game.windowCaption(caption);
    // A language other than the two above gets a caption without words: the number and title
    // remain, while the word for level and the author are left out.
    EXPECT_EQ(caption, "mirvok - 2 - Harbour (0/1)");

    for (unsigned s : {STATE_MAIN_MENU, STATE_GAME_OVER, STATE_CONTROLS, STATE_END})
    {
        g_Game.setState(s);
        ASSERT_TRUE(g_Game.windowCaption(caption));
        EXPECT_EQ(caption, "mirvok");
    }
    for (unsigned s : {STATE_QUIT, STATE_LEVEL_SELECT, STATE_WELCOME, STATE_PREFERENCES})
    {
        // In these states windowCaption returns false, unlike the states above, which succeed with
        // the bare game name.
        g_Game.setState(s);
        EXPECT_FALSE(g_Game.windowCaption(caption));
    }

    // A board left without a player (a failed load from the open panel).
    g_Game.board.clear();
    g_Game.setState(STATE_PLAYING);
    EXPECT_TRUE(g_Game.windowCaption(caption));
    // The ending " (-/0)" is six characters long. The dash stands where the player's count would
    // be, so the caption must cope with a null player.
    EXPECT_EQ(caption.substr(caption.size() - 6), " (-/0)");
}

TEST_F(Controller, DeathPlaysAnimatesRecordsAndReloads)
{
    tmp.write("levels/level1", levelText("First", {" @x"}));
    g_Game.setCurrentLevel(1);
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(g_Game.loadCurrentLevel());
    // A made-up move record, so that the empty one found after the death proves that the level was
    // loaded again.
    g_Game.board.solution = "RRU";
    // Drops the events of the state change and the load, leaving just those of the death for the
    // exact comparison below.
    g_Game.recorder.clear();

    g_Game.playerDied("spiderdeath.png", 5, 60);

    // The order matters: the state changes before the animation, and the reload comes last, after
    // the pause, so the board is not replaced while the death is still being shown.
    EXPECT_EQ(g_Game.recorder.events,
              (std::vector<std::string>{"sound death.wav", "state 4", "death spiderdeath.png",
                                        "animation animations/spiderdeath.png", "usage", "delay 250", "reload"}));
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    ASSERT_EQ(g_Game.recorder.animations.size(), 1u);
    EXPECT_EQ(g_Game.recorder.animations[0].steps, 5);
    EXPECT_EQ(g_Game.recorder.animations[0].ms, 60);
    // The level is loaded afresh: the move record starts again.
    EXPECT_EQ(g_Game.board.solution, "");
    ASSERT_NE(g_Game.getPlayerPtr(), nullptr);
    // The row " @x" has the player in its second cell, so a fresh load puts him at column 1, row
    // 0.
    EXPECT_EQ(g_Game.getPlayerPtr()->getPos(), C_Coord(1, 0));
}

TEST_F(Controller, DeathKeepsTheLastFrameAndDropsTheKeysPressedMeanwhile)
{
    tmp.write("levels/level1", levelText("First", {" @x"}));
    g_Game.setCurrentLevel(1);
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(g_Game.loadCurrentLevel());
    std::vector<std::string> heard;
    // setPresenter hands back the presenter it replaces; screens owns that one until it is
    // returned. The listening presenter holds a pointer to heard, so it must be gone from g_Game
    // before heard goes out of scope.
    std::unique_ptr<C_Presenter> screens =
        g_Game.setPresenter(std::unique_ptr<C_Presenter>(new ListeningPresenter(&heard)));
    const bool skipped = C_Game::skipDelays;
    // With delays skipped, the pause would not reach the presenter, and "delay 250" is one of the
    // calls expected below. The flag is static, hence the saved value.
    C_Game::skipDelays = false;

    g_Game.playerDied("spiderdeath.png", 5, 60);

    C_Game::skipDelays = skipped;
    g_Game.setPresenter(std::move(screens));
    // The game-over screen shows the frame the animation ended on.
    const std::vector<std::string> expected = {"sound death.wav", "animation animations/spiderdeath.png",
                                               "screenshot", "delay 250", "drop input"};
    std::vector<std::string> asked;
    // Keeps just the calls named in expected, so other presenter calls do not disturb the test,
    // while a repeated or misplaced one of these still fails it.
    for (const std::string& h : heard)
        if (std::find(expected.begin(), expected.end(), h) != expected.end())
            asked.push_back(h);
    EXPECT_EQ(asked, expected);
}

TEST_F(Controller, AStartWithTheUserSetChosenReadsTheUserLevels)
{
    // The options remember the user set and its level 2; the file service
    // starts out on the built-in set whatever they say.
    C_FileIO::appSuppPath = C_System::getSupportDirPath();
    g_Game.useUserLevels();
    g_Game.setCurrentLevel(2);
    g_Game.saveGameOptions();
    // Back to the built-in set in memory, so that the user set and level 2 seen after init can
    // come only from the saved options.
    g_Game.useDefaultLevels();

    std::vector<std::string> heard;
    std::unique_ptr<C_Presenter> screens =
        g_Game.setPresenter(std::unique_ptr<C_Presenter>(new ListeningPresenter(&heard)));
    const bool started = g_Game.init();
    g_Game.setPresenter(std::move(screens));

    // Checked only after the old presenter is back: a failed ASSERT leaves the test at once and
    // would otherwise leave g_Game with a presenter that points to a destroyed vector.
    ASSERT_TRUE(started);
    EXPECT_FALSE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.getCurrentLevel(), 2u);
    EXPECT_EQ(g_Game.fileIO.getLevelPath(2), C_FileIO::appSuppPath + "levels/user/level2");
}

TEST_F(Controller, DeathDuringTheLoadersInitWalkStopsIt)
{
    // Two pieces that kill at once: the first death ends the walk, and the
    // level is not reloaded from inside its own load.
    KillerInAlphabet killer;
    tmp.write("levels/level1", levelText("Trap", {"@\x7f\x7f"}));
    g_Game.setCurrentLevel(1);
    g_Game.setState(STATE_PLAYING);
    // The load still reports success although the player died during it; the death shows in the
    // state, not in the return value.
    EXPECT_TRUE(g_Game.loadCurrentLevel());
    // The level holds two killers, so a count of 1 means the second one's init was never reached.
    EXPECT_EQ(killerInits, 1);
    EXPECT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    EXPECT_EQ(g_Game.recorder.sounds, (std::vector<std::string>{"death.wav"}));
}

TEST_F(Controller, PiecesOfAPreviewBoardCannotTouchTheGame)
{
    KillerInAlphabet killer;
    tmp.write("levels/level2", levelText("Trap", {"@\x7f"}));
    g_Game.setState(STATE_LEVEL_SELECT);
    C_Board preview;
    EXPECT_TRUE(g_Game.loadLevel(2, preview));
    // Shows that the piece did run and reported a death. The empty records below therefore mean
    // that the game ignored the report, not that none was made.
    EXPECT_EQ(killerInits, 1);
    EXPECT_TRUE(g_Game.recorder.deaths.empty());
    EXPECT_TRUE(g_Game.recorder.sounds.empty());
    EXPECT_EQ(g_Game.getState(), STATE_LEVEL_SELECT);
}

namespace
{
// The game executable beside the test binary, "" when it is not built.
std::string gameExecutable()
{
    char* base = SDL_GetBasePath();
    // SDL_GetBasePath may return null, from which a std::string must not be built. The text is
    // copied here before the buffer is freed.
    const std::string exe = std::string(base != nullptr ? base : "") + "mirvok";
    SDL_free(base);
    return boost::filesystem::exists(exe) ? exe : "";
}

// Runs a shell line headless; the exit status, -1 when it did not exit.
int runHeadless(const std::string& folder, const std::string& supportBase, const std::string& exe)
{
    // The redirections are relative, so out and log land in folder after the cd. The dummy drivers
    // let SDL run without a display or sound device, and XDG_DATA_HOME keeps the support files
    // inside the test's own folder.
    const std::string command = "cd '" + folder + "' && XDG_DATA_HOME='" + supportBase +
                                "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + exe + "' >out 2>log";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked before it can
    // be compared with 1. If the cd fails, the game is not run and the status is that of the cd.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(StartUp, WithoutGraphicsTheStartFailsAndCleansUp)
{
    const std::string exe = gameExecutable();
    if (exe.empty())
        GTEST_SKIP() << "the game executable is not built";
    TempDir tmp;
    // A resource folder of the last resort, in case the build tree has none yet.
    tmp.mkdir("data/levels/user");
    tmp.mkdir("data/images");
    EXPECT_EQ(runHeadless(tmp.path, tmp.path, exe), 1);
    const std::string log = tmp.read("log");
    // A find result of 0 means that the log begins with this line, not merely that it contains it.
    EXPECT_EQ(log.find("g_Game.init() starting...\n"), 0u) << log;
    EXPECT_NE(log.find("Error initializing game."), std::string::npos) << log;
    EXPECT_EQ(log.find("g_Game.start() starting"), std::string::npos) << log;
    // The support folder was set up before graphics were tried, and the options
    // were written back; a second failed start rewrites them unchanged.
    EXPECT_TRUE(boost::filesystem::is_directory(tmp.path + "mirvok/save/user"));
    // Read before the second run, which rewrites the same file, so that the two contents can be
    // compared.
    const std::string options = tmp.read("mirvok/options");
    EXPECT_FALSE(options.empty());
    runHeadless(tmp.path, tmp.path, exe);
    EXPECT_EQ(tmp.read("mirvok/options"), options);
}

TEST(StartUp, WithoutAResourceFolderNothingIsWrittenWhereTheGameWasStarted)
{
    const std::string exe = gameExecutable();
    if (exe.empty())
        GTEST_SKIP() << "the game executable is not built";
    TempDir tmp;
    tmp.mkdir("bin");
    tmp.mkdir("here");
    boost::system::error_code ec;
    // Run from a folder of its own, the copy has no resource folder beside it. With the error code
    // passed in, a failed copy is reported by the ASSERT instead of being thrown.
    boost::filesystem::copy_file(exe, tmp.path + "bin/mirvok", ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(runHeadless(tmp.path + "here", tmp.path + "xdg", tmp.path + "bin/mirvok"), 1);
    // Only the shell's own redirections are there.
    EXPECT_EQ(C_System::getFilesInDirectory(tmp.path + "here"),
              (std::vector<std::string>{tmp.path + "here/log", tmp.path + "here/out"}));
    EXPECT_FALSE(boost::filesystem::exists(tmp.path + "here/options"));
    // The options do get written, but below the support base given to the run, which is kept apart
    // from the folder it was started in.
    EXPECT_TRUE(boost::filesystem::exists(tmp.path + "xdg/mirvok/options"));
}

// What a new game holds before the options are read: every test starts from it.
TEST(NewGame, StartsWithTheInitialValuesOfEveryMember)
{
    // These are read from the shared g_Game and not from a new object, so the test relies on no
    // earlier test in the same process having left other values behind.
    EXPECT_EQ(g_Game.currentLevel, 1u);
    EXPECT_EQ(g_Game.messageFrames, 0);
    EXPECT_EQ(g_Game.getState(), STATE_MAIN_MENU);
    EXPECT_EQ(g_Game.getPreviousState(), STATE_MAIN_MENU);
    EXPECT_FALSE(g_Game.isMinimapEnabled());
    EXPECT_TRUE(g_Game.soundEnabled());
    EXPECT_TRUE(g_Game.completedLevels.empty());
    EXPECT_TRUE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.getMessage(), "");
    EXPECT_EQ(g_Game.getLocalization(), "en");
    EXPECT_EQ(g_Game.getPrevOptionsVersion(), 23u);
    EXPECT_FALSE(g_Game.canAccessSecretLevel());
    EXPECT_FALSE(g_Game.isMASVersion());
    EXPECT_EQ(g_Game.getCurPage(), 1u);
    EXPECT_EQ(g_Game.getMaxPages(), 1u);
    // Update checks and sending are on, but nothing happens before the
    // preferences are confirmed; no newer version is known.
    EXPECT_TRUE(g_Game.getCheckUpdates());
    EXPECT_TRUE(g_Game.getSendUsage());
    EXPECT_FALSE(C_Game::prefsSaved.load());
    EXPECT_FALSE(C_Network::foundUpdate());
    EXPECT_TRUE(g_Game.board.getEntities().empty());
    EXPECT_TRUE(g_Game.menuBoard.getEntities().empty());
}
