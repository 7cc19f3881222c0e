#include "game/solver.h"
#include "framework/boardcopy.h"
#include "framework/entity.h"
#include "framework/kinds.h"
#include "game/fileio.h"
#include "game/game.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace
{
// A 128-bit hash of a board's copy; (0, 0) marks an empty slot of the set.
struct Key
{
    std::uint64_t a, b;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    bool empty() const { return a == 0 && b == 0; }
};

inline std::uint64_t mix(std::uint64_t x, std::uint64_t y)
{
    const unsigned __int128 r = static_cast<unsigned __int128>(x) * y;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

inline std::uint64_t load(const unsigned char* p, std::size_t n)
{
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

// Two lanes of multiply-fold hashing with their own constants, eight bytes at
// a time; the length goes into both.
Key hashBytes(std::string_view bytes)
{
    const std::uint64_t K1 = 0xa0761d6478bd642fULL, K2 = 0xe7037ed1a0b428dbULL;
    const std::uint64_t K3 = 0x8ebc6af09c88c6e3ULL, K4 = 0x589965cc75374cc3ULL;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::uint64_t a = K1 ^ n, b = K3 ^ (n * K4);
    while (n >= 16)
    {
        const std::uint64_t w1 = load(p, 8), w2 = load(p + 8, 8);
        a = mix(w1 ^ K1, w2 ^ a);
        b = mix(w2 ^ K3, w1 ^ b ^ K4);
        p += 16;
        n -= 16;
    }
    const std::uint64_t w1 = load(p, n < 8 ? n : 8), w2 = n > 8 ? load(p + 8, n - 8) : 0;
    a = mix(a ^ K2, mix(w1 ^ K1, w2 ^ K2));
    b = mix(b ^ K4, mix(w2 ^ K3, w1 ^ K4));
    Key k{a, b};
    if (k.empty())
        k.b = 1;
    return k;
}

// The boards seen so far: an open-addressed table of keys, three quarters full
// at most.
class KeySet
{
public:
    KeySet() : slots(1 << 16) {}
    // True when the key was not in the set yet.
    bool insert(const Key& k)
    {
        if (4 * (count + 1) > 3 * slots.size())
            grow();
        if (!place(slots, k))
            return false;
        ++count;
        return true;
    }

private:
    static bool place(std::vector<Key>& table, const Key& k)
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(k.a) & mask;; i = (i + 1) & mask)
        {
            if (table[i].empty())
            {
                table[i] = k;
                return true;
            }
            if (table[i] == k)
                return false;
        }
    }
    void grow()
    {
        std::vector<Key> bigger(2 * slots.size());
        for (const Key& k : slots)
            if (!k.empty())
                place(bigger, k);
        slots.swap(bigger);
    }
    std::vector<Key> slots;
    std::size_t count = 0;
};

// The copies of one ring of the search (the boards at one distance from the
// start), in large blocks.
class Ring
{
public:
    void add(std::uint32_t node, std::string_view copy)
    {
        if (blocks.empty() || BLOCK - used < copy.size())
        {
            blocks.emplace_back(new char[std::max(BLOCK, copy.size())]);
            used = 0;
        }
        char* at = blocks.back().get() + used;
        std::memcpy(at, copy.data(), copy.size());
        used += copy.size();
        nodes.push_back(node);
        starts.push_back(at);
        sizes.push_back(static_cast<std::uint32_t>(copy.size()));
    }
    std::size_t size() const { return nodes.size(); }
    std::uint32_t node(std::size_t i) const { return nodes[i]; }
    const char* data(std::size_t i) const { return starts[i]; }
    std::size_t bytes(std::size_t i) const { return sizes[i]; }

private:
    static constexpr std::size_t BLOCK = 1 << 20;
    std::vector<std::unique_ptr<char[]> > blocks;
    std::size_t used = 0;
    std::vector<std::uint32_t> nodes; // index into the search tree
    std::vector<const char*> starts;
    std::vector<std::uint32_t> sizes;
};

const std::uint32_t NO_PARENT = std::numeric_limits<std::uint32_t>::max();

C_SolveResult& failed(C_SolveResult& result)
{
    result.outcome = C_SolveResult::Failed;
    return result;
}

// The cell a piece last left is read by the rules in one way only: at the start
// of a turn in which the player did not move, the arrows, black balls and
// balloons beside the cell the player left are touched (the other readers look
// at a cell just left, within the move that left it, or only draw or sound).
// Nothing makes those three kinds during play, so on a board that holds none
// of them two boards that differ only in the cells their pieces left play
// alike from then on: the search sets every piece's left cell to its own cell
// there, and counts such boards once.
bool leftCellsRead(C_Board& board)
{
    return !board.getEntities(EID_ARROW).empty() || !board.getEntities(EID_BLACKBALL).empty() ||
           !board.getEntities(EID_BALLOON).empty();
}

void forgetLeftCells(C_Board& board)
{
    if (leftCellsRead(board))
        return;
    for (C_Entity* e : board.getEntities())
        if (e != nullptr && e->getPrevPos() != e->getPos())
            e->setPrevPos(e->getPos());
}

// Keeps the controller's death handling quick while a search runs.
struct QuickDeaths
{
    bool before;
    QuickDeaths() : before(g_Game.quickDeaths) { g_Game.quickDeaths = true; }
    ~QuickDeaths() { g_Game.quickDeaths = before; }
};
} // namespace

C_SolveResult solveLevel(const std::string& letters, std::size_t maxBoards, const volatile std::sig_atomic_t* stop)
{
    C_SolveResult result;
    QuickDeaths quick;
    C_Board& board = g_Game.board;
    if (g_Game.getState() != STATE_PLAYING || board.getPlayerPtr() == nullptr)
        return result;

    // The search tree: each board reached first, by its parent and the move.
    std::vector<std::uint32_t> parents{NO_PARENT};
    std::vector<char> moves{'\0'};
    KeySet seen;
    C_BoardCopier copier;
    board.solution.clear(); // the moves made are the tree's, not the board's
    result.outcome = C_SolveResult::Failed;
    forgetLeftCells(board);
    if (!copier.copy(board))
        return result;
    // Every copy is made against a board one move from the start, and holds
    // only what differs from it: every piece has been through a turn there, as
    // on every board the search meets after the start.
    const std::string loaded(copier.bytes());
    bool referenceTaken = false;
    for (char m : letters)
    {
        g_Game.playMove(m);
        const bool playing = g_Game.getState() == STATE_PLAYING;
        if (playing)
        {
            board.solution.clear();
            forgetLeftCells(board);
            if (!copier.keepAsReference(board))
                return result;
            referenceTaken = true;
        }
        g_Game.setState(STATE_PLAYING);
        if (!copier.restore(loaded, board, playing) || !copier.copy(board))
            return result;
        if (referenceTaken)
            break;
    }
    if (!referenceTaken && !copier.keepAsReference(board))
        return result;
    const std::string start(copier.bytes());
    seen.insert(hashBytes(start));
    Ring ring;
    ring.add(0, start);
    result.outcome = C_SolveResult::Unsolvable;
    // The board is as the copier last left it (copied or restored, nothing
    // played since): a restore then reads only the pieces that differ.
    bool asLeft = true;

    for (; ring.size() > 0; ++result.depth)
    {
        Ring next;
        for (std::size_t i = 0; i < ring.size(); ++i)
        {
            if (stop != nullptr && *stop != 0)
            {
                result.outcome = C_SolveResult::Stopped;
                return result;
            }
            if (result.boards >= maxBoards)
            {
                result.outcome = C_SolveResult::Limit;
                return result;
            }
            ++result.boards;
            const std::string_view from(ring.data(i), ring.bytes(i));
            bool boardIsParent = false;
            for (char m : letters)
            {
                if (!boardIsParent)
                {
                    if (!copier.restore(from, board, asLeft))
                        return failed(result);
                    asLeft = true;
                    g_Game.setState(STATE_PLAYING);
                }
                boardIsParent = false;
                g_Game.playMove(m);
                asLeft = false;
                const unsigned state = g_Game.getState();
                if (state == STATE_LEVEL_COMPLETE)
                {
                    std::string path(1, m);
                    for (std::uint32_t n = ring.node(i); parents[n] != NO_PARENT; n = parents[n])
                        path.insert(path.begin(), moves[n]);
                    result.outcome = C_SolveResult::Solved;
                    result.moves = path;
                    return result;
                }
                if (state != STATE_PLAYING)
                    continue;
                board.solution.clear();
                forgetLeftCells(board);
                if (!copier.copy(board))
                    return failed(result);
                asLeft = true;
                const std::string_view copy = copier.bytes();
                // A move that changed nothing (a step into a wall with the world
                // standing still) leaves the board as it was: the next move needs
                // no restore.
                if (copy == from)
                {
                    boardIsParent = true;
                    continue;
                }
                if (!seen.insert(hashBytes(copy)))
                    continue;
                parents.push_back(ring.node(i));
                moves.push_back(m);
                next.add(static_cast<std::uint32_t>(parents.size() - 1), copy);
            }
        }
        ring = std::move(next);
    }
    return result;
}

bool replaceCells(std::string& text, const std::vector<C_CellReplacement>& replacements, std::string& error)
{
    if (replacements.empty())
        return true;
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos)
    {
        error = "the level has no rows";
        return false;
    }
    std::string header = text.substr(0, headerEnd);
    if (!header.empty() && header.back() == '\r')
        header.pop_back();
    bool wide = false, hasAuthor = false;
    std::size_t rows = headerEnd + 1;
    if (C_FileIO::isOldHeader(header))
        rows = 0; // the old form starts with its first row
    else
    {
        C_FileIO::parseHeader(header, &wide, &hasAuthor);
        if (hasAuthor)
        {
            const std::size_t authorEnd = text.find('\n', rows);
            rows = authorEnd == std::string::npos ? text.size() : authorEnd + 1;
        }
    }
    // The loader counts the characters of the rows with line breaks left out.
    const std::size_t cellWidth = wide ? 2 : 1;
    std::vector<std::size_t> at;
    for (std::size_t i = rows; i < text.size() && at.size() < cellWidth * BOARD_WIDTH * BOARD_HEIGHT; ++i)
        if (text[i] != '\n' && text[i] != '\r')
            at.push_back(i);
    for (const C_CellReplacement& r : replacements)
    {
        const std::string where = "column " + std::to_string(r.column) + ", row " + std::to_string(r.row);
        if (r.column < 1 || r.column > BOARD_WIDTH || r.row < 1 || r.row > BOARD_HEIGHT)
        {
            error = where + " is outside the board";
            return false;
        }
        if (r.text.size() != cellWidth || r.text.find_first_of("\r\n") != std::string::npos)
        {
            error = "a cell of this level takes " + std::string(wide ? "two characters" : "one character") +
                    ", not \"" + r.text + "\"";
            return false;
        }
        const std::size_t k =
            cellWidth * (static_cast<std::size_t>(r.row - 1) * BOARD_WIDTH + static_cast<std::size_t>(r.column - 1));
        if (k + cellWidth > at.size())
        {
            error = "the level's rows end before " + where;
            return false;
        }
        for (std::size_t j = 0; j < cellWidth; ++j)
            text[at[k + j]] = r.text[j];
    }
    return true;
}
