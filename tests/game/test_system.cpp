/*
 * Checks folder lookup, directory listings, copying, language detection and the message-box record
 * against temporary folders and environment values set up for each case. A test builds its scene
 * first, then compares the results of static calls with literal expected values. Relative paths
 * such as "sounds" have to resolve inside the TempDir, so the working folder is shared state that
 * a test must put back after changing it. The environment and the list of recorded boxes are
 * process-wide too, which is why they are set or cleared before anything is checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/coord.h"
#include "game/game.h"
#include "game/system.h"
#include "gametest.h"

TEST(SupportFolder, FollowsXdgDataHomeWhenAbsoluteElseHome)
{
    // HOME is fixed for the whole test, so both fallback cases below have a known result.
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        EXPECT_EQ(C_System::supportDir(), "/tmp/xdg-data/mirvok/");
    }
    {
        // Same folder with a trailing slash: the result must still hold a single slash before
        // "mirvok".
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data/");
        EXPECT_EQ(C_System::supportDir(), "/tmp/xdg-data/mirvok/");
    }
    {
        // A relative value is not a valid base folder.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
        EXPECT_EQ(C_System::supportDir(), "/home/tester/.local/share/mirvok/");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(C_System::supportDir(), "/home/tester/.local/share/mirvok/");
    }
}

TEST(ResourceFolder, FoundBesideTheExecutableInstalledOrInTheWorkingFolder)
{
    TempDir tmp;
    tmp.mkdir("build/data/levels");
    tmp.mkdir("build/data/images");
    tmp.mkdir("prefix/share/mirvok/levels");
    tmp.mkdir("prefix/share/mirvok/images");
    tmp.mkdir("prefix/bin");
    tmp.mkdir("half/data/levels"); // no images: not a resource folder
    tmp.mkdir("work/data/levels");
    tmp.mkdir("work/data/images");

    EXPECT_EQ(C_System::findResourceDir(tmp.path + "build/"), tmp.path + "build/data/");
    // prefix/bin/ has no data/ of its own, so the match comes from its sibling, ../share/mirvok/.
    EXPECT_EQ(C_System::findResourceDir(tmp.path + "prefix/bin/"), tmp.path + "prefix/share/mirvok/");
    // Nothing beside the executable: the working folder's data/ is the last resort.
    ASSERT_EQ(chdir((tmp.path + "work").c_str()), 0);
    // half/data/ has levels but no images, so it is passed over even though it sits beside the
    // executable.
    EXPECT_EQ(C_System::findResourceDir(tmp.path + "half/"), tmp.path + "work/data/");
    // Leaves work/ again: the TempDir's top folder has no data/, so the working folder can no
    // longer supply a match.
    ASSERT_EQ(chdir(tmp.path.c_str()), 0);
    // The empty result can only be expected where no levels are installed under the compiled-in
    // share folder.
    if (!boost::filesystem::is_directory(std::string(MIRVOK_SHARE_DIR) + "/levels"))
    {
        EXPECT_EQ(C_System::findResourceDir(tmp.path + "half/"), "");
    }
}

TEST(Listings, PlainListingIsSortedFilesOnlyWithoutDsStore)
{
    TempDir tmp;
    // Written in reverse alphabetical order, so the expected order has to come from sorting.
    tmp.write("sounds/zap.wav", "z");
    tmp.write("sounds/bump.wav", "b");
    tmp.write("sounds/.DS_Store", "x");
    tmp.write("sounds/extra/inner.wav", "i");
    EXPECT_EQ(C_System::getFilesInDirectory("sounds"),
              (std::vector<std::string>{"sounds/bump.wav", "sounds/zap.wav"}));
    // A trailing slash on the argument must not be doubled in the returned paths.
    EXPECT_EQ(C_System::getFilesInDirectory("sounds/"),
              (std::vector<std::string>{"sounds/bump.wav", "sounds/zap.wav"}));
    // A file or a missing folder lists nothing.
    EXPECT_TRUE(C_System::getFilesInDirectory("sounds/zap.wav").empty());
    EXPECT_TRUE(C_System::getFilesInDirectory("nowhere").empty());
}

TEST(Listings, RecursiveListingSeparatesFoldersFromFiles)
{
    TempDir tmp;
    tmp.write("images/images32/tiles/sea.png", "s");
    tmp.write("images/images32_winter/tiles/sea.png", "w");
    tmp.write("images/a.png", "a");
    tmp.mkdir("images/empty");

    // True selects folders, including one with nothing in it; false selects files. The paths sort
    // as plain strings: '/' comes before '_', so images32/tiles precedes images32_winter.
    EXPECT_EQ(C_System::getFilesInDirectoryRecursive("images", true),
              (std::vector<std::string>{"images/empty", "images/images32", "images/images32/tiles",
                                        "images/images32_winter", "images/images32_winter/tiles"}));
    EXPECT_EQ(C_System::getFilesInDirectoryRecursive("images", false),
              (std::vector<std::string>{"images/a.png", "images/images32/tiles/sea.png",
                                        "images/images32_winter/tiles/sea.png"}));
    std::string error;
    // Unlike the plain listing, the recursive one also reports why it is empty when given a place
    // for the message.
    EXPECT_TRUE(C_System::getFilesInDirectoryRecursive("images/a.png", true, &error).empty());
    EXPECT_FALSE(error.empty());
    // Emptied so that the message from the first call cannot satisfy the second check.
    error.clear();
    EXPECT_TRUE(C_System::getFilesInDirectoryRecursive("missing", false, &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(CopyDirectory, CopiesLikeCpRAndNeverOverwrites)
{
    TempDir tmp;
    tmp.write("levels/user/level1", "one");
    tmp.write("levels/user/sub/level2", "two");

    // Destination missing: it becomes the copy.
    EXPECT_TRUE(C_System::copyDirectory("levels/user", tmp.path + "support/levels/user/"));
    EXPECT_EQ(tmp.read("support/levels/user/level1"), "one");
    EXPECT_EQ(tmp.read("support/levels/user/sub/level2"), "two");

    // Destination exists: the copy goes inside it under the source's name.
    tmp.mkdir("into");
    // The trailing slash on the source does not change its name: the copy still lands in
    // into/user.
    EXPECT_TRUE(C_System::copyDirectory("levels/user/", tmp.path + "into"));
    EXPECT_EQ(tmp.read("into/user/level1"), "one");

    // A file the user already has is kept.
    tmp.write("kept/user/level1", "mine");
    // A file that is kept does not count as a failure, and the rest of the tree is still merged
    // in, as sub/level2 shows.
    EXPECT_TRUE(C_System::copyDirectory("levels/user", tmp.path + "kept"));
    EXPECT_EQ(tmp.read("kept/user/level1"), "mine");
    EXPECT_EQ(tmp.read("kept/user/sub/level2"), "two");

    // Copying a folder into itself ends (and copies nothing into itself).
    EXPECT_TRUE(C_System::copyDirectory("levels", tmp.path + "levels/user/deeper"));
    EXPECT_FALSE(boost::filesystem::exists(tmp.path + "levels/user/deeper/levels"));
    // A missing source is no error.
    EXPECT_TRUE(C_System::copyDirectory("nothing", tmp.path + "none"));
    // The destination must not be created when there is nothing to copy.
    EXPECT_FALSE(boost::filesystem::exists(tmp.path + "none"));
}

TEST(Language, FrenchSystemIsRecognised)
{
    // These three rank above LANG, so they are taken out of play to let LANG alone decide.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    {
        ScopedEnv lang("LANG", "fr_FR.UTF-8");
        EXPECT_NE(C_System::getSystemLanguage().find("fr"), std::string::npos);
        // The game reduces the system language to "fr" or "en"; German and "C" below both end up
        // as "en".
        EXPECT_EQ(C_Game::systemLocalization(), "fr");
    }
    for (const char* other : {"en_GB.UTF-8", "de_DE.UTF-8", "C"})
    {
        ScopedEnv lang("LANG", other);
        EXPECT_EQ(C_System::getSystemLanguage().find("fr"), std::string::npos);
        EXPECT_EQ(C_Game::systemLocalization(), "en");
    }
}

TEST(Language, FirstOfTheUsersLanguagesAsTheEnvironmentRanksThem)
{
    // One environment per row, with null for a variable that is not set; the last row has none set
    // and expects an empty string.
    struct Case
    {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8@euro", "fr_CA"}, // character set and variant dropped
        {"fr:en_GB", nullptr, nullptr, "en_US.UTF-8", "fr"},      // the list in LANGUAGE comes first
        {"", nullptr, "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR"},     // an empty list counts as none
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "fr_FR", "de_DE"}, // LC_ALL over LC_MESSAGES over LANG
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        // All four variables are set anew for each row, so no value from the machine or an earlier
        // row takes part.
        ScopedEnv language("LANGUAGE", c.language);
        ScopedEnv all("LC_ALL", c.all);
        ScopedEnv messages("LC_MESSAGES", c.messages);
        ScopedEnv lang("LANG", c.lang);
        // The label shows only LANG, which the second and third rows share; their expected values,
        // "fr" and "fr_FR", tell them apart.
        EXPECT_EQ(C_System::getSystemLanguage(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
}

TEST(MessageBox, SilencedBoxesAreRecordedNotShown)
{
    // The record outlives a single test, so it is emptied first to make the count of one
    // meaningful. Silencing is not switched on here and must already be in force.
    C_System::clearShownMessageBoxes();
    C_System::showMessageBox("Level design error", "Level does not contain player.\nlevels/level9");
    // Fatal on purpose: indexing an empty list on the next line would be undefined.
    ASSERT_EQ(C_System::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(C_System::shownMessageBoxes()[0].first, "Level design error");
    C_System::clearShownMessageBoxes();
}
