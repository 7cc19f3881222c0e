#include "framework/boardcopy.h"
#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "framework/sevenbit.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_oserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_oserializer.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/serialization/extended_type_info_typeid.hpp>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

template class boost::archive::detail::archive_serializer_map<C_CopyOut>;
template class boost::archive::detail::archive_serializer_map<C_CopyIn>;

// The board written out in full is
//     the board's own fields (C_Board::serialize: gravity and the like), then
//     its four parts (its lists and its two layers)
//     the fields of every piece, in the order of their numbers (C_Entity::serialize
//         and its class's own)
// A piece is written as its number + 1 (0 for none). The board's listed pieces
// come first, in the order of its list, and then the others as their holders
// name them: a piece keeps its number as long as the list keeps its order.
//
// A copy says this against the copier's reference board (none: an empty one),
// and is laid out as
//     the offset where the pieces start          (4 bytes)
//     how many pieces the board lists            (4 bytes)
//     where the board's parts start              (4 x 4 bytes)
//     the board's fields before its parts, then each of its parts: how many
//         bytes at its start and how many at its end are those of the
//         reference's, then the bytes between
//     the pieces in the order of their numbers, in entries: 0, the piece's kind,
//         the length of its fields and its fields; or n > 0 and the number of a
//         piece of the reference: n pieces that are as the reference's from
//         that one on
// A move changes a few pieces and a few cells of a layer, and the rest of a
// copy is a few bytes. The copy is a function of the board written out in full
// and gives it back, so two copies against one reference are the same bytes
// exactly when the boards are.
// Numbers are written seven bits to a byte (framework/sevenbit.h).
namespace
{

using boost::archive::archive_exception;
using boost::archive::detail::basic_iserializer;
using boost::archive::detail::basic_oserializer;
using boost::archive::detail::basic_pointer_iserializer;
using boost::archive::detail::basic_pointer_oserializer;

const std::size_t HEADER = 8 + 4 * C_CopyOut::PARTS;

// A kind of piece with the library's serializers of its class for the two copy
// archives.
struct PieceClass
{
    const std::type_info* type = nullptr;
    const basic_oserializer* out = nullptr;
    const basic_iserializer* in = nullptr;
    unsigned version = 0;
    C_Entity* (*make)() = nullptr;
};

class Classes
{
public:
    Classes()
    {
#define MIRVOK_KIND_CLASS(id, enumerator, cls, version, alphabet, turn) add<cls>(id);
        MIRVOK_KINDS(MIRVOK_KIND_CLASS)
#undef MIRVOK_KIND_CLASS
        for (Slot& s : fast)
            s = Slot{nullptr, 0};
    }

    // The kind of the class of e, or 0 when it is no kind that a copy can hold.
    int kindOf(const C_Entity& e)
    {
        const std::type_info& type = typeid(e);
        const std::size_t start = (reinterpret_cast<std::uintptr_t>(&type) >> 4) % FAST;
        for (std::size_t n = 0, i = start; n < FAST; ++n, i = (i + 1) % FAST)
        {
            if (fast[i].type == &type)
                return fast[i].kind;
            if (fast[i].type == nullptr)
                break;
        }
        // First met: by the type's name, which holds even where two copies of
        // one type's description exist.
        int kind = 0;
        for (int k = 1; k <= KIND_COUNT; ++k)
            if (byKind[k].out != nullptr && byKind[k].in != nullptr && *byKind[k].type == type)
                kind = k;
        // The library hands the serializers the whole piece: the piece must
        // start where its C_Entity does, as it does with one line of bases.
        if (kind != 0 && dynamic_cast<const void*>(&e) != static_cast<const void*>(&e))
            kind = 0;
        for (std::size_t n = 0, i = start; n < FAST; ++n, i = (i + 1) % FAST)
            if (fast[i].type == nullptr)
            {
                fast[i] = Slot{&type, kind};
                break;
            }
        return kind;
    }

    // A kind whose pieces a copy can hold.
    const PieceClass* get(std::size_t kind) const
    {
        if (kind < 1 || kind > static_cast<std::size_t>(KIND_COUNT))
            return nullptr;
        const PieceClass& c = byKind[kind];
        return c.out != nullptr && c.in != nullptr ? &c : nullptr;
    }

private:
    template <class T> void add(int id)
    {
        PieceClass& c = byKind[id];
        c.type = &typeid(T);
        const boost::serialization::extended_type_info& eti =
            boost::serialization::singleton<boost::serialization::extended_type_info_typeid<T> >::get_const_instance();
        if (const auto* out = static_cast<const basic_pointer_oserializer*>(
                boost::archive::detail::archive_serializer_map<C_CopyOut>::find(eti)))
            c.out = &out->get_basic_serializer();
        if (const auto* in = static_cast<const basic_pointer_iserializer*>(
                boost::archive::detail::archive_serializer_map<C_CopyIn>::find(eti)))
            c.in = &in->get_basic_serializer();
        c.version = boost::serialization::version<T>::value;
        c.make = []() -> C_Entity* { return new T(); };
    }

    static const std::size_t FAST = 128; // more than there are kinds
    struct Slot
    {
        const std::type_info* type;
        int kind;
    };
    PieceClass byKind[KIND_COUNT + 1];
    Slot fast[FAST];
};

Classes& classes()
{
    static Classes all;
    return all;
}

std::uint32_t getWord(const char* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void putWord(char* p, std::uint32_t w) { std::memcpy(p, &w, sizeof w); }

} // namespace

std::uint64_t C_CopyOut::lastMark = 0;

C_CopyOut::C_CopyOut() : common_oarchive<C_CopyOut>(boost::archive::no_header) {}

C_CopyOut::~C_CopyOut() = default;

void C_CopyOut::start(std::string& buffer, const C_Board& board)
{
    out = &buffer;
    if (out->size() < 4096)
        out->resize(4096);
    base = cursor = &(*out)[0];
    limit = base + out->size();
    root = &board;
    pieces.clear();
    parts = 0;
    mark = ++lastMark;
}

bool C_CopyOut::numberOf(const C_Entity* e, std::size_t& n) const
{
    if (e->copyMark != mark)
        return false;
    n = e->copyNumber;
    return true;
}

void C_CopyOut::putLongCount(std::size_t n)
{
    char* at = room(10);
    cursor = sevenbit::put(at, n);
}

void C_CopyOut::grow(std::size_t n)
{
    const std::size_t length = used();
    out->resize(2 * out->size() + n);
    base = &(*out)[0];
    cursor = base + length;
    limit = base + out->size();
}

void C_CopyOut::insertBefore(std::size_t n, std::size_t extra)
{
    room(extra);
    char* last = cursor - n;
    std::memmove(last, last - extra, n);
}

void C_CopyOut::otherBoard()
{
    throw archive_exception(archive_exception::output_stream_error, "a piece of another board");
}

C_CopyIn::C_CopyIn() : common_iarchive<C_CopyIn>(boost::archive::no_header) {}

void C_CopyIn::fail() { throw archive_exception(archive_exception::input_stream_error); }

std::size_t C_CopyIn::getLongCount()
{
    std::size_t n = 0;
    if (!sevenbit::get(at, end, n))
        fail();
    return n;
}

C_Board* C_CopyIn::getBoard()
{
    char b;
    load_binary(&b, 1);
    if (b != 0 && b != 1)
        fail();
    return b == 1 ? root : nullptr;
}

namespace
{
// The fields of one piece, where they lie: in a copy, in the reference, or in
// the copier's record of the board as last left.
struct Part
{
    // Made in place, field by field: a part put together elsewhere and copied
    // in whole waits for its fields' stores to land.
    Part(int kind, const char* data, std::size_t size) : kind(kind), data(data), size(size) {}
    int kind;
    const char* data;
    std::size_t size;
};

// The fields of a piece are a few dozen bytes: compared here rather than by a
// call into the library.
bool sameBytes(const Part& a, const Part& b)
{
    if (a.size != b.size)
        return false;
    if (a.data == b.data)
        return true;
    std::size_t i = 0;
    for (; i + 8 <= a.size; i += 8)
    {
        std::uint64_t x, y;
        std::memcpy(&x, a.data + i, 8);
        std::memcpy(&y, b.data + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.size; ++i)
        if (a.data[i] != b.data[i])
            return false;
    return true;
}

// The board's own fields written out in full: the fields before its parts in
// [0, start[0]), part k in [start[k], start[k + 1]).
struct BoardBytes
{
    std::string bytes;
    std::size_t start[C_CopyOut::PARTS + 1] = {};
    std::size_t size() const { return start[C_CopyOut::PARTS]; }
    // Region 0 is the fields before the parts, region k + 1 part k.
    const char* region(int r) const { return bytes.data() + (r == 0 ? 0 : start[r - 1]); }
    std::size_t regionSize(int r) const { return start[r] - (r == 0 ? 0 : start[r - 1]); }
};
const int REGIONS = C_CopyOut::PARTS + 1;

// How many bytes a and b have in common at their start.
std::size_t commonStart(const char* a, const char* b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return i + static_cast<std::size_t>(__builtin_ctzll(x ^ y) / 8);
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many bytes a and b (each n long) have in common at their end.
std::size_t commonEnd(const char* a, const char* b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        std::uint64_t x, y;
        std::memcpy(&x, a + n - i - 8, 8);
        std::memcpy(&y, b + n - i - 8, 8);
        if (x != y)
            return i + static_cast<std::size_t>(__builtin_clzll(x ^ y) / 8);
    }
    while (i < n && a[n - 1 - i] == b[n - 1 - i])
        ++i;
    return i;
}

std::uint64_t partHash(const Part& p)
{
    const std::uint64_t K = 0x9e3779b97f4a7c15ULL;
    std::uint64_t h = static_cast<std::uint64_t>(p.kind) * K ^ p.size;
    std::size_t i = 0;
    for (; i + 8 <= p.size; i += 8)
    {
        std::uint64_t w;
        std::memcpy(&w, p.data + i, 8);
        h = (h ^ w) * K;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, p.data + i, p.size - i);
    h = (h ^ w) * K;
    return h ^ (h >> 32);
}

// What a copy says before its pieces are read.
struct Layout
{
    std::size_t listed = 0; // how many pieces the board lists
};

// Where each part of a copy's board starts, read from its header, the pieces'
// start last. False when they are out of order or out of the copy.
bool regionStarts(std::string_view copy, std::size_t (&at)[REGIONS + 1], std::size_t& listed)
{
    if (copy.size() < HEADER)
        return false;
    at[0] = HEADER;
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        at[k + 1] = getWord(copy.data() + 8 + 4 * k);
    at[REGIONS] = getWord(copy.data());
    listed = getWord(copy.data() + 4);
    for (int r = 0; r < REGIONS; ++r)
        if (at[r + 1] < at[r])
            return false;
    return at[REGIONS] <= copy.size();
}

// Walls and ice make up most of a level and seldom change. What their fields
// say, read through their getters: a piece that says the same as a piece of
// the reference would write the same bytes, and is taken as that one without
// writing them. These are all the fields the two classes write into a copy
// (C_Entity's and C_StaticBlock's serialize); the board copy tests hold the
// size of their fields to them.
struct Look
{
    int kind = 0; // 0: not a piece looked at so
    C_Coord pos, prevPos, turnStartPos;
    bool moved = false, touched = false;
    int buddy = 0;
    bool groundBlock = false, pushable = false, obsidian = false, rock = false, invisible = false;
    int imageType = 0;

    // Reads e, of the given kind, on board; false when it cannot be looked at so.
    bool read(const C_Entity& e, int of, const C_Board& board)
    {
        kind = 0;
        if ((of != EID_STATICBLOCK && of != EID_ICE) || e.getBoard() != &board || !e.getVisited().empty())
            return false;
        pos = e.getPos();
        prevPos = e.getPrevPos();
        turnStartPos = e.getTurnStartPos();
        moved = e.getMovedThisTurn();
        touched = e.touched();
        buddy = e.getBuddy();
        if (of == EID_STATICBLOCK)
        {
            const C_StaticBlock& b = static_cast<const C_StaticBlock&>(e);
            groundBlock = b.isGroundBlock();
            pushable = b.isPushable();
            obsidian = b.isObsidian();
            rock = b.isRock();
            invisible = b.isInvisible();
            imageType = b.getImageType();
        }
        kind = of;
        return true;
    }
    auto fields() const
    {
        return std::tie(kind, pos.x, pos.y, prevPos.x, prevPos.y, turnStartPos.x, turnStartPos.y, moved, touched,
                        buddy, groundBlock, pushable, obsidian, rock, invisible, imageType);
    }

    // Whether e, of the given kind, on board, says what this says.
    bool same(const C_Entity& e, int of, const C_Board& board) const
    {
        Look other;
        return kind == of && other.read(e, of, board) && other.fields() == fields();
    }
};
} // namespace

struct C_BoardCopier::State
{
    C_CopyOut out;
    C_CopyIn in;
    // The reference the copies are made against: its board written out in
    // full, and its pieces' fields; which of them has given fields.
    bool hasReference = false;
    BoardBytes referenceBoard;
    std::string referencePieces;
    std::vector<Part> referenceParts;
    std::unordered_map<std::uint64_t, std::uint32_t> referenceByFields;
    std::vector<Look> referenceLooks;
    // The board as the copier last left it: its copy, its board written out in
    // full, the fields of its pieces, and its pieces by number.
    std::string bytes;
    std::size_t length = 0;
    BoardBytes record;
    std::vector<Part> parts;
    Layout layout;
    std::vector<C_Entity*> pieces;
    bool known = false;     // the above describe the board as last left
    bool numbersOut = true; // out's numbers are those of pieces
    // Spare pieces by kind, for restores to fill in.
    std::vector<std::vector<C_Entity*> > spare = std::vector<std::vector<C_Entity*> >(KIND_COUNT + 1);
    // What a copy writes the board out into in full, and where the pieces' fields lie there.
    std::string work;
    // A piece as the reference's piece of that number, or fields written there.
    struct WorkPart
    {
        WorkPart(int kind, long reference, std::size_t start, std::size_t size)
            : kind(kind), reference(reference), start(start), size(size)
        {
        }
        int kind;
        long reference;
        std::size_t start, size;
    };
    std::vector<WorkPart> workParts;
    // What a restore works with.
    BoardBytes nextBoard;
    std::vector<Part> nextParts;
    std::vector<C_Entity*> nextPieces, dropped, retired, loose;
    std::vector<char> read;

    ~State()
    {
        for (std::vector<C_Entity*>& kind : spare)
            for (C_Entity* e : kind)
                delete e;
    }

    // Keeps a piece that nothing holds any more for a later restore.
    void keep(C_Entity* e)
    {
        const int kind = classes().kindOf(*e);
        if (kind == 0)
            delete e; // of a class no copy can hold: not worth keeping
        else
            spare[kind].push_back(e);
    }
    // Each of the pieces once.
    void keepAll(std::vector<C_Entity*>& list)
    {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (C_Entity* e : list)
            if (e != nullptr)
                keep(e);
        list.clear();
    }
    C_Entity* take(int kind)
    {
        std::vector<C_Entity*>& pool = spare[kind];
        if (pool.empty())
        {
            C_Entity* e = classes().get(kind)->make();
            if (dynamic_cast<void*>(e) != static_cast<void*>(e))
                C_CopyIn::fail();
            return e;
        }
        C_Entity* e = pool.back();
        pool.pop_back();
        return e;
    }
    // The number of a piece of the board as last left, or false. The number
    // the last copy gave it is tried first: another copy made since may have
    // numbered the piece for itself.
    bool numberOf(const C_Entity* e, std::size_t& n) const
    {
        if (numbersOut && out.numberOf(e, n) && n < pieces.size() && pieces[n] == e)
            return true;
        for (n = 0; n < pieces.size(); ++n)
            if (pieces[n] == e)
                return true;
        return false;
    }

    // The reference's region r, or nothing without a reference.
    std::string_view referenceRegion(int r) const
    {
        if (!hasReference)
            return std::string_view();
        return std::string_view(referenceBoard.region(r), referenceBoard.regionSize(r));
    }
    // The number of the reference's piece with these fields, or -1.
    long referenceNumber(const Part& p, std::size_t likely) const
    {
        if (!hasReference)
            return -1;
        if (likely < referenceParts.size() && referenceParts[likely].kind == p.kind &&
            sameBytes(referenceParts[likely], p))
            return static_cast<long>(likely);
        const auto found = referenceByFields.find(partHash(p));
        if (found == referenceByFields.end())
            return -1;
        const Part& r = referenceParts[found->second];
        return r.kind == p.kind && sameBytes(r, p) ? static_cast<long>(found->second) : -1;
    }

    void encode(const BoardBytes& full, std::size_t listed);
    bool parse(std::string_view copy, Layout& next);
    bool all(std::string_view copy, const Layout& next, C_Board& board, bool asLeft);
    bool changed(std::string_view copy, const Layout& next, C_Board& board);
    void fillIn(C_Board& board);
    void commit(std::string_view copy, const Layout& next, C_Board& board);
};

// Writes the copy of a board into bytes, against the reference: full is its
// board written out in full, workParts its pieces (their fields in work).
// parts then says where the pieces' fields lie.
void C_BoardCopier::State::encode(const BoardBytes& full, std::size_t listed)
{
    // Each entry takes its fields and a few numbers at most.
    std::size_t most = HEADER + full.size() + 10 * REGIONS;
    for (const WorkPart& p : workParts)
        most += p.size + 32;
    if (bytes.size() < most)
        bytes.resize(std::max(most, 2 * bytes.size()));
    char* const base = &bytes[0];
    char* at = base + HEADER;
    for (int r = 0; r < REGIONS; ++r)
    {
        if (r > 0)
            putWord(base + 8 + 4 * static_cast<std::size_t>(r - 1), static_cast<std::uint32_t>(at - base));
        const char* mine = full.region(r);
        const std::size_t size = full.regionSize(r);
        const std::string_view theirs = referenceRegion(r);
        const std::size_t both = std::min(size, theirs.size());
        const std::size_t head = commonStart(mine, theirs.data(), both);
        const std::size_t tail =
            commonEnd(mine + size - (both - head), theirs.data() + theirs.size() - (both - head), both - head);
        at = sevenbit::put(at, head);
        at = sevenbit::put(at, tail);
        const std::size_t middle = size - head - tail;
        std::memcpy(at, mine + head, middle);
        at += middle;
    }
    putWord(base, static_cast<std::uint32_t>(at - base));
    putWord(base + 4, static_cast<std::uint32_t>(listed));

    parts.clear();
    std::size_t runFrom = 0, run = 0;
    auto endRun = [&]() {
        if (run == 0)
            return;
        at = sevenbit::put(at, run);
        at = sevenbit::put(at, runFrom);
        run = 0;
    };
    for (const WorkPart& p : workParts)
    {
        if (p.reference >= 0)
        {
            const std::size_t from = static_cast<std::size_t>(p.reference);
            if (run == 0 || runFrom + run != from)
            {
                endRun();
                runFrom = from;
            }
            ++run;
            parts.push_back(referenceParts[from]);
            continue;
        }
        endRun();
        *at++ = 0;
        at = sevenbit::put(at, static_cast<std::size_t>(p.kind));
        at = sevenbit::put(at, p.size);
        std::memcpy(at, work.data() + p.start, p.size);
        parts.emplace_back(p.kind, at, p.size); // bytes is not resized again below
        at += p.size;
    }
    endRun();
    length = static_cast<std::size_t>(at - base);
}

// The layout of a copy, its board written out in full into nextBoard and
// where its pieces' fields lie into nextParts. False when the bytes are no
// copy against this copier's reference.
bool C_BoardCopier::State::parse(std::string_view copy, Layout& next)
{
    nextParts.clear();
    std::size_t at[REGIONS + 1];
    if (!regionStarts(copy, at, next.listed))
        return false;
    std::size_t size = 0;
    for (int r = 0; r < REGIONS; ++r)
        size += referenceRegion(r).size() + (at[r + 1] - at[r]);
    if (nextBoard.bytes.size() < size)
        nextBoard.bytes.resize(size);
    char* out = &nextBoard.bytes[0];
    for (int r = 0; r < REGIONS; ++r)
    {
        const char* p = copy.data() + at[r];
        const char* const end = copy.data() + at[r + 1];
        const std::string_view theirs = referenceRegion(r);
        std::size_t head, tail;
        if (!sevenbit::get(p, end, head) || !sevenbit::get(p, end, tail) || head > theirs.size() ||
            tail > theirs.size() - head)
            return false;
        std::memcpy(out, theirs.data(), head);
        out += head;
        std::memcpy(out, p, static_cast<std::size_t>(end - p));
        out += end - p;
        std::memcpy(out, theirs.data() + theirs.size() - tail, tail);
        out += tail;
        nextBoard.start[r] = static_cast<std::size_t>(out - nextBoard.bytes.data());
    }
    const char* p = copy.data() + at[REGIONS];
    const char* const end = copy.data() + copy.size();
    Classes& all = classes();
    while (p < end)
    {
        std::size_t run, kind, length;
        if (!sevenbit::get(p, end, run))
            return false;
        if (run > 0)
        {
            std::size_t from;
            if (!sevenbit::get(p, end, from) || from > referenceParts.size() || run > referenceParts.size() - from)
                return false;
            nextParts.insert(nextParts.end(), referenceParts.begin() + static_cast<std::ptrdiff_t>(from),
                             referenceParts.begin() + static_cast<std::ptrdiff_t>(from + run));
            continue;
        }
        if (!sevenbit::get(p, end, kind) || all.get(kind) == nullptr || !sevenbit::get(p, end, length) ||
            length > static_cast<std::size_t>(end - p))
            return false;
        nextParts.emplace_back(static_cast<int>(kind), p, length);
        p += length;
    }
    return next.listed <= nextParts.size();
}

// Reads the board's own fields from nextBoard, but for the parts in.skip
// names, then the fields of the pieces marked in read; nextPieces are the
// pieces by number.
void C_BoardCopier::State::fillIn(C_Board& board)
{
    const char* data = nextBoard.bytes.data();
    in.start(data, nextBoard.size(), board, nextPieces.data(), nextPieces.size());
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        in.partEnd[k] = data + nextBoard.start[k + 1];
    in >> board;
    if (!in.atEnd())
        C_CopyIn::fail();
    Classes& kinds = classes();
    for (std::size_t i = 0; i < nextParts.size(); ++i)
    {
        if (!read[i])
            continue;
        const Part& part = nextParts[i];
        const PieceClass* c = kinds.get(static_cast<std::size_t>(part.kind));
        in.start(part.data, part.size, board, nextPieces.data(), nextPieces.size());
        c->in->load_object_data(in, nextPieces[i], c->version);
        if (!in.atEnd())
            C_CopyIn::fail();
    }
}

// The board now is the copy's: remembers it as last left.
void C_BoardCopier::State::commit(std::string_view copy, const Layout& next, C_Board& board)
{
    // The board owns what it lists; a piece only a layer or another piece holds
    // (a flying fireball, a raft under its rider) is handed to it as well.
    for (std::size_t k = next.listed; k < nextPieces.size(); ++k)
        board.retire(nextPieces[k]);
    if (copy.data() != bytes.data())
    {
        if (bytes.size() < copy.size())
            bytes.resize(copy.size());
        std::memcpy(&bytes[0], copy.data(), copy.size());
        // The fields that lay in the copy now lie in the record of it.
        for (Part& p : nextParts)
            if (p.data >= copy.data() && p.data < copy.data() + copy.size())
                p.data = bytes.data() + (p.data - copy.data());
    }
    length = copy.size();
    layout = next;
    std::swap(record, nextBoard);
    parts.swap(nextParts);
    pieces.swap(nextPieces);
    known = true;
    numbersOut = false;
}

// Every piece read anew, into pieces the board held before where their kinds
// allow.
bool C_BoardCopier::State::all(std::string_view copy, const Layout& next, C_Board& board, bool asLeft)
{
    const std::string layoutText = board.levelData; // emptied with the pieces
    loose = board.releasePieces();
    if (asLeft && known)
        loose.insert(loose.end(), pieces.begin(), pieces.end()); // with those only a holder held
    known = false;
    keepAll(loose);
    nextPieces.clear();
    bool ok = true;
    try
    {
        for (const Part& part : nextParts)
            nextPieces.push_back(take(part.kind));
        read.assign(nextParts.size(), 1);
        std::fill(std::begin(in.skip), std::end(in.skip), false);
        fillIn(board);
    }
    catch (const std::exception&)
    {
        loose = board.releasePieces();
        loose.insert(loose.end(), nextPieces.begin(), nextPieces.end());
        keepAll(loose);
        ok = false;
    }
    board.levelData = layoutText;
    if (ok)
        commit(copy, next, board);
    return ok;
}

// Only the pieces whose fields differ from the board's as last left are read,
// and of the board's own parts only those that differ; every piece keeps its
// number, as the kinds of the numbers both copies have agree.
bool C_BoardCopier::State::changed(std::string_view copy, const Layout& next, C_Board& board)
{
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        in.skip[k] = sameBytes(Part{0, nextBoard.region(k + 1), nextBoard.regionSize(k + 1)},
                               Part{0, record.region(k + 1), record.regionSize(k + 1)});
    const std::size_t common = std::min(nextParts.size(), parts.size());
    board.takeRetired(retired);
    nextPieces.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(common));
    read.assign(nextParts.size(), 1);
    for (std::size_t i = 0; i < common; ++i)
        read[i] = !sameBytes(nextParts[i], parts[i]);
    // Pieces the board held that the copy has no number for: the last numbers
    // of a board that had more, and pieces the last move retired.
    dropped.assign(pieces.begin() + static_cast<std::ptrdiff_t>(common), pieces.end());
    for (C_Entity* e : retired)
    {
        std::size_t n;
        if (e != nullptr && !numberOf(e, n))
            dropped.push_back(e);
    }
    try
    {
        for (std::size_t i = common; i < nextParts.size(); ++i)
            nextPieces.push_back(take(nextParts[i].kind));
        fillIn(board);
    }
    catch (const std::exception&)
    {
        const std::string layoutText = board.levelData;
        loose = board.releasePieces();
        board.levelData = layoutText;
        loose.insert(loose.end(), nextPieces.begin(), nextPieces.end());
        loose.insert(loose.end(), pieces.begin(), pieces.end());
        loose.insert(loose.end(), dropped.begin(), dropped.end());
        keepAll(loose);
        dropped.clear();
        known = false;
        return false;
    }
    keepAll(dropped);
    commit(copy, next, board);
    return true;
}

C_BoardCopier::C_BoardCopier() : state(new State) {}

C_BoardCopier::~C_BoardCopier() = default;

std::string_view C_BoardCopier::bytes() const { return std::string_view(state->bytes.data(), state->length); }

bool C_BoardCopier::copy(C_Board& board)
{
    State& s = *state;
    C_CopyOut& out = s.out;
    Classes& kinds = classes();
    s.known = false;
    s.length = 0;
    s.parts.clear();
    s.workParts.clear();
    std::size_t listed = 0, boardEnd = 0;
    try
    {
        out.start(s.work, board);
        for (const C_Entity* e : board.getEntities())
            if (e != nullptr)
                out.number(e);
        listed = out.numbered().size();
        const C_Board& root = board;
        out << root;
        if (out.parts != C_CopyOut::PARTS)
            throw archive_exception(archive_exception::output_stream_error, "a board without its parts");
        boardEnd = out.used();
        // Writing a piece's fields may number pieces that only it holds. A
        // piece is most likely as the reference's piece after the one the
        // piece before it was as.
        std::size_t likely = 0;
        for (std::size_t k = 0; k < out.numbered().size(); ++k)
        {
            const C_Entity* e = out.numbered()[k];
            const int kind = kinds.kindOf(*e);
            if (kind == 0)
                throw archive_exception(archive_exception::unregistered_class, typeid(*e).name());
            if (likely < s.referenceLooks.size() && s.referenceLooks[likely].same(*e, kind, board))
            {
                s.workParts.emplace_back(kind, static_cast<long>(likely), 0, 0);
                ++likely;
                continue;
            }
            const PieceClass* c = kinds.get(static_cast<std::size_t>(kind));
            const std::size_t start = out.used();
            c->out->save_object_data(out, e);
            const std::size_t size = out.used() - start;
            const long n = s.referenceNumber(Part(kind, out.at(start), size), likely);
            s.workParts.emplace_back(kind, n, start, size);
            likely = n >= 0 ? static_cast<std::size_t>(n) + 1 : likely + 1;
        }
    }
    catch (const std::exception&)
    {
        s.workParts.clear();
        return false;
    }
    // The board written out in full becomes the record of the board as left.
    s.record.bytes.assign(out.at(0), boardEnd);
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        s.record.start[k] = out.partStart[k];
    s.record.start[C_CopyOut::PARTS] = boardEnd;
    s.encode(s.record, listed);
    s.layout.listed = listed;
    s.pieces.assign(out.numbered().size(), nullptr);
    for (std::size_t k = 0; k < s.pieces.size(); ++k)
        s.pieces[k] = const_cast<C_Entity*>(out.numbered()[k]);
    s.known = true;
    s.numbersOut = true;
    return true;
}

bool C_BoardCopier::keepAsReference(C_Board& board)
{
    State& s = *state;
    if (!copy(board))
        return false;
    // The board written out in full becomes the reference.
    std::size_t size = 0;
    for (const Part& p : s.parts)
        size += p.size;
    std::string pieces(size, '\0');
    std::vector<Part> parts;
    std::size_t at = 0;
    for (const Part& p : s.parts)
    {
        std::memcpy(&pieces[0] + at, p.data, p.size);
        parts.emplace_back(p.kind, pieces.data() + at, p.size);
        at += p.size;
    }
    s.referenceBoard = s.record;
    s.referencePieces.swap(pieces);
    s.referenceParts.swap(parts);
    s.referenceByFields.clear();
    for (std::size_t n = s.referenceParts.size(); n-- > 0;)
        s.referenceByFields[partHash(s.referenceParts[n])] = static_cast<std::uint32_t>(n);
    s.referenceLooks.assign(s.pieces.size(), Look());
    for (std::size_t n = 0; n < s.pieces.size(); ++n)
        s.referenceLooks[n].read(*s.pieces[n], s.referenceParts[n].kind, board);
    s.hasReference = true;
    // The copy of the board is now said against itself.
    s.workParts.clear();
    for (std::size_t n = 0; n < s.referenceParts.size(); ++n)
        s.workParts.emplace_back(s.referenceParts[n].kind, static_cast<long>(n), 0, 0);
    s.encode(s.record, s.layout.listed);
    return true;
}

bool C_BoardCopier::restore(std::string_view copy, C_Board& board, bool boardAsLeft)
{
    State& s = *state;
    const bool asLeft = boardAsLeft && s.known;
    if (asLeft && copy.data() == s.bytes.data() && copy.size() == s.length)
        return true; // the board is that copy already
    Layout next;
    if (!s.parse(copy, next))
        return false;
    bool sameKinds = asLeft && copy.data() != s.bytes.data();
    for (std::size_t i = 0; sameKinds && i < s.nextParts.size() && i < s.parts.size(); ++i)
        sameKinds = s.nextParts[i].kind == s.parts[i].kind;
    return sameKinds ? s.changed(copy, next, board) : s.all(copy, next, board, asLeft);
}

bool copyBoard(C_Board& board, std::string& out)
{
    C_BoardCopier copier;
    if (!copier.copy(board))
    {
        out.clear();
        return false;
    }
    out.assign(copier.bytes().data(), copier.bytes().size());
    return true;
}

bool restoreBoard(std::string_view copy, C_Board& board)
{
    C_BoardCopier copier;
    return copier.restore(copy, board);
}
