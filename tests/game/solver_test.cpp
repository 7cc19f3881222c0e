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
    // A wall between the player and the chest: nothing to do but walk about
    // the four cells on the left. A turn in which the player does not move
    // touches what stands beside the cell it last left, and only arrows, black
    // balls and balloons react: with one of them on the board (out of reach on
    // the right, where it can never be touched) each cell counts once for every
    // cell the player can have come from, with none each cell counts once; and
    // the level as loaded (no piece has been through a turn yet) once more.
    const struct
    {
        const char* what;
        char piece;
        std::size_t boards;
    } cases[] = {
        {"nothing a touch moves", ' ', 5},
        {"a black ball", '0', 10},
        {"a balloon", 'b', 10},
        {"an arrow", '>', 10},
    };
    C_SolveResult r;
    for (const auto& c : cases)
    {
        std::vector<std::string> walled = {
            "xxxxxxxx",
            "x@ xc Hx",
            "x  x   x",
            "xxxxxxxx",
        };
        walled[2][5] = c.piece;
        ASSERT_TRUE(load(walled)) << c.what;
        r = solveLevel("UDLR", 1000);
        EXPECT_EQ(r.outcome, C_SolveResult::Unsolvable) << c.what;
        EXPECT_EQ(r.boards, c.boards) << c.what;
    }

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

namespace
{
// A ball in a shaft beside the player, touched on the first turn (it stands
// next to where the player is), with a button at the foot of the shaft on the
// left and a hole on the right. The shift above the player ("g") points down;
// the one below ("9") lies across gravity, neutral, remembering its arrow as
// left. Pushing a neutral shift turns gravity against the arrow it remembers,
// so only a "9" that remembers right sends the ball from the foot of the shaft
// onto the button; one that remembers left sends it into the hole. The arrow a
// neutral shift remembers shows in no picture.
const std::vector<std::string> SHAFT = {
    "xxxxxxxx",
    "xxxx gxx",
    "xxxx0@ x",
    "xxxx 9 x",
    "xH1  o x",
    "xx xxx x",
    "xx     x",
    "xxxxxxxx",
};

// What the screen shows of the board: every cell, the gravity, and each
// gravity shift's arrow and picture.
std::string looks(C_Board& board)
{
    std::string s;
    for (const std::string& row : boardRows(board, 8, 8))
        s += row + "\n";
    s += "gravity " + std::to_string(board.getGravity().x) + "," + std::to_string(board.getGravity().y) + "\n";
    for (C_Entity* e : board.getEntities(EID_GRAVITYSHIFT))
    {
        auto* shift = static_cast<C_GravityShift*>(e);
        const C_DrawList picture = shift->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        s += "shift at " + std::to_string(shift->getPosX()) + "," + std::to_string(shift->getPosY()) + " arrow " +
             std::to_string(shift->getDirX()) + "," + std::to_string(shift->getDirY()) + " picture " +
             std::to_string(picture.getSrc(0).x) + "," + std::to_string(picture.getSrc(0).y) + "\n";
    }
    return s;
}
} // namespace

TEST_F(SolverTest, BoardsThatLookAlikeButRememberOtherwiseAreSearchedApart)
{
    // "UU": the ball up the shaft and down again; the "9" still remembers left.
    // "DUU": the "9" first (gravity right; the player holds the ball back),
    // then the same; the "9" now remembers right. Both boards look the same.
    ASSERT_TRUE(load(SHAFT));
    play("UU");
    const std::string viaUp = looks(board());
    const C_Coord rememberedViaUp = upperAt<C_GravityShift>(5, 3)->getPreviousDirection();
    const C_SolveResult fromUp = solveLevel("UDLR", 100000);

    ASSERT_TRUE(load(SHAFT));
    play("DUU");
    EXPECT_EQ(looks(board()), viaUp);
    EXPECT_EQ(upper(4, 4), EID_BLACKBALL) << "the ball lies at the foot of the shaft\n" << rows(8, 8);
    EXPECT_EQ(rememberedViaUp, C_Coord(-1, 0));
    EXPECT_EQ(upperAt<C_GravityShift>(5, 3)->getPreviousDirection(), C_Coord(1, 0));
    const C_SolveResult fromDown = solveLevel("UDLR", 100000);

    // From the board that remembers right: gravity left (the ball onto the
    // button, which opens as a chest), right (the ball into the hole), then
    // down the shaft to the chest and the stairs. From the other the shift has
    // to be turned round first, three pushes more.
    ASSERT_EQ(fromDown.outcome, C_SolveResult::Solved);
    EXPECT_EQ(fromDown.moves, "DDLDDLLL");
    ASSERT_EQ(fromUp.outcome, C_SolveResult::Solved);
    EXPECT_EQ(fromUp.moves.size(), fromDown.moves.size() + 3) << fromUp.moves;

    // From the start the search must keep the second board although it looks
    // like one met a move earlier: otherwise every board with the ball at the
    // foot of the shaft remembers left and the level seems to have no answer.
    ASSERT_TRUE(load(SHAFT));
    const C_SolveResult r = solveLevel("UDLR", 100000);
    ASSERT_EQ(r.outcome, C_SolveResult::Solved);
    EXPECT_EQ(r.moves.size(), 11u) << r.moves;
    EXPECT_EQ(replay(SHAFT, r.moves), static_cast<unsigned>(STATE_LEVEL_COMPLETE));
}

TEST(ReplaceCells, PutsTheTextAtTheCellTheLoaderReadsItFor)
{
    const std::string narrowRows = "abc\nde\r\nfgh\n";
    std::string fullRows, fullRowsLastCell;
    for (int y = 0; y < 24; ++y)
    {
        fullRows += std::string(32, '.') + "\n";
        fullRowsLastCell += std::string(y == 23 ? 31 : 32, '.') + (y == 23 ? "Z" : "") + "\n";
    }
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
        // The board's last cell is a cell like any other.
        {"Name\n", fullRows, {32, 24, "Z"}, "Name\n" + fullRowsLastCell},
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

TEST_F(SolverTest, WorkersGiveTheAnswerOfOneProcess)
{
    // A shipped level whose rings soon grow large enough to be shared out: the
    // answer, the boards counted and how far the search got are the same with
    // one process and with several, whether it ends solved or at a limit in
    // the middle of a shared ring.
    const std::string level = std::string(MIRVOK_SOURCE_DIR) + "/data/levels/level6";
    const auto solve = [&](std::size_t limit, unsigned workers) {
        g_Game.currentLevel = 6;
        g_Game.setState(STATE_PLAYING);
        EXPECT_TRUE(g_Game.fileIO.loadLevel(level, g_Game.board));
        return solveLevel("UDLR", limit, nullptr, workers);
    };
    for (const std::size_t limit : {std::size_t(1000000), std::size_t(20000)})
    {
        const C_SolveResult alone = solve(limit, 1);
        for (const unsigned workers : {2u, 5u})
        {
            const C_SolveResult shared = solve(limit, workers);
            EXPECT_EQ(shared.outcome, alone.outcome) << limit << " boards, " << workers << " workers";
            EXPECT_EQ(shared.moves, alone.moves) << limit << " boards, " << workers << " workers";
            EXPECT_EQ(shared.boards, alone.boards) << limit << " boards, " << workers << " workers";
            EXPECT_EQ(shared.depth, alone.depth) << limit << " boards, " << workers << " workers";
        }
        if (limit == 20000)
            EXPECT_EQ(alone.outcome, C_SolveResult::Limit);
        else
        {
            ASSERT_EQ(alone.outcome, C_SolveResult::Solved);
            EXPECT_EQ(alone.moves.size(), 35u);
        }
    }
}
