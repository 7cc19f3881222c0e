// Play records: name marks, upload body, scrambling and the "solution" file cycle.
#include "game/record.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace
{
const std::string kNarrowRow(32, '#');
const std::string kWideRow(64, '#');

std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir
{
    TempDir() : path(fs::temp_directory_path() / fs::unique_path("mirvok-rec-%%%%%%")) { fs::create_directories(path); }
    ~TempDir() { boost::system::error_code ec; fs::remove_all(path, ec); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

C_LevelRecord sample(const std::string& moves, std::uint32_t level = 3)
{
    return C_LevelRecord(level, false, "Cellar", "", kNarrowRow + "\n" + kNarrowRow + "\n", moves, true, 12.5);
}
} // namespace

TEST(LevelRecord, NameMarksFollowWidthAndAuthor)
{
    struct Case { std::string data; std::string author; std::string expected; };
    const Case cases[] = {
        {kNarrowRow + "\n" + kNarrowRow, "", "Cellar"},
        {kNarrowRow + "\n", "Ann", "*Cellar"},
        {kWideRow + "\n" + kWideRow, "", "*Cellar"},
        {kWideRow + "\n", "Ann", "**Cellar"},
        {std::string(36, '#'), "", "*Cellar"},      // no line feed: the whole length counts
        {std::string(35, '#'), "", "Cellar"},
        {"", "", "Cellar"},                        // the secret level keeps no layout
    };
    for (const Case& c : cases)
    {
        C_LevelRecord r(1, true, "Cellar", c.author, c.data, "UD", false, 1);
        EXPECT_EQ(r.name, c.expected) << c.data.size() << " " << c.author;
    }
}

TEST(LevelRecord, DefaultAndQueries)
{
    C_LevelRecord empty;
    EXPECT_EQ(empty.getLevel(), 0u);
    EXPECT_EQ(empty.name, "error");
    EXPECT_TRUE(empty.isEmpty());
    C_LevelRecord r(7, true, "X", "", "", " ", true, 2);
    EXPECT_EQ(r.getLevel(), 7u);
    EXPECT_TRUE(r.isUserLevel());
    EXPECT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.isEmpty()); // a single waiting turn is a move
}

TEST(LevelRecord, PostBodyWritesSecondsLikeAStream)
{
    struct Case { long double seconds; const char* tail; };
    const Case cases[] = {{12.5L, "\n12.5"}, {75, "\n75"}, {123.4567L, "\n123.457"}, {1234567, "\n1.23457e+06"}, {0, "\n0"}};
    for (const Case& c : cases)
    {
        C_LevelRecord r(1, false, "Cellar", "Ann", "ab\ncd", "UUL R", false, c.seconds);
        EXPECT_EQ(r.getPostData(), std::string("*Cellar\nAnn\nab\ncd\nUUL R") + c.tail);
    }
}

TEST(LevelRecord, ScramblingTurnsLettersOnlyAndComesBack)
{
    const std::string moves = "UDLR  UUUDDDRRRLLL \nzaZA09-";
    C_LevelRecord r = sample(moves);
    r.encrypt();
    EXPECT_NE(r.solution, moves);
    ASSERT_EQ(r.solution.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        const char c = moves[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter)
        {
            EXPECT_NE(r.solution[i], c) << i;
            EXPECT_EQ(std::islower(static_cast<unsigned char>(r.solution[i])) != 0,
                      std::islower(static_cast<unsigned char>(c)) != 0) << i;
        }
        else
            EXPECT_EQ(r.solution[i], c) << i;
    }
    r.decrypt();
    EXPECT_EQ(r.solution, moves);
}

TEST(SaveQueue, PushesBeyondTheReserveAndPopsInOrder)
{
    C_SaveQueue queue(2);
    for (std::uint32_t i = 1; i <= 150; ++i)
        queue.push(sample("U", i));
    std::vector<C_LevelRecord> all = queue.popAll();
    ASSERT_EQ(all.size(), 150u);
    for (std::uint32_t i = 0; i < 150; ++i)
        EXPECT_EQ(all[i].getLevel(), i + 1);
    EXPECT_TRUE(queue.popAll().empty());
}

TEST(SolutionFile, WriteReadBlankCycleKeepsEveryRecord)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    std::vector<C_LevelRecord> records = {sample("UUDL R", 1), sample("RRRR", 2), sample("D", 3)};
    records[1].author = "Ann";
    records[2].seconds = 1e6L + 0.25L;
    ASSERT_TRUE(saveUsageFile(path, records));

    // Stored scrambled: the plain move strings do not appear in the file.
    const std::string stored = readFile(path);
    EXPECT_EQ(stored.find("UUDL R"), std::string::npos);
    EXPECT_EQ(stored.find("RRRR"), std::string::npos);
    EXPECT_FALSE(fs::exists(path + ".new"));

    std::vector<C_LevelRecord> back = loadAndDeleteUsageFile(path);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back[i].getLevel(), records[i].getLevel());
        EXPECT_EQ(back[i].name, records[i].name);
        EXPECT_EQ(back[i].author, records[i].author);
        EXPECT_EQ(back[i].levelData, records[i].levelData);
        EXPECT_EQ(back[i].solution, records[i].solution);
        EXPECT_EQ(back[i].completed, records[i].completed);
        EXPECT_EQ(back[i].seconds, records[i].seconds);
    }
    // The file is now an empty list, still readable.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    EXPECT_TRUE(fs::exists(path));
}

TEST(SolutionFile, MissingFileGivesNothing)
{
    TempDir dir;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadAndDeleteUsageFile(dir.file("solution")).empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("File not found.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("solution")));
}

TEST(SolutionFile, DamagedFileHandsOnWholeRecordsAndIsKeptAside)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {sample("UUDD", 1), sample("LLRR", 2)}));
    const std::string whole = readFile(path);
    // Cut the file just before the second record's moves.
    const std::string::size_type secondMoves = whole.rfind(" 4 ");
    ASSERT_NE(secondMoves, std::string::npos);
    const std::string cut = whole.substr(0, secondMoves);
    {
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << cut;
    }
    testing::internal::CaptureStderr();
    std::vector<C_LevelRecord> back = loadAndDeleteUsageFile(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error when de-serializing solution: "), std::string::npos);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].solution, "UUDD"); // unscrambled, like every record handed on
    // Nothing the damaged file held is destroyed by the next write.
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(fs::exists(path + ".bad"));
    EXPECT_EQ(readFile(path + ".bad"), cut);

    // A second damaged file does not replace the first one kept aside.
    {
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << "garbage";
    }
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    EXPECT_EQ(readFile(path + ".bad"), cut);
    EXPECT_EQ(readFile(path + ".bad1"), "garbage");
}

TEST(SolutionFile, HostileCountDoesNotAllocateUpFront)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {}));
    std::string text = readFile(path);
    // The empty list ends in its count and the item version: claim a huge count.
    const std::string::size_type at = text.rfind(" 0 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 3, " 4000000000000 ");
    {
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << text;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    testing::internal::GetCapturedStderr();
}

TEST(SolutionFile, UnwritableFolderReportsFailure)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveUsageFile("/nonexistent-folder-mirvok/solution", {sample("U")}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File not found.\n"), std::string::npos);
}
