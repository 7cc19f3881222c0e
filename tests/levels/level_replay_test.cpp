// Every level the game ships is proven solvable: its solution file in
// data/level_tests is replayed move by move with the game's own rules, and the
// replay must end with the level complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "game/fileio.h"
#include "game/game.h"

namespace fs = boost::filesystem;

namespace
{
const std::string DATA = std::string(MIRVOK_SOURCE_DIR) + "/data/";

std::vector<std::string> solutionFiles()
{
    std::vector<std::string> names;
    boost::system::error_code ec;
    for (fs::directory_iterator it(DATA + "level_tests", ec), end; !ec && it != end; it.increment(ec))
        if (fs::is_regular_file(it->path()))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LevelReplay : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(DATA.c_str()), 0); // level names are looked up in the resource folder
        char tmpl[] = "/tmp/mirvok-replay-XXXXXX";
        support = mkdtemp(tmpl);
        savedSupport = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = support + "/";
        // The user levels are found in the support folder, as after a first start.
        boost::system::error_code ec;
        fs::create_directories(support + "/levels/user", ec);
        for (fs::directory_iterator it(DATA + "levels/user", ec), end; !ec && it != end; it.increment(ec))
            fs::copy_file(it->path(), fs::path(support) / "levels" / "user" / it->path().filename(), ec);
    }
    void TearDown() override
    {
        g_Game.setSecretLevel(false);
        g_Game.fileIO.useDefaultLevels();
        g_Game.setState(STATE_PLAYING);
        g_Game.board.clear();
        C_FileIO::appSuppPath = savedSupport;
        ASSERT_EQ(chdir(cwd), 0);
        boost::system::error_code ec;
        fs::remove_all(support, ec);
    }
    char cwd[4096];
    std::string support, savedSupport;
};

std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string n = info.param;
    std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return n;
}
} // namespace

TEST_P(LevelReplay, EndsWithTheLevelComplete)
{
    g_Game.fileIO.useDefaultLevels();
    g_Game.setState(STATE_PLAYING);
    g_Game.fileIO.loadSolution("level_tests/" + GetParam());
    EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(solutionFiles()), testName);
