// Saved games: save and load give back the same board, a failed or forbidden
// save says so and keeps the old file, a damaged file never touches the board in
// play, and a level text file chosen in the open panel is simply loaded.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "framework/archive.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/system.h"
#include "support/boardtext.h"

namespace fs = boost::filesystem;

namespace
{
// Columns and rows count from 0 at the top left, so the player "@" is at (1, 1), "p" at (3, 1) and
// "l" at (6, 3), the cells the tests look up.
const std::vector<std::string> ROWS = {
    "xxxxxxxx",
    "x@ p  cx",
    "x  0 Hxx",
    "x m   lx",
    "xxxxxxxx",
};

// Each test plays on the one global g_Game, with its files redirected to a fresh temporary folder.
// SetUp puts back every setting that decides whether and where a save is written, since an earlier
// test may have changed it.
class SaveGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/mirvok-save-XXXXXX";
        dir = mkdtemp(tmpl);
        // Kept before being overwritten below, so that TearDown can put the real values back.
        savedSupport = C_FileIO::appSuppPath;
        savedLevel = g_Game.currentLevel;
        // The slash at the end is needed: file names are appended to this path as they are.
        C_FileIO::appSuppPath = dir + "/";
        // Makes "save" on the way to "save/user". Level 3 of the default set is saved as
        // save/level3, right beside the "user" folder.
        fs::create_directories(dir + "/save/user");
        g_Game.fileIO.useDefaultLevels();
        g_Game.currentLevel = 3;
        g_Game.setState(STATE_PLAYING);
        g_Game.setSecretLevel(false);
        g_Game.setUnnumberedLevel(false);
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        C_System::clearShownMessageBoxes();
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(fillBoard(g_Game.board, ROWS));
        g_Game.board.levelName = "Saved Place";
        g_Game.board.tileset = "winter";
        // The space at the end must survive too: a reader that trims the text or stops at a blank
        // would give back "RRD".
        g_Game.board.solution = "RRD ";
        // Puts the pieces at (3, 1) and (6, 3) in group 1, so that a save has a link between
        // pieces to keep.
        connectGroup(g_Game.board, 1, {{'b', C_Coord(3, 1)}, {'b', C_Coord(6, 3)}});
    }
    void TearDown() override
    {
        g_Game.recorder.enabled = false;
        g_Game.board.clear();
        C_FileIO::appSuppPath = savedSupport;
        g_Game.currentLevel = savedLevel;
        g_Game.fileIO.useDefaultLevels();
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not fail the test.
        boost::system::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The keys of the recorded messages, oldest first. Tests compare the whole list, so an extra
    // message fails them just as a missing one does.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> keys;
        for (const auto& m : g_Game.recorder.messages)
            keys.push_back(m.key);
        return keys;
    }
    std::string dir, savedSupport;
    unsigned savedLevel = 1;
};
} // namespace

TEST_F(SaveGameTest, LoadGivesBackTheSavedBoard)
{
    const std::vector<std::string> before = boardRows(g_Game.board);
    g_Game.saveLevelState();
    const std::string path = dir + "/save/level3";
    ASSERT_TRUE(fs::exists(path));

    // Replaces the layout and the moves first, so that the comparisons below cannot pass on what
    // was there before the load.
    fillBoard(g_Game.board, {"@"});
    g_Game.board.solution = "";
    ASSERT_TRUE(g_Game.loadSavedLevel());
    EXPECT_EQ(boardRows(g_Game.board), before);
    EXPECT_EQ(g_Game.board.solution, "RRD ");
    EXPECT_EQ(g_Game.board.levelName, "Saved Place");
    EXPECT_EQ(g_Game.board.tileset, "winter");
    ASSERT_NE(g_Game.board.getEntityPtr(3, 1), nullptr);
    EXPECT_EQ(g_Game.board.getEntityPtr(3, 1)->getBuddy(), 1);
    EXPECT_EQ(g_Game.board.getEntityPtr(6, 3)->getBuddy(), 1);
    // The player was put in no group, which reads as -1.
    EXPECT_EQ(g_Game.board.getEntityPtr(1, 1)->getBuddy(), -1);
    for (C_Entity* e : g_Game.board.getEntities())
        ASSERT_NE(e, nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{"gamesaved", "gameloaded"}));
}

TEST_F(SaveGameTest, ASaveStoresOnlyTheTimeSinceTheLastLoad)
{
    // The level began 100 seconds ago, while playTime holds a large old value. The save must
    // replace that value: adding to it would give 5100 and break the upper bound of 200, which
    // otherwise only leaves room for a slow run.
    g_Game.board.setStartTime(std::time(nullptr) - 100);
    g_Game.board.playTime = 5000;
    g_Game.saveLevelState();
    EXPECT_GE(g_Game.board.playTime, 100);
    EXPECT_LT(g_Game.board.playTime, 200);
    ASSERT_TRUE(g_Game.loadSavedLevel());
    EXPECT_GE(g_Game.board.playTime, 100);
    // Loading starts the clock again at the present, so the 100 seconds already stored are not
    // counted twice.
    EXPECT_LE(std::difftime(std::time(nullptr), g_Game.board.getStartTime()), 2);
}

TEST_F(SaveGameTest, SavesThatMustNotHappen)
{
    const std::string path = dir + "/save/level3";
    // Not a real save, just text that a write of any kind would change.
    writeFile(path, "earlier save");

    g_Game.setState(STATE_GAME_OVER); // nothing written, nothing shown
    g_Game.saveLevelState();
    g_Game.setState(STATE_PLAYING);
    EXPECT_TRUE(messages().empty());

    g_Game.setSecretLevel(true);
    g_Game.saveLevelState();
    g_Game.setSecretLevel(false);

    g_Game.setUnnumberedLevel(true);
    g_Game.saveLevelState();
    g_Game.setUnnumberedLevel(false);

    // The folder is gone: the save cannot be written.
    g_Game.fileIO.useUserLevels();
    // Saves of the user set go into this folder. The earlier save is one level up and is not
    // removed with it.
    fs::remove_all(dir + "/save/user");
    g_Game.saveLevelState();
    g_Game.fileIO.useDefaultLevels();

    EXPECT_EQ(readFile(path), "earlier save");
    // One message each for the secret level, the unnumbered level and the missing folder; the save
    // after game over adds none.
    EXPECT_EQ(messages(), (std::vector<std::string>{"cantsave", "cantsave", "cantsave"}));
}

TEST_F(SaveGameTest, AtTheMainMenuTheSaveIsOfThePlayedBoardNeverTheMenuBoard)
{
    ASSERT_TRUE(fillBoard(g_Game.menuBoard, {"@  c"}));
    g_Game.menuBoard.levelName = "menu";
    g_Game.setState(STATE_MAIN_MENU);
    // Without this the test would prove nothing: it shows that asking for the current board here
    // gives the menu's, the wrong one to save.
    ASSERT_EQ(g_Game.getBoardPtr(), &g_Game.menuBoard);
    g_Game.saveLevelState();
    g_Game.setState(STATE_PLAYING);
    g_Game.menuBoard.clear();

    // Read into a board of its own, so that g_Game.board stays as played for the comparison.
    C_Board back;
    ASSERT_TRUE(readBoardArchive(readFile(dir + "/save/level3"), back));
    EXPECT_EQ(back.getLevelName(), "Saved Place");
    EXPECT_EQ(boardRows(back), boardRows(g_Game.board));
}

TEST_F(SaveGameTest, NoSaveFileLeavesTheBoardAlone)
{
    const std::vector<std::string> before = boardRows(g_Game.board);
    EXPECT_FALSE(g_Game.loadSavedLevel());
    EXPECT_EQ(boardRows(g_Game.board), before);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SaveGameTest, ADamagedSaveIsNeverReadAsALevelNorSavedOver)
{
    const std::string path = dir + "/save/level3";
    g_Game.saveLevelState();
    const std::string good = readFile(path);
    // The words of the archive: its signature, the library's version, the board's class version.
    std::istringstream words(good);
    std::string length, signature, library, tracking, boardVersion;
    words >> length >> signature >> library >> tracking >> boardVersion;
    ASSERT_EQ(signature, "serialization::archive");
    ASSERT_EQ(boardVersion, "23") << good.substr(0, 60);
    // The search starts at the signature, and " 23" and " 20" are equally long, so only the
    // version changes and the rest of the file keeps its place.
    const std::string::size_type versionAt = good.find(" 23", good.find(signature));
    std::string old = good, newer = good;
    old.replace(versionAt, 3, " 20"); // the version gate reads it as an empty board
    // The blanks on both sides are part of the match, hence size + 2, so that only a whole word is
    // replaced and not digits inside a longer number.
    newer.replace(good.find(" " + library + " "), library.size() + 2, " 99 ");
    // All four texts still begin with the archive's signature, which marks them as damaged saves
    // rather than level files.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        // Cut short: the layout text it holds ("@" and all) must not come back as a level.
        {"cut short", good.substr(0, good.size() / 2)},
        {"garbage after the header", good.substr(0, 40) + "\xff\xfe garbage"},
        {"written by a newer library", newer},
        {"of an old board version", old},
    };
    const std::vector<std::string> before = boardRows(g_Game.board);
    int kept = 0;
    for (const auto& c : cases)
    {
        writeFile(path, c.text);
        g_Game.recorder.clear();
        C_System::clearShownMessageBoxes();
        EXPECT_FALSE(g_Game.loadSavedLevel()) << c.what;
        EXPECT_EQ(messages(), std::vector<std::string>{"cantload"}) << c.what;
        EXPECT_TRUE(C_System::shownMessageBoxes().empty()) << c.what << ": not tried as a level";
        EXPECT_EQ(boardRows(g_Game.board), before) << c.what << ": the board in play is untouched";
        ASSERT_NE(g_Game.board.getPlayerPtr(), nullptr);
        // Kept aside, each under a name of its own, so the next save writes a fresh file.
        EXPECT_FALSE(fs::exists(path)) << c.what;
        // Earlier copies stay in place, so the four rounds expect .bad, .bad.1, .bad.2 and .bad.3
        // in turn.
        const std::string aside = path + ".bad" + (kept == 0 ? std::string() : "." + std::to_string(kept));
        EXPECT_EQ(readFile(aside), c.text) << c.what;
        ++kept;
    }
    g_Game.saveLevelState();
    // The new save has left the first copy as it was.
    EXPECT_EQ(readFile(path + ".bad"), cases[0].text);
    EXPECT_TRUE(g_Game.loadSavedLevel());
}

TEST_F(SaveGameTest, AFileThatIsNoSaveIsTriedAsALevelAndTheGameGoesOn)
{
    const std::string path = dir + "/save/level3";
    const std::vector<std::string> before = boardRows(g_Game.board);
    // None of these has the archive's signature: an empty file, plain words and 600 zero bytes.
    for (const std::string& text : {std::string(), std::string("no archive at all"), std::string(600, '\0')})
    {
        writeFile(path, text);
        g_Game.recorder.clear();
        C_System::clearShownMessageBoxes();
        EXPECT_FALSE(g_Game.loadSavedLevel());
        EXPECT_EQ(messages(), std::vector<std::string>{"cantload"});
        // No level either: the loader says so, and the board in play stays.
        ASSERT_EQ(C_System::shownMessageBoxes().size(), 1u);
        EXPECT_EQ(C_System::shownMessageBoxes()[0].first, "Level design error");
        EXPECT_EQ(boardRows(g_Game.board), before);
        // Gives every round the same start, with no copy left from the one before.
        fs::remove(path + ".bad");
    }
    // A board without its player is never written over a save.
    g_Game.saveLevelState();
    ASSERT_TRUE(fs::exists(path));
    const std::string save = readFile(path);
    // The good save has to be made before this, as the cleared board can no longer be saved.
    g_Game.board.clear();
    g_Game.recorder.clear();
    g_Game.saveLevelState();
    EXPECT_EQ(messages(), std::vector<std::string>{"cantsave"});
    EXPECT_EQ(readFile(path), save);
}

TEST_F(SaveGameTest, APipeOrAFolderChosenAsASaveIsRefused)
{
    const std::string fifo = dir + "/chosen-pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir + "/chosen-folder");
    // Reading /dev/zero to its end would never finish either, as it has none.
    for (const std::string& path : {fifo, dir + "/chosen-folder", std::string("/dev/zero")})
    {
        // Nobody writes into the pipe: opening it to read would wait for ever.
        const int shown = runInChild([&] {
            g_Game.recorder.clear();
            const bool loaded = g_Game.fileIO.loadSavedLevel(path);
            // 0 means refused with exactly one "cantload"; a load that succeeds or any other list
            // of messages gives 1.
            return !loaded && messages() == std::vector<std::string>{"cantload"} ? 0 : 1;
        });
        EXPECT_EQ(shown, 0) << path;
    }
    EXPECT_TRUE(fs::exists(fifo)) << "nothing is moved aside that is no file";
}

TEST_F(SaveGameTest, ALevelTextFileIsLoadedAsALevel)
{
    std::string level = "Plain Text Level\n";
    // 24 rows of 32 characters. Row 2 is 7 characters of pieces and blanks plus 25 blanks, with
    // "@" at column 2, hence the position (2, 2) below.
    for (int y = 0; y < 24; ++y)
        level += (y == 2 ? std::string("  @ c H") + std::string(25, ' ') : std::string(32, ' ')) + "\n";
    const std::string path = dir + "/chosen";
    writeFile(path, level);
    EXPECT_TRUE(g_Game.fileIO.loadSavedLevel(path));
    EXPECT_EQ(g_Game.board.levelName, "Plain Text Level");
    ASSERT_NE(g_Game.board.getPlayerPtr(), nullptr);
    EXPECT_EQ(g_Game.board.getPlayerPtr()->getPos(), C_Coord(2, 2));

    // Chosen in the open panel: it matches no level, so it has no save slot.
    g_Game.fileIO.handleOpenDialogChoice(path);
    EXPECT_EQ(g_Game.board.levelName, "Plain Text Level");
    EXPECT_TRUE(g_Game.isUnnumberedLevel());
    // Drops what the two loads recorded, so that only the answer to the save is compared.
    g_Game.recorder.clear();
    g_Game.saveLevelState();
    EXPECT_EQ(messages(), std::vector<std::string>{"cantsave"});
}

TEST_F(SaveGameTest, DeletingIsQuietAboutMissingFiles)
{
    g_Game.saveLevelState();
    g_Game.deleteSavedLevel(3);
    EXPECT_FALSE(fs::exists(dir + "/save/level3"));
    // The file is already gone here, and level 99 was never saved. Nothing is compared afterwards:
    // an exception from either call would fail the test.
    g_Game.deleteSavedLevel(3);
    g_Game.deleteSavedLevel(99);
}
