// The one way a move letter is played (C_Game::playMove), which the game
// screen's keys, the replay of solution files and the solver all use: the
// letter is recorded, the player steps, the world takes its turn; a death ends
// the move, and a level that is over takes no more moves.
#include "game/record.h"
#include "game/solver.h"
#include "tests/entities/piece_fixture.h"
#include "tests/support/kept_records.h"

#include <gtest/gtest.h>

namespace
{
// The player in a corridor to a chest and the stairs, fire below the corridor.
const std::vector<std::string> LEVEL = {
    "xxxxxxxxx",
    "x@  c  Hx",
    "xF xxxxxx",
    "xxxxxxxxx",
};

class PlayMove : public PieceTest
{
protected:
    void SetUp() override
    {
        PieceTest::SetUp();
        sendUsage = C_Game::sendUsage.load();
        prefsSaved = C_Game::prefsSaved.load();
        C_Game::prefsSaved = false; // a record is queued, not sent
        g_Game.saveQueue->popAll();
    }
    void TearDown() override
    {
        g_Game.saveQueue->popAll();
        C_Game::sendUsage = sendUsage;
        C_Game::prefsSaved = prefsSaved;
        PieceTest::TearDown();
    }
    bool sendUsage = false, prefsSaved = false;
};
} // namespace

TEST_F(PlayMove, RecordsMovesAndTurnsAndStopsWhenTheLevelIsOver)
{
    struct Case
    {
        std::string moves;
        unsigned state;
        C_Coord at;          // the player's cell afterwards
        std::string record;  // the board's move record afterwards
    } cases[] = {
        {"RRRRRR", STATE_LEVEL_COMPLETE, C_Coord(7, 1), "RRRRRR"},
        // Moves after the stairs are not played, nor recorded.
        {"RRRRRRLL", STATE_LEVEL_COMPLETE, C_Coord(7, 1), "RRRRRR"},
        // A blocked step and a wait are moves all the same.
        {"UU RR", STATE_PLAYING, C_Coord(3, 1), "UU RR"},
        // Not a move: nothing happens.
        {"RxR\n", STATE_PLAYING, C_Coord(3, 1), "RR"},
        // Into the fire: the level is loaded again, and what follows is not played.
        {"DRRR", STATE_GAME_OVER, C_Coord(1, 1), ""},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(LEVEL));
        play(c.moves);
        EXPECT_EQ(g_Game.getState(), c.state) << c.moves;
        EXPECT_EQ(playerPos(), c.at) << c.moves;
        EXPECT_EQ(board().solution, c.record) << c.moves;
    }
    EXPECT_FALSE(g_Game.playMove('R')) << "a lost level takes no move";
}

TEST_F(PlayMove, ADeathRecordsTheAttemptAndGivesTheReloadedLevelNoTurn)
{
    // A ball rests beside where the player starts: the turn after a step
    // touches what lies beside the cell the player left.
    ASSERT_TRUE(load({"xxxxx", "x@0 x", "xFxxx", "xxxxx"}));
    play("D");
    ASSERT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_GAME_OVER));
    ASSERT_EQ(deaths(), std::vector<std::string>{"firedeath.png"});
    // The reloaded level is as it was loaded: its ball was not touched by a
    // turn played on it after the death.
    C_Entity* ball = upperAt<C_Entity>(2, 1);
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->touched());
    const std::vector<C_LevelRecord> queued = takeKeptRecords();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].solution, "D");
    EXPECT_FALSE(queued[0].isCompleted());
}

TEST_F(PlayMove, TheReplayAndTheSolverPlayAsTheKeysDo)
{
    // The solver's answer, played letter by letter, completes the level.
    ASSERT_TRUE(load(LEVEL));
    const C_SolveResult solved = solveLevel("UDLR", 10000);
    ASSERT_EQ(solved.outcome, C_SolveResult::Solved);
    EXPECT_EQ(solved.moves, "RRRRRR");

    for (const std::string& moves : {solved.moves, std::string("RDLRR"), std::string("UU RR")})
    {
        ASSERT_TRUE(load(LEVEL));
        play(moves);
        const unsigned state = g_Game.getState();
        const C_Coord at = playerPos();

        // The same moves from a solution file: the same end, and a replayed
        // attempt is nobody's play record.
        std::string text = "Test\n";
        for (size_t y = 0; y < 24; ++y)
        {
            std::string row = y < LEVEL.size() ? LEVEL[y] : "";
            row.resize(32, ' ');
            text += row + "\n";
        }
        const std::string path = dir.write("level_tests/test", text + moves + "\n");
        takeKeptRecords();
        g_Game.setState(STATE_PLAYING);
        const C_ReplayResult replayed = replaySolution(path);
        EXPECT_EQ(g_Game.getState(), state) << moves;
        EXPECT_EQ(playerPos(), at) << moves;
        EXPECT_EQ(board().solution, "") << moves;
        EXPECT_TRUE(takeKeptRecords().empty()) << moves;
        EXPECT_EQ(replayed.outcome, state == STATE_LEVEL_COMPLETE ? C_ReplayResult::Completed
                                    : state == STATE_GAME_OVER    ? C_ReplayResult::Died
                                                                  : C_ReplayResult::Unfinished)
            << moves;
    }
}
