#pragma once

// Builds small boards for tests straight from rows of level characters, without
// the level file loader.
//
//   C_Board board;
//   fillBoard(board, {"@ X ",
//                     "iiii"});
//
// Row y, column x holds the character of cell (x, y); a blank or a missing
// character is an empty cell. In a wide board (wide = true) every cell takes two
// characters, which lets a cell carry a ground piece and an upper piece
// ("i@" is the player standing on ice). After placing, gravity is set to down,
// every piece gets its init() and the currents are computed, as a level load does.

#include "framework/board.h"
#include "framework/coord.h"
#include <string>
#include <vector>

// Clears the board and fills it. Returns false when a character is unknown or a
// row does not fit on the board (the other characters are still placed).
bool fillBoard(C_Board& board, const std::vector<std::string>& rows, bool wide = false, bool runInit = true);

// The pieces' init in list order, then the currents, as the level loader does
// once a level is read (used by fillBoard; call it yourself after fillBoard with
// runInit false when groups must be set first). Stops at a death.
void initBoard(C_Board& board);

// Puts the pieces at the given cells into one connection group (upper layer
// unless the cell's letter is 'g', as in a level file's connection line).
void connectGroup(C_Board& board, int group, const std::vector<std::pair<char, C_Coord> >& members);

// The board drawn as rows of characters, one per cell, for failure messages:
// the upper piece's first level character, else the ground piece's, else a blank.
std::vector<std::string> boardRows(const C_Board& board, int width = 32, int height = 24);
