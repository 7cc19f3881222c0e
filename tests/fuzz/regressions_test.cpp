// Files that once crashed, hung or exhausted a reader of the game (found by the
// fuzzers, kept under tests/fuzz/regressions/<reader>/), and the fuzzers'
// starting files, replayed through the same entries the fuzzers call. Each file
// runs in a child process of its own: the entries change the controller and the
// working folder, and a case that breaks again must fail its test, not end the
// whole test run. A child that has not finished after a minute is a hang, one
// that used more than half a gigabyte asked for memory the file made up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "fuzz/fuzz_entries.h"

namespace fs = boost::filesystem;

namespace
{
const std::string FUZZ_DIR = std::string(MIRVOK_SOURCE_DIR) + "/tests/fuzz/";
// What a child may map, and the most memory it may have used when it ends:
// reading any file takes a few megabytes, so a case that once asked for
// gigabytes fails here even where the allocation would have succeeded.
const rlim_t kChildMemory = rlim_t(4) << 30;
const long kChildPeakKb = 512L * 1024;

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> files;
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (fs::is_regular_file(it->path()) && it->path().filename().string()[0] != '.')
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Scratch
{
public:
    Scratch()
    {
        char tmpl[] = "/tmp/mirvok-fuzzcase-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made != nullptr ? made : "";
    }
    ~Scratch()
    {
        boost::system::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    std::string path;
};

// Runs body in a child process whose temporary files go to a folder of its own.
// "" when the child ended normally, else what went wrong.
template <class Body> std::string inChild(const Body& body)
{
    Scratch tmp;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return "could not start a child process";
    if (child == 0)
    {
        // A case that asks for memory without end must fail, not starve the machine.
        const rlimit memory = {kChildMemory, kChildMemory};
        setrlimit(RLIMIT_AS, &memory);
        setenv("TMPDIR", tmp.path.c_str(), 1);
        body();
        std::fflush(nullptr);
        rusage used;
        if (getrusage(RUSAGE_SELF, &used) == 0 && used.ru_maxrss > kChildPeakKb)
            _exit(3);
        _exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;)
    {
        const pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child)
            break;
        if (r < 0 || std::chrono::steady_clock::now() > deadline)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "did not finish within a minute";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) == 3)
        return "used more than " + std::to_string(kChildPeakKb / 1024) + " MB";
    if (WEXITSTATUS(status) != 0)
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "";
}

void runFile(const fuzz::Reader& reader, const std::string& path)
{
    const std::string bytes = readBytes(path);
    reader.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class FuzzCases : public ::testing::TestWithParam<std::string>
{
protected:
    const fuzz::Reader& reader() const { return *fuzz::findReader(GetParam()); }
};
} // namespace

TEST_P(FuzzCases, EveryKeptCaseIsReadSafely)
{
    for (const std::string& file : filesIn(FUZZ_DIR + "regressions/" + GetParam()))
        EXPECT_EQ(inChild([&] { runFile(reader(), file); }), "") << file;
}

// The files the fuzzers start from are good files: none may trip a check of
// the entries (for instance options that read back differently).
TEST_P(FuzzCases, StartingFilesAreReadSafely)
{
    Scratch seeds;
    const fuzz::Reader& r = reader();
    const std::string name = GetParam();
    const std::string outcome = inChild([&] {
        fuzz::writeSeeds(name, seeds.path);
        std::vector<std::string> files = filesIn(seeds.path);
        if (name == "level")
            files = filesIn(std::string(MIRVOK_SOURCE_DIR) + "/data/levels");
        for (const std::string& file : files)
            runFile(r, file);
        // Every reader was given something to start from (replays start from
        // the shipped solutions, which the level tests replay already).
        if (files.empty() && name != "replay")
            std::abort();
    });
    EXPECT_EQ(outcome, "");
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCases, ::testing::Values("level", "save", "options", "solution", "replay"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
