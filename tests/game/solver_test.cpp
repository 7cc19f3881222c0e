// The solver: shortest answers that the game's own moves complete, every board
// told apart by all of its state, and the level variants the designers try.
#include "game/solver.h"
#include "tests/entities/piece_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Player, an open chest and the stairs in a corridor: five steps right.
const std::vector<std::string> CORRIDOR = {
    "xxxxxxxx",
    "x@  c Hx",
    "xxxxxxxx",
};

class SolverTest : public PieceTest
{
protected:
    // Plays the moves from the level as loaded; the state they leave.
    unsigned replay(const std::vector<std::string>& rows, const std::string& moves)
    {
        EXPECT_TRUE(load(rows));
        for (char m : moves)
            g_Game.playMove(m);
        return g_Game.getState();
    }
};
} // namespace

TEST_F(SolverTest, FindsTheShortestAnswerAndItCompletesTheLevel)
{
    ASSERT_TRUE(load(CORRIDOR));
    const C_SolveResult r = solveLevel("UDLR", 1000);
    ASSERT_EQ(r.outcome, C_SolveResult::Solved);
    EXPECT_EQ(r.moves, "RRRRR");
    EXPECT_GT(r.boards, 0u);
    EXPECT_EQ(replay(CORRIDOR, r.moves), static_cast<unsigned>(STATE_LEVEL_COMPLETE));
}

TEST_F(SolverTest, SaysWhenNoMovesCompleteTheLevelOrTheLimitComesFirst)
{
    // A wall between the player and the chest: nothing to do but walk about.
    const std::vector<std::string> walled = {
        "xxxxxxxx",
        "x@ xc Hx",
        "x  x   x",
        "xxxxxxxx",
    };
    ASSERT_TRUE(load(walled));
    C_SolveResult r = solveLevel("UDLR", 1000);
    EXPECT_EQ(r.outcome, C_SolveResult::Unsolvable);
    // Every board once: the level as loaded, then each of the four cells with
    // the cell the player came from (nine), which the next turn reads.
    EXPECT_EQ(r.boards, 10u);

    ASSERT_TRUE(load(CORRIDOR));
    r = solveLevel("UDLR", 3);
    EXPECT_EQ(r.outcome, C_SolveResult::Limit);
    EXPECT_EQ(r.boards, 3u);
    // Boards one and two steps away were being explored: no string of two
    // moves completes the level.
    EXPECT_EQ(r.depth, 2u);
}

TEST_F(SolverTest, AVariantWithTheWayBlockedIsUnsolvable)
{
    std::string text = std::string("Test\n");
    for (size_t y = 0; y < 24; ++y)
    {
        std::string row = y < CORRIDOR.size() ? CORRIDOR[y] : "";
        row.resize(32, ' ');
        text += row + "\n";
    }
    std::string error;
    ASSERT_TRUE(replaceCells(text, {{4, 2, "x"}}, error)) << error;
    dir.write("levels/level1", text);
    g_Game.currentLevel = 1;
    ASSERT_TRUE(g_Game.loadCurrentLevel());
    g_Game.setState(STATE_PLAYING);
    EXPECT_EQ(board().getEntityType(3, 1), EID_STATICBLOCK);
    EXPECT_EQ(solveLevel("UDLR", 1000).outcome, C_SolveResult::Unsolvable);
}

TEST(ReplaceCells, PutsTheTextAtTheCellTheLoaderReadsItFor)
{
    const std::string narrowRows = "abc\nde\r\nfgh\n";
    struct Case
    {
        std::string header;
        std::string rows;
        C_CellReplacement r;
        std::string expected; // "" when it must be refused
    } cases[] = {
        {"Name\n", narrowRows, {1, 1, "Z"}, "Name\nZbc\nde\r\nfgh\n"},
        // Rows are counted by the characters of the board, 32 to a row.
        {"Name\n", std::string(32, '.') + "\n" + std::string(32, '.') + "\n", {2, 2, "Z"},
         "Name\n" + std::string(32, '.') + "\n." + "Z" + std::string(30, '.') + "\n"},
        // An author's line is not a row.
        {"**Name\nAuthor\n", std::string(64, '.') + "\n", {2, 1, "AB"},
         "**Name\nAuthor\n.." "AB" + std::string(60, '.') + "\n"},
        // A wide cell is two characters, a narrow one one.
        {"*Name\n", std::string(64, '.') + "\n", {1, 1, "Z"}, ""},
        {"Name\n", narrowRows, {1, 1, "ZZ"}, ""},
        {"Name\n", narrowRows, {0, 1, "Z"}, ""},
        {"Name\n", narrowRows, {33, 1, "Z"}, ""},
        {"Name\n", narrowRows, {1, 25, "Z"}, ""},
        // Past the end of what the file holds.
        {"Name\n", narrowRows, {9, 1, "Z"}, ""},
        {"Name\n", narrowRows, {1, 1, "\n"}, ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.header + c.rows;
        std::string error;
        const bool ok = replaceCells(text, {c.r}, error);
        const std::string what = c.header + " " + std::to_string(c.r.column) + "," + std::to_string(c.r.row);
        if (c.expected.empty())
        {
            EXPECT_FALSE(ok) << what;
            EXPECT_FALSE(error.empty()) << what;
        }
        else
        {
            EXPECT_TRUE(ok) << what << ": " << error;
            EXPECT_EQ(text, c.expected) << what;
        }
    }
}

TEST(ReplaceCells, TheOldFormHasNoHeaderLine)
{
    // A header-less level: its first line is the first row.
    std::string row = "x" + std::string(14, ' ') + "x" + std::string(15, ' ') + "x";
    std::string text = row + "\n" + row + "\n";
    std::string error;
    ASSERT_TRUE(replaceCells(text, {{2, 1, "@"}}, error)) << error;
    EXPECT_EQ(text.substr(0, 3), "x@ ");
    EXPECT_EQ(text.substr(33, 3), "x  ");
}
