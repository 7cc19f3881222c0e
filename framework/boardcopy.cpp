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
#include <typeinfo>
#include <vector>

template class boost::archive::detail::archive_serializer_map<C_CopyOut>;
template class boost::archive::detail::archive_serializer_map<C_CopyIn>;

// A copy is laid out as
//     the offset where the pieces' parts start   (4 bytes)
//     how many pieces the board lists            (4 bytes)
//     the offsets of the board's four parts      (4 x 4 bytes)
//     the board's own fields                     (C_Board::serialize: gravity
//         and the like, then the parts: its lists and its two layers)
//     one part per piece, in the order of their numbers:
//         its kind's id, the length of its fields, its fields (C_Entity::serialize
//         and its class's own)
// A piece is written as its number + 1 (0 for none). The board's listed pieces
// come first, in the order of its list, and then the others as their holders
// name them: a piece keeps its number as long as the list keeps its order, so
// a move that changes a few pieces changes only their parts and the board's.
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
// Where the fields of one piece lie in a copy.
struct Part
{
    int kind;
    std::size_t start, end;
};

// What a copy says before anything is read.
struct Layout
{
    std::size_t boardEnd = 0;               // where the pieces' parts start
    std::size_t listed = 0;                 // how many pieces the board lists
    std::size_t part[C_CopyOut::PARTS + 1]; // where the board's parts start, and boardEnd
};

// The layout of a copy and the parts of its pieces. False when the bytes are
// no copy.
bool parse(std::string_view copy, Layout& layout, std::vector<Part>& parts)
{
    parts.clear();
    if (copy.size() < HEADER)
        return false;
    layout.boardEnd = getWord(copy.data());
    layout.listed = getWord(copy.data() + 4);
    std::size_t last = HEADER;
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
    {
        layout.part[k] = getWord(copy.data() + 8 + 4 * k);
        if (layout.part[k] < last)
            return false;
        last = layout.part[k];
    }
    layout.part[C_CopyOut::PARTS] = layout.boardEnd;
    if (layout.boardEnd < last || layout.boardEnd > copy.size())
        return false;
    const char* p = copy.data() + layout.boardEnd;
    const char* const end = copy.data() + copy.size();
    Classes& all = classes();
    while (p < end)
    {
        std::size_t kind, length;
        if (!sevenbit::get(p, end, kind) || all.get(kind) == nullptr || !sevenbit::get(p, end, length) ||
            length > static_cast<std::size_t>(end - p))
            return false;
        const std::size_t start = static_cast<std::size_t>(p - copy.data());
        parts.push_back(Part{static_cast<int>(kind), start, start + length});
        p += length;
    }
    return layout.listed <= parts.size();
}

bool sameBytes(std::string_view a, const Part& pa, std::string_view b, const Part& pb)
{
    return pa.end - pa.start == pb.end - pb.start &&
           std::memcmp(a.data() + pa.start, b.data() + pb.start, pa.end - pa.start) == 0;
}
} // namespace

struct C_BoardCopier::State
{
    C_CopyOut out;
    C_CopyIn in;
    // The board as the copier last left it: its copy, and its pieces by number.
    std::string bytes;
    std::size_t length = 0;
    std::vector<Part> parts;
    Layout layout;
    std::vector<C_Entity*> pieces;
    bool known = false;     // the above describe the board as last left
    bool numbersOut = true; // out's numbers are those of pieces
    // Spare pieces by kind, for restores to fill in.
    std::vector<std::vector<C_Entity*> > spare = std::vector<std::vector<C_Entity*> >(KIND_COUNT + 1);
    // What a restore works with.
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

    bool all(std::string_view copy, const Layout& next, C_Board& board, bool asLeft);
    bool changed(std::string_view copy, const Layout& next, C_Board& board);
    void fillIn(std::string_view copy, const Layout& next, C_Board& board);
    void commit(std::string_view copy, const Layout& next, C_Board& board);
};

// Reads the board's own fields from the copy, but for the parts in.skip
// names, then the fields of the pieces marked in read; nextPieces are the
// pieces by number.
void C_BoardCopier::State::fillIn(std::string_view copy, const Layout& next, C_Board& board)
{
    in.start(copy.data() + HEADER, next.boardEnd - HEADER, board, nextPieces.data(), nextPieces.size());
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        in.partEnd[k] = copy.data() + next.part[k + 1];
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
        in.start(copy.data() + part.start, part.end - part.start, board, nextPieces.data(), nextPieces.size());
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
    }
    length = copy.size();
    layout = next;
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
        fillIn(copy, next, board);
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

// Only the pieces whose parts differ from the board's as last left are read,
// and of the board's own parts only those that differ; every piece keeps its
// number, as the kinds of the numbers both copies have agree.
bool C_BoardCopier::State::changed(std::string_view copy, const Layout& next, C_Board& board)
{
    const std::string_view last(bytes.data(), length);
    for (int k = 0; k < C_CopyOut::PARTS; ++k)
        in.skip[k] = sameBytes(copy, Part{0, next.part[k], next.part[k + 1]}, last,
                               Part{0, layout.part[k], layout.part[k + 1]});
    const std::size_t common = std::min(nextParts.size(), parts.size());
    board.takeRetired(retired);
    nextPieces.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(common));
    read.assign(nextParts.size(), 1);
    for (std::size_t i = 0; i < common; ++i)
        read[i] = !sameBytes(copy, nextParts[i], last, parts[i]);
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
        fillIn(copy, next, board);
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
    try
    {
        out.start(s.bytes, board);
        out.room(HEADER);
        for (const C_Entity* e : board.getEntities())
            if (e != nullptr)
                out.number(e);
        const std::size_t listed = out.numbered().size();
        const C_Board& root = board;
        out << root;
        const std::size_t boardEnd = out.used();
        // Writing a piece's fields may number pieces that only it holds.
        for (std::size_t k = 0; k < out.numbered().size(); ++k)
        {
            const C_Entity* e = out.numbered()[k];
            const int kind = kinds.kindOf(*e);
            if (kind == 0)
                throw archive_exception(archive_exception::unregistered_class, typeid(*e).name());
            const PieceClass* c = kinds.get(static_cast<std::size_t>(kind));
            out.putCount(static_cast<std::size_t>(kind));
            const std::size_t lengthAt = out.used();
            out.room(1);
            c->out->save_object_data(out, e);
            const std::size_t fields = out.used() - lengthAt - 1;
            const std::size_t extra = sevenbit::size(fields) - 1;
            if (extra > 0)
                out.insertBefore(fields, extra);
            sevenbit::put(out.at(lengthAt), fields);
            s.parts.push_back(Part{kind, out.used() - fields, out.used()});
        }
        if (out.parts != C_CopyOut::PARTS)
            throw archive_exception(archive_exception::output_stream_error, "a board without its parts");
        s.layout.boardEnd = boardEnd;
        s.layout.listed = listed;
        putWord(out.at(0), static_cast<std::uint32_t>(boardEnd));
        putWord(out.at(4), static_cast<std::uint32_t>(listed));
        for (int k = 0; k < C_CopyOut::PARTS; ++k)
        {
            s.layout.part[k] = out.partStart[k];
            putWord(out.at(8 + 4 * static_cast<std::size_t>(k)), static_cast<std::uint32_t>(out.partStart[k]));
        }
        s.layout.part[C_CopyOut::PARTS] = boardEnd;
    }
    catch (const std::exception&)
    {
        s.parts.clear();
        return false;
    }
    s.length = out.used();
    s.pieces.assign(out.numbered().size(), nullptr);
    for (std::size_t k = 0; k < s.pieces.size(); ++k)
        s.pieces[k] = const_cast<C_Entity*>(out.numbered()[k]);
    s.known = true;
    s.numbersOut = true;
    return true;
}

bool C_BoardCopier::restore(std::string_view copy, C_Board& board, bool boardAsLeft)
{
    State& s = *state;
    Layout next;
    if (!parse(copy, next, s.nextParts))
        return false;
    const bool asLeft = boardAsLeft && s.known;
    if (asLeft && copy.data() == s.bytes.data() && copy.size() == s.length)
        return true; // the board is that copy already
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
