#pragma once

// Exact copies of a board kept in memory, for searches that try many moves from
// one board. A copy holds every piece of its own class with every field its
// serialize names (what a saved game keeps, and what it leaves out but the next
// move reads: the turn's bookkeeping, passes of beams, a plate's pending piece),
// and every pointer between pieces; the board's layers, lists, gravity, play
// time and move record. The level's texts (name, author, tileset, layout) are
// not in it: they stay those of the board a copy is restored into.
//
// Two boards in the same state give the same bytes (made by the same copier, or
// by copiers without a reference), so a copy also tells boards apart. Copies
// are valid only within the run that made them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class C_Board;

// Copies boards and restores copies again and again, as a search does for
// every move it tries. Pieces are kept and filled in anew rather than destroyed
// and made again, and when the board is still as the copier left it, a restore
// reads only the pieces that differ from the copy: a move changes a few pieces
// of a level, and the rest is left as it stands.
class C_BoardCopier
{
public:
    C_BoardCopier();
    ~C_BoardCopier();
    C_BoardCopier(const C_BoardCopier&) = delete;
    C_BoardCopier& operator=(const C_BoardCopier&) = delete;

    // Copies the board; bytes() then holds the copy until the copier's next
    // call. False when a piece of the board cannot be copied (its class is no
    // kind of piece).
    bool copy(C_Board& board);
    std::string_view bytes() const;

    // Makes the board the board a copy was made of. boardAsLeft says that the
    // board is as this copier's last copy or restore left it, with nothing
    // played on it since: only the pieces that differ are then read. False when
    // the bytes are no copy; the board is then left as it was when the fault
    // shows before a piece is read, and empty otherwise.
    bool restore(std::string_view copy, C_Board& board, bool boardAsLeft = false);

    // Copies the board and takes it as the reference that later copies are
    // made against: a copy then leaves out the pieces and the parts of the
    // board's layers and lists that are as the reference has them, and is a
    // few bytes where a copy against no reference holds the whole board. Such
    // copies restore only with this copier; bytes() is the copy of the board
    // against itself. A copy made before against no reference still restores.
    // False when the board cannot be copied.
    bool keepAsReference(C_Board& board);

    struct State;

private:
    std::unique_ptr<State> state;
};

// The copy of board, into out (replacing what it held). False when a piece of
// the board cannot be copied.
bool copyBoard(C_Board& board, std::string& out);
// Makes board the board a copy was made of. False when the bytes are no such
// copy.
bool restoreBoard(std::string_view copy, C_Board& board);
