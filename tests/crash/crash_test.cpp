// The real game, killed with SIGKILL at random moments while it plays, saves,
// records attempts and writes its options: whatever the moment, every file of
// the support folder must read back whole through the game's own readers, no
// stored play record may be lost, and the next start must be clean (no
// temporary file left behind, nothing reported damaged).
//
// The game runs with SDL's offscreen video driver (or under an X server of its
// own when that gives no OpenGL) and with crash_shim preloaded, which plays a
// scripted session and slows the game's file writes; see crash_shim.cpp.
//
// MIRVOK_CRASH_RUNS (default 24) and MIRVOK_CRASH_SEED choose the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"
#include "game/system.h"

namespace fs = boost::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;

// A session: the menu fades in, "p" resumes the saved game, a few steps, "q"
// saves, "r" restarts (an attempt is recorded), more steps, Escape saves and
// returns to the menu, "q" quits (the records and the options are written).
const char* const SESSION = "wait:1800 p wait:2200 Right Right Up q Down Left r wait:1500 Right Up Up q Escape "
                            "wait:1800 q";
// A start that only quits again.
const char* const QUICK = "wait:1500 q";

std::string readText(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game's log lines while f runs.
template <class F> std::string logged(const F& f)
{
    std::ostringstream log;
    std::streambuf* clog = std::clog.rdbuf(log.rdbuf());
    std::streambuf* out = std::cout.rdbuf(log.rdbuf());
    f();
    std::clog.rdbuf(clog);
    std::cout.rdbuf(out);
    return log.str();
}

struct Display
{
    pid_t server = -1;
    std::string name; // ":N", empty for the offscreen driver
    ~Display()
    {
        if (server > 0)
        {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
};

// One support folder and the game runs made on it.
class Lane
{
public:
    Lane(const std::string& root, const Display& display) : display(display)
    {
        home = root;
        support = root + "/mirvok/";
        fs::create_directories(support + "save");
    }

    // Starts the game with a script; kills it after killAfterMs (or at its n-th
    // slowed write, killAtWrite), else waits for it to end. False when it had
    // to be stopped after a minute.
    bool run(const std::string& script, long killAfterMs, long killAtWrite, long* watchedWrites = nullptr)
    {
        const std::string log = home + "/game.log", count = home + "/writes";
        std::remove(count.c_str());
        const pid_t pid = fork();
        if (pid == 0)
        {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", display.name.empty() ? "offscreen" : "x11", 1);
            if (!display.name.empty())
                setenv("DISPLAY", display.name.c_str(), 1);
            setenv("LD_PRELOAD", MIRVOK_CRASH_SHIM, 1);
            setenv("MIRVOK_SHIM_SCRIPT", script.c_str(), 1);
            setenv("MIRVOK_SHIM_DIR", support.c_str(), 1);
            setenv("MIRVOK_SHIM_KILL_AT", std::to_string(killAtWrite).c_str(), 1);
            setenv("MIRVOK_SHIM_COUNT_FILE", count.c_str(), 1);
            execl(MIRVOK_GAME, MIRVOK_GAME, static_cast<char*>(nullptr));
            _exit(127);
        }
        const Clock::time_point start = Clock::now();
        bool finished = false;
        int status = 0;
        for (;;)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                finished = true;
                break;
            }
            const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if ((killAfterMs > 0 && ms >= killAfterMs) || ms > 60000)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!finished)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        lastMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (watchedWrites != nullptr)
            *watchedWrites = std::atol(readText(count).c_str());
        return finished || killAfterMs > 0 || killAtWrite > 0;
    }

    std::string gameLog() const { return readText(home + "/game.log"); }

    std::string support, home;
    long lastMs = 0;

private:
    const Display& display;
};

// The checks after a run, each giving what it found wrong. The game's readers
// run in this process, on copies where reading changes the file.
class Check
{
public:
    explicit Check(const std::string& support) : support(support) {}

    // Options, saved game and records read back whole; no record lost.
    std::vector<std::string> filesWhole(std::size_t& records)
    {
        std::vector<std::string> problems;
        const std::string saved = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = support;
        g_Game.completedLevels.clear();
        const std::string optionsLog = logged([] { g_Game.fileIO.loadGameOptions(); });
        C_FileIO::appSuppPath = saved;
        if (optionsLog.find("Error") != std::string::npos)
            problems.push_back("the options do not read back: " + optionsLog);
        else if (!g_Game.isLevelComplete("welcomescreen"))
            problems.push_back("the options lost what they held");

        std::ifstream in((support + "save/level1").c_str(), std::ios::binary);
        if (!in.is_open())
            problems.push_back("the saved game is gone");
        else
        {
            C_Board scratch;
            std::string error;
            if (!readBoardArchive(in, scratch, &error))
                problems.push_back("the saved game does not read back: " + error);
            scratch.clear();
        }

        const std::string copy = support + "../solution-copy";
        boost::system::error_code ec;
        fs::copy_file(support + "solution", copy, fs::copy_option::overwrite_if_exists, ec);
        if (ec)
            problems.push_back("the record file is gone");
        else
        {
            std::vector<C_LevelRecord> read;
            const std::string recordLog = logged([&] { read = loadUsageFile(copy); });
            if (recordLog.find("Error") != std::string::npos)
                problems.push_back("the record file does not read back: " + recordLog);
            if (read.size() < records)
                problems.push_back("stored play records were lost: " + std::to_string(read.size()) + " of " +
                                   std::to_string(records) + " left");
            records = std::max(records, read.size());
            fs::remove(copy, ec);
        }
        for (const std::string& f : C_System::getFilesInDirectoryRecursive(support, false))
            if (f.find(".bad") != std::string::npos)
                problems.push_back(f + " was set aside as damaged");
        return problems;
    }

    // After a start that ended normally: only the game's own files are there,
    // and the game found nothing damaged.
    std::vector<std::string> nothingLeftOver(const std::string& gameLog)
    {
        std::vector<std::string> problems;
        for (const std::string& f : C_System::getFilesInDirectoryRecursive(support, false))
        {
            const std::string rel = f.substr(support.size());
            if (rel.compare(0, 7, "levels/") != 0 && rel != "options" && rel != "solution" && rel != "solution.lock" &&
                rel != "save/level1")
                problems.push_back(rel + " was left behind");
        }
        for (const char* damage : {"Error when de", "damaged", ".bad"})
            if (gameLog.find(damage) != std::string::npos)
                problems.push_back("the game reported damage: " + gameLog);
        return problems;
    }

private:
    std::string support;
};

class CrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvok-crash-XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        root = made;
        C_Game::skipDelays = true;
        C_System::setMessageBoxesSilenced(true);
    }
    void TearDown() override
    {
        boost::system::error_code ec;
        fs::remove_all(root, ec);
    }

    // What a player has after some play: options past the welcome and
    // preferences screens (the preferences never confirmed, so attempts are
    // stored, not sent), a saved game of level 1 and three stored records.
    void fillSupport(const std::string& support)
    {
        const std::string saved = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = support;
        g_Game.completedLevels = {{"welcomescreen", true}, {"prefsscreen", true}};
        g_Game.currentLevel = 1;
        g_Game.defaultLevels = true;
        C_Game::prefsSaved = false;
        logged([] { g_Game.fileIO.saveGameOptions(); });
        C_FileIO::appSuppPath = saved;

        logged([] { g_Game.fileIO.loadLevel(std::string(MIRVOK_SOURCE_DIR) + "/data/levels/level1", g_Game.board); });
        {
            std::ofstream out((support + "save/level1").c_str(), std::ios::binary);
            ASSERT_TRUE(writeBoardArchive(out, g_Game.board));
        }
        std::vector<C_LevelRecord> records;
        for (int i = 0; i < 3; ++i)
            records.emplace_back(1, false, "She stepped into the darkness...", "", g_Game.board.levelData,
                                 std::string("RRU").substr(0, static_cast<std::size_t>(i + 1)), false, 4.0L + i);
        g_Game.board.clear();
        logged([&] { saveUsageFile(support + "solution", records); });
    }

    // Starts an X server of our own when the offscreen driver gives no OpenGL.
    void chooseDisplay(Lane& probe)
    {
        probe.run(QUICK, 0, 0);
        if (probe.gameLog().find("g_Game.start() starting") != std::string::npos)
            return;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        display.server = fork();
        if (display.server == 0)
        {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char number[16] = {0};
        const ssize_t n = read(pipeFds[0], number, sizeof number - 1);
        close(pipeFds[0]);
        ASSERT_GT(n, 0) << "no OpenGL with the offscreen driver and no Xvfb to fall back on:\n" << probe.gameLog();
        display.name = ":" + std::string(number, static_cast<std::size_t>(n - 1));
    }

    std::string root;
    Display display;
};
} // namespace

TEST_F(CrashTest, KilledAtAnyMomentTheGameLosesNothing)
{
    const char* runsText = std::getenv("MIRVOK_CRASH_RUNS");
    const char* seedText = std::getenv("MIRVOK_CRASH_SEED");
    const int runs = runsText != nullptr ? std::atoi(runsText) : 24;
    const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::atol(seedText)) : 20261229u;
    std::cout << "crash test: " << runs << " runs, seed " << seed << std::endl;

    {
        Lane probe(root + "/probe", display);
        fillSupport(probe.support);
        chooseDisplay(probe);
    }

    // A few lanes side by side keep the test short; each has its own folder,
    // its own random moments and its own count of records.
    const int lanes = 4;
    std::vector<std::thread> threads;
    std::vector<std::string> failures(lanes);
    std::vector<std::unique_ptr<Lane>> made;
    for (int l = 0; l < lanes; ++l)
    {
        made.emplace_back(new Lane(root + "/lane" + std::to_string(l), display));
        fillSupport(made.back()->support);
    }
    // The game's readers share the controller: one lane checks at a time.
    std::mutex checking;
    for (int l = 0; l < lanes; ++l)
        threads.emplace_back([&, l] {
            Lane& lane = *made[l];
            Check check(lane.support);
            std::mt19937 random(seed + static_cast<unsigned>(l));
            std::size_t records = 3;
            long writes = 0;
            const auto fail = [&](const std::string& when, const std::vector<std::string>& problems,
                                  const std::string& log) {
                if (problems.empty())
                    return false;
                std::string text = when + ":";
                for (const std::string& p : problems)
                    text += "\n  " + p;
                failures[l] = text + "\n--- the game's log:\n" + log;
                return true;
            };
            // One whole session first: how long it takes and how many slowed writes it makes.
            lane.run(SESSION, 0, 0, &writes);
            const long sessionMs = std::max(lane.lastMs, 1000L);
            {
                std::lock_guard<std::mutex> lock(checking);
                std::vector<std::string> problems = check.filesWhole(records);
                const std::vector<std::string> more = check.nothingLeftOver(lane.gameLog());
                problems.insert(problems.end(), more.begin(), more.end());
                if (fail("a whole session", problems, lane.gameLog()))
                    return;
            }
            for (int i = l; i < runs; i += lanes)
            {
                // Half the runs die at a random moment, half in the middle of a write.
                const bool atWrite = i % 2 == 1 && writes > 0;
                const long when = atWrite ? std::uniform_int_distribution<long>(1, writes)(random)
                                          : std::uniform_int_distribution<long>(100, sessionMs)(random);
                lane.run(SESSION, atWrite ? 0 : when, atWrite ? when : 0);
                const std::string what = "run " + std::to_string(i) +
                                         (atWrite ? " killed at slowed write " : " killed after ms ") +
                                         std::to_string(when);
                const std::string killedLog = lane.gameLog();
                std::vector<std::string> problems;
                {
                    std::lock_guard<std::mutex> lock(checking);
                    problems = check.filesWhole(records);
                }
                if (fail(what, problems, killedLog))
                    return;
                lane.run(QUICK, 0, 0);
                {
                    std::lock_guard<std::mutex> lock(checking);
                    problems = check.filesWhole(records);
                    const std::vector<std::string> more = check.nothingLeftOver(lane.gameLog());
                    problems.insert(problems.end(), more.begin(), more.end());
                }
                if (fail(what + ", then at the next start", problems, lane.gameLog()))
                    return;
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_TRUE(f.empty()) << f;
}
