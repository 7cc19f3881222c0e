#pragma once

// Exact copies of a board kept in memory, for searches that try many moves from
// one board. A copy holds every piece of its own class with every field its
// serialize names (what a saved game keeps, and what it leaves out but the next
// move reads: the turn's bookkeeping, passes of beams, a plate's pending piece),
// and every pointer between pieces; the board's layers, lists, gravity, play
// time and move record. The level's texts (name, author, tileset, layout) are
// not in it: they stay those of the board a copy is restored into.
//
// Two boards in the same state give the same bytes, so a copy also tells
// boards apart. Copies are valid only within the run that made them.

#include <cstddef>
#include <string>

class C_Board;

// The copy of board, into out (replacing what it held). False when a piece of
// the board cannot be copied (a class unknown to the archive).
bool copyBoard(C_Board& board, std::string& out);
// Makes board (cleared first) the board a copy was made of. False when the
// bytes are no such copy.
bool restoreBoard(const char* data, std::size_t size, C_Board& board);
inline bool restoreBoard(const std::string& copy, C_Board& board)
{
    return restoreBoard(copy.data(), copy.size(), board);
}

// Restores copies again and again, as a search does for every move it tries:
// the pieces the board held before are filled in with the copy's fields rather
// than destroyed and made anew. It keeps the pieces left over for the next
// restore and destroys them with itself.
class C_BoardRestorer
{
public:
    C_BoardRestorer();
    ~C_BoardRestorer();
    C_BoardRestorer(const C_BoardRestorer&) = delete;
    C_BoardRestorer& operator=(const C_BoardRestorer&) = delete;

    bool restore(const char* data, std::size_t size, C_Board& board);
    bool restore(const std::string& copy, C_Board& board) { return restore(copy.data(), copy.size(), board); }

    struct Pool;

private:
    Pool* pool;
};

