// Replays of solution files: a level text followed by a line of moves, played
// on the board as the arrow keys would play it, headless.
#include "game/record.h"

#include "game/game.h"
#include "game/gametest.h"
#include "framework/board.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/child.h"

namespace
{
// A narrow level: the given rows, padded to the 32 x 24 block.
std::string level(const std::string& header, const std::vector<std::string>& rows, const std::string& after)
{
    std::string text = header + "\n";
    for (std::size_t y = 0; y < 24; ++y)
    {
        std::string row = y < rows.size() ? rows[y] : std::string();
        row.resize(32, ' ');
        text += row + "\n";
    }
    return text + after;
}

const std::vector<std::string> kCorridor = {
    "xxxxxxxxxx",
    "x@ c  H  x",
    "x   x    x",
    "xxxxxxxxxx",
};

struct Replayed
{
    C_ReplayResult result;
    std::string out;
};

class ReplayTest : public testing::Test
{
protected:
    void SetUp() override { g_Game.setState(STATE_PLAYING); }
    void TearDown() override
    {
        g_Game.board.clear();
        g_Game.setState(STATE_MAIN_MENU);
    }
    Replayed replay(const std::string& text)
    {
        const std::string path = dir.write("level_tests/solution1", text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Replayed r;
        r.result = replaySolution(path);
        r.out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return r;
    }

    TempDir dir;
};
} // namespace

TEST_F(ReplayTest, MovesCompleteTheLevelAndBlockedStepsAreLeftOut)
{
    // The first step runs into the wall above the player.
    Replayed r = replay(level("Corridor", kCorridor, "{x(5,3)}\nURRRRR\n"));
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Completed) << r.out;
    EXPECT_EQ(r.result.moves, "RRRRR");
    EXPECT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);
    // A replay adds nothing to the board's own move record.
    EXPECT_EQ(g_Game.board.solution, "");
}

TEST_F(ReplayTest, EveryHeaderFormReplays)
{
    // The corridor as a wide level: every cell two characters.
    std::vector<std::string> wide;
    for (const std::string& row : kCorridor)
    {
        std::string w;
        for (char c : row)
            w += std::string(" ") + c;
        wide.push_back(w);
    }
    std::string wideRows;
    for (std::size_t y = 0; y < 24; ++y)
    {
        std::string row = y < wide.size() ? wide[y] : std::string();
        row.resize(64, ' ');
        wideRows += row + "\n";
    }
    const struct
    {
        const char* form;
        std::string text;
        std::string name, author;
    } cases[] = {
        {"narrow", level("Corridor", kCorridor, "RRRRR\n"), "Corridor", ""},
        {"wide", "*Wide Corridor\n" + wideRows + "RRRRR\n", "Wide Corridor", ""},
        {"wide with its author", "**Wide Corridor\nAnna\n" + wideRows + "RRRRR\n", "Wide Corridor", "Anna"},
    };
    for (const auto& c : cases)
    {
        g_Game.setState(STATE_PLAYING);
        Replayed r = replay(c.text);
        EXPECT_EQ(r.result.outcome, C_ReplayResult::Completed) << c.form << "\n" << r.out;
        EXPECT_EQ(g_Game.board.getLevelName(), c.name) << c.form;
        EXPECT_EQ(g_Game.board.getAuthor(), c.author) << c.form;
    }
}

TEST_F(ReplayTest, MoveLineIsFoundAmongOtherLines)
{
    struct Case
    {
        std::string after;
        C_ReplayResult::Outcome outcome;
        std::string moves;
    };
    const Case cases[] = {
        {"\nRRRRR\r\n", C_ReplayResult::Completed, "RRRRR"},      // a line ending in CR LF
        {"Readme\nR R RRR\n", C_ReplayResult::Completed, "R R RRR"}, // words first, blanks wait
        {"12.5\n", C_ReplayResult::Unfinished, ""},                 // no move line at all
        {"RRX\nRR\n", C_ReplayResult::Unfinished, "RR"},            // only letters and blanks count
    };
    for (const Case& c : cases)
    {
        g_Game.setState(STATE_PLAYING);
        Replayed r = replay(level("Corridor", kCorridor, c.after));
        EXPECT_EQ(r.result.outcome, c.outcome) << c.after;
        EXPECT_EQ(r.result.moves, c.moves) << c.after;
    }
}

TEST_F(ReplayTest, DeathStopsTheReplay)
{
    Replayed r = replay(level("Fire walk", {"xxxxxx", "x@ F x", "xxxxxx"}, "RRRR\n"));
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Died);
    EXPECT_EQ(r.result.moves, "RR");
    EXPECT_NE(r.out.find("Died after:RR\n"), std::string::npos) << r.out;
}

TEST_F(ReplayTest, NoPlayerAndMissingFile)
{
    Replayed r = replay(level("Empty", {"xxxx", "x  x", "xxxx"}, "RRRR\n"));
    EXPECT_EQ(r.result.outcome, C_ReplayResult::NoPlayer);
    EXPECT_NE(r.out.find("No player.\n"), std::string::npos);
    EXPECT_EQ(r.result.moves, "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(replaySolution(dir.path + "nothing-here").outcome, C_ReplayResult::NotFound);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File not found!\n"), std::string::npos);
}

TEST_F(ReplayTest, OnlyAPlainFileOfASaneSizeIsReplayed)
{
    // A pipe nobody writes into would hold the reader for ever, /dev/zero would
    // grow its first line without end: both are refused at once, in a child
    // with a watchdog so that a reader that blocks fails instead of hanging.
    ASSERT_EQ(mkfifo((dir.path + "pipe").c_str(), 0600), 0);
    dir.mkdir("folder");
    const std::string big = dir.write("big", level("Big", kCorridor, ""));
    ASSERT_EQ(truncate(big.c_str(), 64 << 20), 0);
    for (const std::string& path : {dir.path + "pipe", dir.path + "folder", std::string("/dev/zero"), big})
    {
        const int outcome = runInChild([&] {
            testing::internal::CaptureStderr();
            const C_ReplayResult r = replaySolution(path);
            const bool said = testing::internal::GetCapturedStderr().find("File not found!\n") != std::string::npos;
            return r.outcome == C_ReplayResult::NotFound && said ? 0 : 1;
        });
        EXPECT_EQ(outcome, 0) << path;
    }
}

TEST_F(ReplayTest, UploadBodyReplaysAsASolutionFile)
{
    // What an upload sends is itself a solution file: header, author line, layout, moves.
    std::string layout;
    for (std::size_t y = 0; y < 24; ++y)
    {
        std::string row = y < kCorridor.size() ? kCorridor[y] : std::string();
        row.resize(32, ' ');
        layout += row + "\n";
    }
    C_LevelRecord record(3, true, "Corridor", "", layout, "RRRRR", true, 9.5);
    Replayed r = replay(record.getPostData() + "\n");
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Completed) << r.out;
    EXPECT_EQ(g_Game.board.getLevelName(), "Corridor");
}

TEST_F(ReplayTest, EscapeOrQuitStopsBetweenMoves)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event escape = {};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    Replayed r = replay(level("Corridor", kCorridor, "RRRRR\n"));
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Stopped);
    EXPECT_EQ(r.result.moves, "R");

    // A quit request also stops it, and stays queued for the interface.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    g_Game.setState(STATE_PLAYING);
    r = replay(level("Corridor", kCorridor, "RRRRR\n"));
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Stopped);
    // (SDL ends one round of polling at a marker it queued, so look twice.)
    bool quitLeft = false;
    SDL_Event left;
    for (int i = 0; i < 3 && !quitLeft; ++i)
        while (SDL_PollEvent(&left))
            quitLeft = quitLeft || left.type == SDL_QUIT;
    EXPECT_TRUE(quitLeft);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(ReplayTest, OldHeaderlessFileIsReadFromItsFirstByte)
{
    // The first board row doubles as the header: 32 characters, 1st = 16th = 32nd.
    std::vector<std::string> rows = {std::string(32, 'x'), "x@ c  H  x", "x   x    x", "xxxxxxxxxx"};
    rows[1].resize(31, ' ');
    rows[1] += "x";
    std::string text;
    for (std::size_t y = 0; y < 24; ++y)
    {
        std::string row = y < rows.size() ? rows[y] : std::string();
        row.resize(32, ' ');
        text += row + "\n";
    }
    g_Game.board.setAuthor("Kept");
    Replayed r = replay(text + "RRRRR\n");
    EXPECT_NE(r.out.find("Old level file detected...\n"), std::string::npos);
    EXPECT_EQ(r.result.outcome, C_ReplayResult::Completed);
    EXPECT_EQ(g_Game.board.getLevelName(), std::string(32, 'x'));
    EXPECT_EQ(g_Game.board.getAuthor(), "Kept");
}

TEST_F(ReplayTest, LevelTestsReportTheFilesThatDoNotComplete)
{
    dir.write("level_tests/a", level("Corridor", kCorridor, "RRRRR\n"));
    dir.write("level_tests/b", level("Corridor", kCorridor, "RR\n"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    g_Game.startLevelTests();
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("level_tests/a\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error on level level_tests/a"), std::string::npos) << out;
    EXPECT_NE(out.find("Error on level level_tests/b\n"), std::string::npos) << out;
}
