// The shortest move string that completes the played level, found by a
// breadth-first search over the game's own rules: every board is played on with
// C_Game::playMove, exactly as the arrow keys play, with no window and no sound.
// Boards are copied in memory (framework/boardcopy.h), against a board one move
// from the start, and told apart by a hash of the copy, so two boards count as
// one only when every field of every piece is the same.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

struct C_SolveResult
{
    enum Outcome
    {
        Solved,     // moves completes the level, and no shorter string does
        Unsolvable, // every board the moves can reach was explored
        Limit,      // the search gave up after maxBoards boards
        Stopped,    // asked to stop
        Failed      // a board could not be copied (a piece no copy can hold)
    };
    Outcome outcome = Unsolvable;
    std::string moves;      // when solved: "U" "D" "L" "R", a blank for a wait
    std::size_t boards = 0; // boards explored (each tried with every move)
    // The distance from the start of the boards being explored when the search
    // ended: at the limit, no move string of this many moves or fewer completes.
    std::size_t depth = 0;
};

// Searches from the played board as it stands (a level just loaded, being
// played). letters are the moves tried from every board, in this order ("UDLR",
// or "UDLR " to wait too). The search gives up once maxBoards boards have been
// explored, and stops early when *stop becomes non-zero (a signal handler's flag).
// With workers > 1, large rings of the search are shared out among that many
// forked copies of the process; the result is the same as with one.
// The played board is left as a move of the search left it; deaths are quick
// meanwhile.
C_SolveResult solveLevel(const std::string& letters, std::size_t maxBoards,
                         const volatile std::sig_atomic_t* stop = nullptr, unsigned workers = 1);

// One cell of a level text to put something else in: the level character, or
// the two characters of a cell of a wide level. Column and row count from 1.
struct C_CellReplacement
{
    int column, row;
    std::string text;
};

// Puts each replacement into the level text (header, author line when the
// header has one, then the rows), at the cell the level loader reads it for.
// False with a message in error when a replacement does not fit the level.
bool replaceCells(std::string& levelText, const std::vector<C_CellReplacement>& replacements, std::string& error);
