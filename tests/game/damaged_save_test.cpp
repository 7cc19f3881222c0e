// Damaged and hand-edited saved games: whatever was done to the file, loading it
// ends in one of two ways, never in a crash: the board loads whole with its
// player, or "cantload" is shown, the board in play stays as it was and the file
// is kept aside. A saved game is never read as a level text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>
#include <unordered_set>

#include <boost/filesystem.hpp>

#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/system.h"
#include "support/boardtext.h"
#include "support/files.h"

namespace fs = boost::filesystem;

namespace
{
std::vector<std::string> tokens(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& p : parts)
        out += p + " ";
    return out;
}

bool isNumber(const std::string& t)
{
    return !t.empty() && t.find_first_not_of("-0123456789") == std::string::npos;
}

// Pieces of several classes, pointers between them (a group, a lever and its
// door), both layers: the archive then carries class ids, object ids and
// back references of every kind.
const std::vector<std::string> ROWS = {
    "xxxxxxxx",
    "x@ p  cx",
    "x  0 Hxx",
    "x m   lx",
    "xxxxxxxx",
};

class DamagedSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvok-damaged-XXXXXX";
        dir = mkdtemp(tmpl);
        savedSupport = C_FileIO::appSuppPath;
        savedLevel = g_Game.currentLevel;
        savedState = g_Game.getState();
        C_FileIO::appSuppPath = dir + "/";
        fs::create_directories(dir + "/save/user");
        g_Game.fileIO.useDefaultLevels();
        g_Game.currentLevel = 3;
        g_Game.setState(STATE_PLAYING);
        g_Game.setSecretLevel(false);
        g_Game.setUnnumberedLevel(false);
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        C_System::clearShownMessageBoxes();
        path = dir + "/save/level3";
    }
    void TearDown() override
    {
        g_Game.recorder.enabled = false;
        g_Game.board.clear();
        C_FileIO::appSuppPath = savedSupport;
        // A damaged file read as a level may have ended the game or reached a goal.
        g_Game.currentLevel = savedLevel;
        g_Game.setState(savedState);
        boost::system::error_code ec;
        fs::remove_all(dir, ec);
    }
    void setUpPlayedBoard()
    {
        ASSERT_TRUE(fillBoard(g_Game.board, ROWS));
        g_Game.board.levelName = "Saved Place";
        connectGroup(g_Game.board, 1, {{'b', C_Coord(3, 1)}, {'b', C_Coord(6, 3)}});
    }
    std::string goodSave()
    {
        setUpPlayedBoard();
        g_Game.saveLevelState();
        return readFile(path);
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> keys;
        for (const auto& m : g_Game.recorder.messages)
            keys.push_back(m.key);
        return keys;
    }
    // Loads text as the saved game and checks the outcome is one of the three.
    void loadDamaged(const std::string& label, const std::string& text)
    {
        SCOPED_TRACE(label);
        setUpPlayedBoard();
        ASSERT_TRUE(fillBoard(played, ROWS));
        writeFile(path, text);
        g_Game.recorder.clear();
        C_System::clearShownMessageBoxes();
        const bool loaded = g_Game.loadSavedLevel();
        C_Board& board = g_Game.board;
        ASSERT_TRUE(board.checkLists());
        std::unordered_set<C_Entity*> listed(board.getEntities().begin(), board.getEntities().end());
        for (C_Entity* e : board.getEntities())
        {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->getBoard(), &board);
            EXPECT_TRUE(C_Board::inGrid(e->getPos()));
        }
        for (int id = 0; id < NUM_ENTITY_TYPES; id++)
            for (C_Entity* e : board.getEntities(id))
                EXPECT_EQ(listed.count(e), 1u);
        const std::vector<std::string> shown = messages();
        if (!loaded)
        {
            EXPECT_EQ(shown, std::vector<std::string>{"cantload"});
            // Never read as a level text, and the board in play is as it was.
            EXPECT_TRUE(C_System::shownMessageBoxes().empty());
            EXPECT_EQ(boardRows(board), boardRows(played));
            // Kept aside for a look, out of the way of the next save.
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(readFile(path + ".bad"), text);
            fs::remove(path + ".bad");
        }
        else
        {
            EXPECT_EQ(shown, std::vector<std::string>{"gameloaded"});
            ASSERT_NE(board.getPlayerPtr(), nullptr);
        }
        ++outcomes[loaded ? 0 : 1];
    }
    C_Board played; // what the board in play looks like before each load
    std::string dir, savedSupport, path;
    std::uint32_t savedLevel = 0;
    unsigned savedState = 0;
    int outcomes[2] = {0, 0}; // loaded, refused
};
} // namespace

TEST_F(DamagedSaveTest, HandEditedArchivesNeverCrashTheGame)
{
    const std::string good = goodSave();
    const std::vector<std::string> all = tokens(good);
    ASSERT_GT(all.size(), 40u);

    struct Case
    {
        std::string label;
        std::string text;
    };
    std::vector<Case> cases;
    // Cut anywhere: in the header, among the pieces, in the layers.
    for (size_t cut : {good.size() / 7, good.size() / 3, good.size() / 2, good.size() - 3})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    // Every number of the file renumbered in turn: class ids, object ids,
    // versions, counts and pointers now name classes and objects that are
    // not there, or the wrong ones.
    const size_t stride = std::max<size_t>(1, all.size() / 120);
    for (size_t i = 3; i < all.size(); i += stride)
    {
        if (!isNumber(all[i]))
            continue;
        for (const std::string& replacement : {std::to_string(std::stol(all[i]) + 1), std::string("4000"),
                                               std::string("-2")})
        {
            std::vector<std::string> edited = all;
            edited[i] = replacement;
            cases.push_back({"token " + std::to_string(i) + " '" + all[i] + "' -> " + replacement, join(edited)});
        }
        // One field dropped: everything after it moves up one place.
        std::vector<std::string> shorter = all;
        shorter.erase(shorter.begin() + static_cast<long>(i));
        cases.push_back({"token " + std::to_string(i) + " dropped", join(shorter)});
    }

    for (const Case& c : cases)
    {
        loadDamaged(c.label, c.text);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Most edits must be refused; a sound save still loads afterwards.
    EXPECT_GT(outcomes[1], 0);
    setUpPlayedBoard();
    writeFile(path, good);
    g_Game.recorder.clear();
    EXPECT_TRUE(g_Game.loadSavedLevel());
    EXPECT_EQ(messages(), std::vector<std::string>{"gameloaded"});
    ASSERT_NE(g_Game.board.getPlayerPtr(), nullptr);
}

TEST_F(DamagedSaveTest, AnUnknownClassNameIsRefused)
{
    const std::string good = goodSave();
    std::vector<std::string> all = tokens(good);
    // A class id no class has: the archive library is asked for an object it
    // cannot build.
    for (size_t i = 3; i + 1 < all.size(); ++i)
        if (all[i] == "C_Player")
        {
            all[i - 1] = "9";
            all[i] = "C_Nothing";
            break;
        }
    loadDamaged("unknown class name", join(all));
    EXPECT_EQ(outcomes[1], 1);
}
