// The options file: round trip, the version gate, damaged files, the folder
// migration after a version change, and the setters that rewrite the file.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/files.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "game/fileio.h"
#include "game/game.h"

namespace fs = boost::filesystem;

namespace
{
// Every test gets a support folder of its own and puts the options it touches
// back afterwards, because g_Game is one object for the whole test run.
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvok-options-XXXXXX";
        dir = mkdtemp(tmpl);
        savedSupport = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = dir + "/";
        savedLevel = g_Game.currentLevel;
        savedPage = g_Game.curPage;
        savedSound = g_Game.soundOn;
        savedLanguage = g_Game.localization;
        savedCompleted = g_Game.completedLevels;
        savedDefault = g_Game.defaultLevels;
        savedVersion = g_Game.prevOptionsVersion;
        savedSend = C_Game::sendUsage.load();
        savedCheck = C_Game::checkUpdates.load();
        savedPrefs = C_Game::prefsSaved.load();
    }
    void TearDown() override
    {
        C_FileIO::appSuppPath = savedSupport;
        g_Game.currentLevel = savedLevel;
        g_Game.curPage = savedPage;
        g_Game.soundOn = savedSound;
        g_Game.localization = savedLanguage;
        g_Game.completedLevels = savedCompleted;
        g_Game.defaultLevels = savedDefault;
        g_Game.prevOptionsVersion = savedVersion;
        C_Game::sendUsage = savedSend;
        C_Game::checkUpdates = savedCheck;
        C_Game::prefsSaved = savedPrefs;
        boost::system::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string options() const { return dir + "/options"; }

    // An options file of an older class version, made from what the game writes
    // now: the version in the class header replaced, and for version 9 or lower
    // the members that came later cut off.
    std::string olderOptions(unsigned version)
    {
        g_Game.fileIO.saveGameOptions();
        std::string text = readFile(C_FileIO::appSuppPath + "options");
        const std::string header = " 0 23 ";
        const auto at = text.find(header);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, header.size(), " 0 " + std::to_string(version) + " ");
        if (version <= 9)
        {
            // language (length and text) and the three flags are the last five words
            std::istringstream words(text);
            std::vector<std::string> all;
            for (std::string w; words >> w;)
                all.push_back(w);
            all.resize(all.size() - 5);
            text.clear();
            for (const auto& w : all)
                text += w + " ";
            text += "\n";
        }
        return text;
    }

    // Runs the start-up's folder set-up with dir + "/home" as the data home, as
    // the game does it, and comes back to the working folder; the resource
    // folder it ran from.
    std::string startUp()
    {
        char cwd[4096];
        EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
        const char* oldXdg = getenv("XDG_DATA_HOME");
        const std::string keepXdg = oldXdg ? oldXdg : "";
        setenv("XDG_DATA_HOME", (dir + "/home").c_str(), 1);
        EXPECT_TRUE(g_Game.fileIO.init());
        const std::string resources = fs::current_path().string();
        setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
        EXPECT_EQ(chdir(cwd), 0);
        return resources;
    }

    std::string dir;
    std::string savedSupport, savedLanguage;
    unsigned savedLevel = 0, savedPage = 0, savedVersion = 0;
    bool savedSound = true, savedDefault = true, savedSend = true, savedCheck = true, savedPrefs = false;
    std::map<std::string, bool> savedCompleted;
};
} // namespace

TEST_F(OptionsTest, EveryMemberSurvivesARoundTrip)
{
    g_Game.currentLevel = 7;
    g_Game.curPage = 2;
    g_Game.soundOn = false;
    g_Game.completedLevels = {{"level3", true}, {"user", true}};
    g_Game.defaultLevels = false;
    g_Game.localization = "fr";
    C_Game::checkUpdates = false;
    C_Game::sendUsage = false;
    C_Game::prefsSaved = true;
    g_Game.fileIO.saveGameOptions();

    g_Game.currentLevel = 1;
    g_Game.curPage = 1;
    g_Game.soundOn = true;
    g_Game.completedLevels.clear();
    g_Game.defaultLevels = true;
    g_Game.localization = "en";
    C_Game::checkUpdates = true;
    C_Game::sendUsage = true;
    C_Game::prefsSaved = false;
    g_Game.prevOptionsVersion = 5;
    g_Game.fileIO.loadGameOptions();

    EXPECT_EQ(g_Game.currentLevel, 7u);
    EXPECT_EQ(g_Game.curPage, 2u);
    EXPECT_FALSE(g_Game.soundOn);
    EXPECT_EQ(g_Game.completedLevels, (std::map<std::string, bool>{{"level3", true}, {"user", true}}));
    EXPECT_FALSE(g_Game.defaultLevels);
    EXPECT_EQ(g_Game.localization, "fr");
    EXPECT_FALSE(C_Game::checkUpdates.load());
    EXPECT_FALSE(C_Game::sendUsage.load());
    EXPECT_TRUE(C_Game::prefsSaved.load());
    EXPECT_EQ(g_Game.prevOptionsVersion, 23u);
}

TEST_F(OptionsTest, VersionNineHoldsOnlyTheFirstFiveMembers)
{
    g_Game.currentLevel = 12;
    g_Game.localization = "fr";
    const std::string v9 = olderOptions(9);
    writeFile(options(), v9);

    g_Game.currentLevel = 1;
    g_Game.localization = "de";
    C_Game::sendUsage = false;
    g_Game.fileIO.loadGameOptions();
    EXPECT_EQ(g_Game.currentLevel, 12u);
    EXPECT_EQ(g_Game.localization, "de"); // kept: not in a version 9 file
    EXPECT_FALSE(C_Game::sendUsage.load());
    EXPECT_EQ(g_Game.prevOptionsVersion, 9u);
}

TEST_F(OptionsTest, DamagedFilesKeepTheValuesAndAreKeptAside)
{
    const std::vector<std::string> damaged = {
        "", "garbage that is no archive", "22 serialization::archive 18 0 23 4", std::string("\0\xff\x01", 3)};
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        const std::string& text = damaged[i];
        writeFile(options(), text);
        g_Game.currentLevel = 3;
        g_Game.prevOptionsVersion = 23;
        g_Game.fileIO.loadGameOptions();
        EXPECT_EQ(g_Game.prevOptionsVersion, 23u) << text;
        // Out of the way of the next write, and never over an earlier one.
        EXPECT_FALSE(fs::exists(options())) << text;
        EXPECT_EQ(readFile(options() + ".bad" + (i == 0 ? std::string() : "." + std::to_string(i))), text);
    }
    // With no file at all nothing changes and nothing is made.
    g_Game.fileIO.loadGameOptions();
    EXPECT_FALSE(fs::exists(options()));
    EXPECT_FALSE(fs::exists(options() + ".bad.4"));
}

TEST_F(OptionsTest, ATinyFileClaimingAHugeTextAsksForNoMemory)
{
    g_Game.localization = "en";
    g_Game.completedLevels.clear();
    g_Game.fileIO.saveGameOptions();
    std::string text = readFile(options());
    const std::string language = " 2 en ";
    const auto at = text.find(language);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, language.size(), " 3000000000 en ");
    EXPECT_LT(text.size(), 80u) << text;
    writeFile(options(), text);

    const long grown = peakMemoryGrowthMB([] { g_Game.fileIO.loadGameOptions(); });
    EXPECT_GE(grown, 0);
    EXPECT_LT(grown, 50) << "MB";
    g_Game.prevOptionsVersion = 5;
    g_Game.fileIO.loadGameOptions();
    EXPECT_EQ(g_Game.prevOptionsVersion, 5u) << "not read whole";
    EXPECT_EQ(readFile(options() + ".bad"), text);

    // A file far larger than any options file is not read at all.
    writeFile(options(), "");
    ASSERT_EQ(truncate(options().c_str(), 64 << 20), 0);
    EXPECT_LT(peakMemoryGrowthMB([] { g_Game.fileIO.loadGameOptions(); }), 20);
    g_Game.fileIO.loadGameOptions();
    EXPECT_TRUE(fs::exists(options() + ".bad.1"));
}

TEST_F(OptionsTest, APipeOrAFolderIsNoOptionsFile)
{
    ASSERT_EQ(mkfifo(options().c_str(), 0600), 0);
    // Nobody writes into the pipe: a reader that opened it would wait for ever.
    EXPECT_EQ(runInChild([] {
                  g_Game.fileIO.loadGameOptions();
                  return 0;
              }),
              0);
    fs::remove(options());
    fs::create_directory(options());
    g_Game.prevOptionsVersion = 23;
    g_Game.fileIO.loadGameOptions();
    EXPECT_EQ(g_Game.prevOptionsVersion, 23u);
    EXPECT_TRUE(fs::is_directory(options())) << "left where it is";
}

TEST_F(OptionsTest, AFailedWriteLeavesTheOldFileWhole)
{
    g_Game.currentLevel = 4;
    g_Game.fileIO.saveGameOptions();
    const std::string before = readFile(options());
    // A support folder that cannot be written to: the old file stays.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    g_Game.currentLevel = 9;
    g_Game.fileIO.saveGameOptions();
    chmod(dir.c_str(), 0700);
    if (geteuid() != 0) // root writes anyway
    {
        EXPECT_EQ(readFile(options()), before);
    }
    EXPECT_EQ(fs::directory_iterator(dir) == fs::directory_iterator(), false);
    for (fs::directory_iterator it(dir), end; it != end; ++it)
        EXPECT_EQ(it->path().filename().string().find(".new"), std::string::npos);
}

TEST_F(OptionsTest, SettersRewriteTheFileAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"sound", [] { g_Game.setSoundState(!g_Game.soundEnabled()); }},
        {"page", [] { g_Game.setCurPage(1); }},
        {"level", [] { g_Game.setCurrentLevel(g_Game.getCurrentLevel() == 2 ? 3 : 2); }},
        {"language", [] { g_Game.setLocalization(g_Game.getLocalization() == "fr" ? "en" : "fr"); }},
        {"completed", [] { g_Game.completeLevel("level5"); }},
    };
    for (const auto& c : cases)
    {
        fs::remove(options());
        c.change();
        EXPECT_TRUE(fs::exists(options())) << c.what;
    }
}

TEST_F(OptionsTest, AnOlderVersionSetsTheFoldersAsideOnce)
{
    const std::string support = dir + "/home/mirvok/";
    fs::create_directories(support + "levels/user");
    fs::create_directories(support + "save/user");
    writeFile(support + "levels/user/level1", "my own level");
    writeFile(support + "save/level2", "my saved game");
    fs::create_directories(support + "levels/user_22"); // an earlier backup of the same version
    writeFile(support + "levels/user_22/level1", "earlier backup");

    C_FileIO::appSuppPath = support;
    const std::string v22 = olderOptions(22);
    writeFile(support + "options", v22);
    const std::string resources = startUp();

    EXPECT_EQ(C_FileIO::appSuppPath, support);
    EXPECT_EQ(g_Game.prevOptionsVersion, 22u);
    EXPECT_EQ(readFile(support + "levels/user_22/level1"), "earlier backup");
    EXPECT_EQ(readFile(support + "levels/user_22-2/level1"), "my own level");
    EXPECT_EQ(readFile(support + "save_22/level2"), "my saved game");
    EXPECT_TRUE(fs::is_directory(support + "save/user"));
    EXPECT_FALSE(fs::exists(support + "save/level2"));
    EXPECT_TRUE(fs::is_directory(support + "levels/user"));
    if (fs::is_directory(resources + "/levels/user"))
    {
        EXPECT_NE(readFile(support + "levels/user/level1"), "my own level");
    }

    // The next file written is of the current version, so it happens only once.
    g_Game.fileIO.saveGameOptions();
    g_Game.fileIO.loadGameOptions();
    EXPECT_EQ(g_Game.prevOptionsVersion, 23u);
}

TEST_F(OptionsTest, TheStartReadsTheOptionsWithTheBuiltInSetInUse)
{
    // A first start: no options file, a fresh support folder. The file service
    // was left on the user set; the start puts it on the built-in set, whatever
    // the options then say about the controller's set.
    g_Game.fileIO.useUserLevels();
    ASSERT_TRUE(g_Game.fileIO.userSet());
    startUp();
    EXPECT_FALSE(g_Game.fileIO.userSet());
    EXPECT_EQ(g_Game.fileIO.levelsDir, "levels/");
    EXPECT_EQ(g_Game.fileIO.saveDir, "save/");
    EXPECT_EQ(g_Game.prevOptionsVersion, 23u) << "a first start is never old";
    EXPECT_FALSE(fs::exists(dir + "/home/mirvok/levels/user_23"));
}

TEST_F(OptionsTest, AStartRemovesWhatAKilledRunLeftBehindAndNothingElse)
{
    const std::string support = dir + "/home/mirvok/";
    fs::create_directories(support + "save/user");
    fs::create_directories(support + "levels/user");
    C_FileIO::appSuppPath = support;
    g_Game.fileIO.saveGameOptions(); // of this version: nothing is set aside
    // A run killed while it wrote: its temporary files, and the player's own files beside them.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(static_cast<long>(child));
    const std::vector<std::string> leftovers = {"options.new-" + dead + "-1", "solution.new-" + dead + "-4",
                                                "save/level3.new-" + dead + "-2",
                                                "save/user/level1.new-" + dead + "-3"};
    for (const std::string& rel : leftovers)
        writeFile(support + rel, "half a file");
    writeFile(support + "save/level3", "my saved game");
    writeFile(support + "save/level3.bad", "kept aside earlier");

    startUp();

    ASSERT_EQ(C_FileIO::appSuppPath, support);
    for (const std::string& rel : leftovers)
        EXPECT_FALSE(fs::exists(support + rel)) << rel;
    EXPECT_EQ(readFile(support + "save/level3"), "my saved game");
    EXPECT_EQ(readFile(support + "save/level3.bad"), "kept aside earlier");
    EXPECT_TRUE(fs::exists(support + "options"));
}
