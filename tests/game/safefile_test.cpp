// The player's files on disk: a write that fails at any step keeps the old file
// and says so, writes of one file at once never meet, only plain files of a
// sane size are read, a damaged file kept aside never replaces an earlier one,
// and the leftovers of a killed run go at the next start, nothing else.
#include "game/safefile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "support/child.h"
#include "support/files.h"
#include "tests/game/gametest.h"

namespace fs = boost::filesystem;

namespace
{
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir), end; it != end; ++it)
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool writeText(const std::string& path, const std::string& text, std::string* error = nullptr)
{
    return writeFileAtomically(
        path, [&](std::ostream& out) { return static_cast<bool>(out << text); }, error);
}

// The id of a process that has ended (and been waited for).
long endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<long>(child);
}

struct SafeFileTest : ::testing::Test
{
    TempDir tmp{false};
    void TearDown() override { failWriteStepForTests(C_WriteStep::None); }
};
} // namespace

TEST_F(SafeFileTest, AWriteThatFailsAtAnyStepKeepsTheOldFileAndSaysSo)
{
    const std::string path = tmp.path + "options";
    ASSERT_TRUE(writeText(path, "old"));
    for (C_WriteStep step : {C_WriteStep::Create, C_WriteStep::Write, C_WriteStep::Flush, C_WriteStep::Rename})
    {
        failWriteStepForTests(step);
        std::string error;
        EXPECT_FALSE(writeText(path, "new", &error)) << static_cast<int>(step);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(namesIn(tmp.path), std::vector<std::string>{"options"}) << "no temporary file is left";
    }
    // A writer that gives up writes nothing either.
    failWriteStepForTests(C_WriteStep::None);
    EXPECT_FALSE(writeFileAtomically(path, [](std::ostream& out) {
        out << "half";
        return false;
    }));
    EXPECT_EQ(readFile(path), "old");

    // The folder that cannot be flushed after the rename: the new content is
    // there, but the write is not called a success.
    failWriteStepForTests(C_WriteStep::FlushFolder);
    EXPECT_FALSE(writeText(path, "newer"));
    EXPECT_EQ(readFile(path), "newer");

    failWriteStepForTests(C_WriteStep::None);
    EXPECT_TRUE(writeText(path, "newest"));
    EXPECT_EQ(readFile(path), "newest");
    EXPECT_EQ(namesIn(tmp.path), std::vector<std::string>{"options"});
    // A folder that is not there.
    EXPECT_FALSE(writeText(tmp.path + "no/such/folder/options", "x"));
}

TEST_F(SafeFileTest, WritersOfOneFileAtOnceNeverShareATemporaryFile)
{
    // Threads of one game (uploads that fail at once) and, by the process id
    // in the name, other games: every write lands whole.
    const std::string path = tmp.path + "solution";
    std::vector<std::thread> writers;
    std::atomic<int> failed(0);
    for (int t = 0; t < 6; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                if (!writeText(path, std::string(1000 + t, static_cast<char>('a' + t))))
                    ++failed;
        });
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(failed.load(), 0);
    const std::string text = readFile(path);
    ASSERT_GE(text.size(), 1000u);
    EXPECT_EQ(text, std::string(text.size(), text[0]));
    EXPECT_EQ(namesIn(tmp.path), std::vector<std::string>{"solution"});
}

TEST_F(SafeFileTest, OnlyPlainFilesOfASaneSizeAreRead)
{
    const std::string fifo = tmp.path + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = tmp.path + "big";
    tmp.write("big", "");
    ASSERT_EQ(truncate(big.c_str(), 1001), 0);
    tmp.write("fits", std::string(1000, 'x'));
    tmp.mkdir("folder");
    const struct
    {
        std::string path;
        C_ReadResult expected;
    } cases[] = {
        {fifo, C_ReadResult::NotRegular}, // nobody writes to it: opening it for reading would wait for ever
        {tmp.path + "folder", C_ReadResult::NotRegular},
        {"/dev/zero", C_ReadResult::NotRegular}, // would never end
        {tmp.path + "missing", C_ReadResult::Missing},
        {big, C_ReadResult::TooLarge},
        {tmp.path + "fits", C_ReadResult::Ok},
    };
    for (const auto& c : cases)
    {
        // In a child with a watchdog: a reader that blocks fails the test instead of hanging it.
        const int result = runInChild([&] {
            std::string bytes;
            const C_ReadResult r = readFileBounded(c.path, 1000, bytes);
            return static_cast<int>(r) * 10 + (r == C_ReadResult::Ok ? bytes.size() == 1000 : bytes.empty());
        });
        EXPECT_EQ(result, static_cast<int>(c.expected) * 10 + 1) << c.path;
    }
    std::string bytes, error;
    EXPECT_EQ(readFileBounded(big, 1000, bytes, &error), C_ReadResult::TooLarge);
    EXPECT_NE(error.find("larger than 1000 bytes"), std::string::npos) << error;
}

TEST_F(SafeFileTest, ADamagedFileKeptAsideNeverReplacesAnEarlierOne)
{
    const std::string path = tmp.path + "solution";
    tmp.write("solution", "first");
    EXPECT_EQ(keepAside(path), path + ".bad");
    tmp.write("solution", "second");
    tmp.write("solution.bad.1", "the player's own");
    EXPECT_EQ(keepAside(path), path + ".bad.2");
    EXPECT_EQ(readFile(path + ".bad"), "first");
    EXPECT_EQ(readFile(path + ".bad.1"), "the player's own");
    EXPECT_EQ(readFile(path + ".bad.2"), "second");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(keepAside(path), "") << "nothing to keep";
}

TEST_F(SafeFileTest, LeftoversOfAKilledRunGoAndNothingElse)
{
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(static_cast<long>(getppid()));
    const std::string ours = std::to_string(static_cast<long>(getpid()));
    const std::vector<std::string> gone = {"options.new-" + dead + "-1", "level12.new-" + dead + "-3",
                                           "solution.new-" + alive + "-2" /* made old below */};
    const std::vector<std::string> kept = {
        "solution.new-" + alive + "-1", // its game may still be writing it
        "options.new-" + ours + "-9",   // this game's own
        "notes.new-" + dead + "-1",     // not a file the game keeps there
        "level3",                       // the player's saved game
        "level3.bad",
        "options.new-" + dead,          // not a name the game makes
        "levelx.new-" + dead + "-1",
    };
    for (const std::string& name : gone)
        tmp.write(name, "half");
    for (const std::string& name : kept)
        tmp.write(name, "keep");
    tmp.mkdir("options.new-" + dead + "-2"); // a folder is never removed
    const std::string old = tmp.path + gone[2];
    utimbuf times{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ASSERT_EQ(utime(old.c_str(), &times), 0);

    EXPECT_EQ(removeStaleTempFiles(tmp.path), 3);
    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(tmp.path + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(tmp.path + name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(tmp.path + "options.new-" + dead + "-2"));
    EXPECT_EQ(removeStaleTempFiles(tmp.path + "missing/"), 0);
}
