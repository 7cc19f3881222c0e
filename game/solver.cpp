#include "game/solver.h"
#include "framework/boardcopy.h"
#include "framework/entity.h"
#include "framework/kinds.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/safefile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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
    bool contains(const Key& k) const
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(k.a) & mask;; i = (i + 1) & mask)
        {
            if (slots[i].empty())
                return false;
            if (slots[i] == k)
                return true;
        }
    }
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

// How the boards of a ring were tried: all of them, or up to the board at
// index whose move completed the level, a board that could not be copied, or
// a stop.
struct Outcome
{
    enum What
    {
        Expanded,
        Completed,
        Failed,
        Stopped
    } what;
    std::uint32_t index;
    char move;
};

// Tries every move from boards of a ring on the played board.
struct Search
{
    C_Board& board;
    C_BoardCopier& copier;
    const std::string& letters;
    // The board is as the copier last left it (copied or restored, nothing
    // played since): a restore then reads only the pieces that differ.
    bool asLeft;

    // Boards [from, to) of the ring in order. Each board a move leads to that
    // differs from the board it was played on and that wanted(key) accepts
    // goes to take(index, move, key, copy).
    template <class Wanted, class Take>
    Outcome expand(const Ring& ring, std::uint32_t from, std::size_t to, const volatile std::sig_atomic_t* stop,
                   Wanted wanted, Take take)
    {
        for (std::uint32_t i = from; i < to; ++i)
        {
            if (stop != nullptr && *stop != 0)
                return Outcome{Outcome::Stopped, i - from, '\0'};
            const std::string_view parent(ring.data(i), ring.bytes(i));
            bool boardIsParent = false;
            for (char m : letters)
            {
                if (!boardIsParent)
                {
                    if (!copier.restore(parent, board, asLeft))
                        return Outcome{Outcome::Failed, i - from, m};
                    asLeft = true;
                    g_Game.setState(STATE_PLAYING);
                }
                boardIsParent = false;
                g_Game.playMove(m);
                asLeft = false;
                const unsigned state = g_Game.getState();
                if (state == STATE_LEVEL_COMPLETE)
                    return Outcome{Outcome::Completed, i - from, m};
                if (state != STATE_PLAYING)
                    continue;
                board.solution.clear();
                forgetLeftCells(board);
                if (!copier.copy(board))
                    return Outcome{Outcome::Failed, i - from, m};
                asLeft = true;
                const std::string_view copy = copier.bytes();
                // A move that changed nothing (a step into a wall with the world
                // standing still) leaves the board as it was: the next move needs
                // no restore.
                if (copy == parent)
                {
                    boardIsParent = true;
                    continue;
                }
                const Key key = hashBytes(copy);
                if (wanted(key))
                    take(i, m, key, copy);
            }
        }
        return Outcome{Outcome::Expanded, static_cast<std::uint32_t>(to - from), '\0'};
    }
};

// Rings smaller than this are searched in the solver's own process: sharing
// them out costs more than it saves.
const std::size_t PARALLEL_RING = 256;

// What a worker sends back, one record after another: for a board it reached,
// the index of the ring board it came from, the move, the key and the copy;
// last a record with index END whose move is how its share ended and whose
// key holds the index (from the start of its share) and move of that end.
struct Record
{
    std::uint32_t index;
    char move;
    Key key;
    std::string_view copy;
};
const std::uint32_t END = std::numeric_limits<std::uint32_t>::max();
const std::size_t RECORD_HEAD = 4 + 1 + 16 + 4;

void putRecord(std::string& out, const Record& r)
{
    const std::uint32_t size = static_cast<std::uint32_t>(r.copy.size());
    const std::size_t at = out.size();
    out.resize(at + RECORD_HEAD + r.copy.size());
    char* p = &out[at];
    std::memcpy(p, &r.index, 4);
    p[4] = r.move;
    std::memcpy(p + 5, &r.key.a, 8);
    std::memcpy(p + 13, &r.key.b, 8);
    std::memcpy(p + 21, &size, 4);
    std::memcpy(p + RECORD_HEAD, r.copy.data(), r.copy.size());
}

// The record at p, moving p past it; false when [p, end) holds no whole one.
bool getRecord(const char*& p, const char* end, Record& r)
{
    if (static_cast<std::size_t>(end - p) < RECORD_HEAD)
        return false;
    std::uint32_t size;
    std::memcpy(&r.index, p, 4);
    r.move = p[4];
    std::memcpy(&r.key.a, p + 5, 8);
    std::memcpy(&r.key.b, p + 13, 8);
    std::memcpy(&size, p + 21, 4);
    if (static_cast<std::size_t>(end - p) - RECORD_HEAD < size)
        return false;
    r.copy = std::string_view(p + RECORD_HEAD, size);
    p += RECORD_HEAD + size;
    return true;
}

// The ring's first count boards shared out among forked copies of this
// process, each with the board, the copier and the boards seen as they stand.
// What they send back is taken in the order of the ring, so the answer, the
// boards counted and the next ring are those of a search in one process.
template <class Take>
Outcome expandInWorkers(Search& search, const Ring& ring, std::size_t count, unsigned workers, const KeySet& seen,
                        const volatile std::sig_atomic_t* stop, Take take)
{
    struct Worker
    {
        pid_t pid = -1;
        int fd = -1;
        std::uint32_t from = 0, to = 0;
        std::string got;
        bool open = false;
    };
    std::vector<Worker> all(std::min<std::size_t>(workers, count));
    const std::size_t share = (count + all.size() - 1) / all.size();
    std::fflush(nullptr);
    bool started = true;
    for (std::size_t w = 0; w < all.size(); ++w)
    {
        Worker& k = all[w];
        k.from = static_cast<std::uint32_t>(std::min(count, w * share));
        k.to = static_cast<std::uint32_t>(std::min(count, (w + 1) * share));
        int fds[2];
        if (!started || ::pipe(fds) != 0)
        {
            started = false;
            continue;
        }
        k.pid = ::fork();
        if (k.pid == 0)
        {
            ::close(fds[0]);
            for (std::size_t v = 0; v < w; ++v)
                if (all[v].fd >= 0)
                    ::close(all[v].fd);
            std::string out;
            // Each board once: the first of a share's boards that reach it
            // is the one a search in one process keeps, too.
            KeySet sent;
            const Outcome o = search.expand(
                ring, k.from, k.to, stop, [&](const Key& key) { return !seen.contains(key) && sent.insert(key); },
                [&](std::uint32_t i, char m, const Key& key, std::string_view copy) {
                    putRecord(out, Record{i, m, key, copy});
                });
            putRecord(out, Record{END, static_cast<char>(o.what),
                                  Key{o.index, static_cast<unsigned char>(o.move)}, std::string_view()});
            ::_exit(writeAllTo(fds[1], out.data(), out.size()) ? 0 : 1);
        }
        ::close(fds[1]);
        if (k.pid < 0)
        {
            ::close(fds[0]);
            started = false;
            continue;
        }
        k.fd = fds[0];
        k.open = true;
    }
    // Everything each worker writes, read as it comes so no worker waits on a
    // full pipe.
    std::vector<pollfd> polls;
    std::vector<Worker*> polled;
    for (;;)
    {
        polls.clear();
        polled.clear();
        for (Worker& k : all)
            if (k.open)
            {
                polls.push_back(pollfd{k.fd, POLLIN, 0});
                polled.push_back(&k);
            }
        if (polls.empty())
            break;
        if (::poll(polls.data(), polls.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        for (std::size_t i = 0; i < polls.size(); ++i)
        {
            if (polls[i].revents == 0)
                continue; // nothing yet: a read would wait for this worker alone
            Worker& k = *polled[i];
            char buffer[1 << 16];
            const ssize_t r = ::read(k.fd, buffer, sizeof buffer);
            if (r > 0)
                k.got.append(buffer, static_cast<std::size_t>(r));
            else if (r == 0 || errno != EINTR)
            {
                ::close(k.fd);
                k.open = false;
            }
        }
    }
    bool allWell = started;
    for (Worker& k : all)
    {
        int status = 0;
        if (k.pid > 0)
            while (::waitpid(k.pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        if (k.pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            allWell = false;
    }
    if (!allWell)
    {
        // A worker that could not be started or did not finish: the ring
        // again, in this process.
        return search.expand(ring, 0, count, stop, [](const Key&) { return true; }, take);
    }
    for (const Worker& k : all)
    {
        const char* p = k.got.data();
        const char* const end = p + k.got.size();
        Record r;
        while (getRecord(p, end, r))
        {
            if (r.index != END)
            {
                take(r.index, r.move, r.key, r.copy);
                continue;
            }
            // How the worker's share ended, its index counted from the start of the ring.
            const Outcome o{static_cast<Outcome::What>(r.move), static_cast<std::uint32_t>(r.key.a + k.from),
                            static_cast<char>(r.key.b)};
            if (o.what != Outcome::Expanded)
                return o;
            break;
        }
    }
    return Outcome{Outcome::Expanded, static_cast<std::uint32_t>(count), '\0'};
}
} // namespace

C_SolveResult solveLevel(const std::string& letters, std::size_t maxBoards, const volatile std::sig_atomic_t* stop,
                         unsigned workers)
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
    Search search{board, copier, letters, true};
    for (; ring.size() > 0; ++result.depth)
    {
        // In this process or shared out alike: the boards of the ring in order,
        // each counted before it is tried, up to the limit; the first move
        // that completes the level ends the search.
        const std::size_t room = maxBoards > result.boards ? maxBoards - result.boards : 0;
        const std::size_t count = std::min(ring.size(), room);
        Ring next;
        const auto take = [&](std::uint32_t i, char m, const Key& k, std::string_view copy) {
            if (!seen.insert(k))
                return;
            parents.push_back(ring.node(i));
            moves.push_back(m);
            next.add(static_cast<std::uint32_t>(parents.size() - 1), copy);
        };
        Outcome ended{Outcome::Expanded, 0, '\0'};
        if (workers > 1 && count >= PARALLEL_RING)
            ended = expandInWorkers(search, ring, count, workers, seen, stop, take);
        else
            ended = search.expand(ring, 0, count, stop, [](const Key&) { return true; }, take);
        switch (ended.what)
        {
        case Outcome::Completed:
        {
            result.boards += ended.index + 1;
            std::string path(1, ended.move);
            for (std::uint32_t n = ring.node(ended.index); parents[n] != NO_PARENT; n = parents[n])
                path.insert(path.begin(), moves[n]);
            result.outcome = C_SolveResult::Solved;
            result.moves = path;
            return result;
        }
        case Outcome::Failed:
            result.boards += ended.index + 1;
            return failed(result);
        case Outcome::Stopped:
            result.boards += ended.index;
            result.outcome = C_SolveResult::Stopped;
            return result;
        case Outcome::Expanded:
            break;
        }
        result.boards += count;
        if (count < ring.size())
        {
            result.outcome = C_SolveResult::Limit;
            return result;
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
