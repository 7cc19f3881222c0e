#include "framework/boardcopy.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "framework/entity.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_oserializer.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_oserializer.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/serialization/extended_type_info_typeid.hpp>

#include <algorithm>
#include <typeinfo>

template class boost::archive::detail::archive_serializer_map<C_CopyOut>;
template class boost::archive::detail::archive_serializer_map<C_CopyIn>;

namespace
{
using boost::archive::archive_exception;
using boost::archive::detail::basic_pointer_iserializer;
using boost::archive::detail::basic_pointer_oserializer;

// Each piece class met so far, with the library's serializers of it for the
// two copy archives; a copy names a class by its place in this list.
struct PieceClass
{
    const std::type_info* type;
    const basic_pointer_oserializer* out;
    const basic_pointer_iserializer* in;
};
std::vector<PieceClass>& pieceClasses()
{
    static std::vector<PieceClass> classes;
    return classes;
}

std::size_t classOf(const C_Entity& e)
{
    const std::type_info& type = typeid(e);
    std::vector<PieceClass>& classes = pieceClasses();
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (classes[i].type == &type)
            return i;
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (*classes[i].type == type)
            return i;
    const boost::serialization::extended_type_info* eti =
        boost::serialization::singleton<boost::serialization::extended_type_info_typeid<C_Entity> >::get_const_instance()
            .get_derived_extended_type_info(e);
    if (eti == nullptr)
        throw archive_exception(archive_exception::unregistered_class, type.name());
    const basic_pointer_oserializer* out = static_cast<const basic_pointer_oserializer*>(
        boost::archive::detail::archive_serializer_map<C_CopyOut>::find(*eti));
    const basic_pointer_iserializer* in = static_cast<const basic_pointer_iserializer*>(
        boost::archive::detail::archive_serializer_map<C_CopyIn>::find(*eti));
    if (out == nullptr || in == nullptr)
        throw archive_exception(archive_exception::unregistered_class, type.name());
    classes.push_back({&type, out, in});
    return classes.size() - 1;
}

// Numbers given to pieces while writing: an open-addressed table by address.
struct Slot
{
    const C_Entity* piece;
    std::size_t number;
};
} // namespace

struct C_CopyOut::Numbers
{
    std::vector<Slot> slots = std::vector<Slot>(256, Slot{nullptr, 0});
    std::vector<std::size_t> filled; // the slots in use, to empty them again
    std::size_t count = 0;

    void reset()
    {
        for (std::size_t i : filled)
            slots[i].piece = nullptr;
        filled.clear();
        count = 0;
    }

    static std::size_t hash(const C_Entity* p)
    {
        std::uintptr_t v = reinterpret_cast<std::uintptr_t>(p);
        v ^= v >> 17;
        v *= 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(v ^ (v >> 29));
    }
    // The number of p, or count when p is new (then numbered count).
    std::size_t find(const C_Entity* p)
    {
        if (2 * (count + 1) > slots.size())
            grow();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash(p) & mask;; i = (i + 1) & mask)
        {
            if (slots[i].piece == p)
                return slots[i].number;
            if (slots[i].piece == nullptr)
            {
                slots[i] = Slot{p, count};
                filled.push_back(i);
                return count++;
            }
        }
    }
    void grow()
    {
        std::vector<Slot> old(2 * slots.size(), Slot{nullptr, 0});
        old.swap(slots);
        filled.clear();
        const std::size_t mask = slots.size() - 1;
        for (const Slot& s : old)
            if (s.piece != nullptr)
            {
                std::size_t i = hash(s.piece) & mask;
                while (slots[i].piece != nullptr)
                    i = (i + 1) & mask;
                slots[i] = s;
                filled.push_back(i);
            }
    }
};

// One table serves the copies a thread makes one after the other.
thread_local std::unique_ptr<C_CopyOut::Numbers> C_CopyOut::spareNumbers;

C_CopyOut::C_CopyOut(std::string& out, const C_Board& root)
    : common_oarchive<C_CopyOut>(boost::archive::no_header), out(out), root(root),
      numbers(spareNumbers ? spareNumbers.release() : new Numbers)
{
    // Written in place over whatever room the string already has.
    out.resize(std::max<std::size_t>(out.capacity(), 4096));
}

C_CopyOut::~C_CopyOut()
{
    numbers->reset();
    spareNumbers.reset(numbers);
}

void C_CopyOut::putLongCount(std::size_t n)
{
    char* at = room(10);
    std::size_t k = 0;
    while (n >= 0x80)
    {
        at[k++] = static_cast<char>((n & 0x7f) | 0x80);
        n >>= 7;
    }
    at[k++] = static_cast<char>(n);
    used -= 10 - k;
}

// 0 for none, 1 for a piece met here first (its class and its fields follow),
// 2 + n for the piece numbered n.
void C_CopyOut::putPiece(const C_Entity* e)
{
    if (e == nullptr)
    {
        putCount(0);
        return;
    }
    const std::size_t before = numbers->count;
    const std::size_t n = numbers->find(e);
    if (n < before)
    {
        putCount(n + 2);
        return;
    }
    putCount(1);
    const std::size_t c = classOf(*e);
    putCount(c);
    pieceClasses()[c].out->get_basic_serializer().save_object_data(*this, dynamic_cast<const void*>(e));
}

void C_CopyOut::putBoard(const C_Board* b)
{
    if (b != nullptr && b != &root)
        throw archive_exception(archive_exception::output_stream_error, "a piece of another board");
    *room(1) = b == nullptr ? 0 : 1;
}

struct C_CopyIn::Numbers
{
    std::vector<C_Entity*> pieces;
};

struct C_BoardRestorer::Pool
{
    std::vector<std::vector<C_Entity*> > byClass; // spare pieces by class number
};

C_CopyIn::C_CopyIn(const char* data, std::size_t size, C_Board& root, C_BoardRestorer::Pool* spare)
    : common_iarchive<C_CopyIn>(boost::archive::no_header), at(data), end(data + size), root(root), spare(spare),
      numbers(new Numbers)
{
}

C_CopyIn::~C_CopyIn() { delete numbers; }

void C_CopyIn::fail() { throw archive_exception(archive_exception::input_stream_error); }

std::size_t C_CopyIn::getLongCount()
{
    std::size_t n = 0;
    for (int shift = 0; shift < 64; shift += 7)
    {
        if (at == end)
            fail();
        const unsigned char b = static_cast<unsigned char>(*at++);
        n |= static_cast<std::size_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0)
            return n;
    }
    fail();
}

C_Entity* C_CopyIn::getPiece()
{
    const std::size_t code = getCount();
    if (code == 0)
        return nullptr;
    std::vector<C_Entity*>& pieces = numbers->pieces;
    if (code >= 2)
    {
        if (code - 2 >= pieces.size())
            fail();
        return pieces[code - 2];
    }
    const std::size_t c = getCount();
    if (c >= pieceClasses().size())
        fail();
    const basic_pointer_iserializer* in = pieceClasses()[c].in;
    const unsigned version = in->get_basic_serializer().version();
    if (spare != nullptr && c < spare->byClass.size() && !spare->byClass[c].empty())
    {
        // A piece of the same class from before: its fields are all read anew.
        C_Entity* e = spare->byClass[c].back();
        spare->byClass[c].pop_back();
        pieces.push_back(e);
        in->get_basic_serializer().load_object_data(*this, dynamic_cast<void*>(e), version);
        return e;
    }
    void* memory = in->heap_allocation();
    // Every piece class derives from C_Entity alone, which starts the object;
    // the piece is numbered before its fields are read, as they may name it.
    C_Entity* e = static_cast<C_Entity*>(memory);
    pieces.push_back(e);
    in->load_object_ptr(*this, memory, version);
    if (dynamic_cast<void*>(e) != memory)
        fail();
    return e;
}

const std::vector<C_Entity*>& C_CopyIn::pieces() const { return numbers->pieces; }

C_Board* C_CopyIn::getBoard()
{
    char b;
    load_binary(&b, 1);
    if (b != 0 && b != 1)
        fail();
    return b == 1 ? &root : nullptr;
}

bool copyBoard(C_Board& board, std::string& out)
{
    out.clear();
    try
    {
        C_CopyOut archive(out, board);
        const C_Board& root = board;
        archive << root;
        archive.finish();
    }
    catch (const std::exception&)
    {
        out.clear();
        return false;
    }
    return true;
}

bool restoreBoard(const char* data, std::size_t size, C_Board& board)
{
    C_BoardRestorer restorer;
    return restorer.restore(data, size, board);
}

C_BoardRestorer::C_BoardRestorer() : pool(new Pool) {}

C_BoardRestorer::~C_BoardRestorer()
{
    for (std::vector<C_Entity*>& spare : pool->byClass)
        for (C_Entity* e : spare)
            delete e;
    delete pool;
}

bool C_BoardRestorer::restore(const char* data, std::size_t size, C_Board& board)
{
    const std::string layout = board.levelData; // emptied with the pieces
    for (C_Entity* e : board.releasePieces())
    {
        try
        {
            const std::size_t c = classOf(*e);
            if (pool->byClass.size() <= c)
                pool->byClass.resize(c + 1);
            pool->byClass[c].push_back(e);
        }
        catch (const std::exception&)
        {
            delete e; // of a class no copy can hold: not worth keeping
        }
    }
    board.levelData = layout;
    std::vector<C_Entity*> made;
    try
    {
        C_CopyIn archive(data, size, board, pool);
        archive >> board;
        if (!archive.atEnd())
            return false;
        made = archive.pieces();
    }
    catch (const std::exception&)
    {
        return false;
    }
    // The board owns what it lists; a piece only a layer or another piece holds
    // (a flying fireball) is handed to it, or every restore would leave one
    // behind.
    // Every listed piece was made here, so when as many were made as are
    // listed, there is no other (a piece listed twice aside).
    if (made.size() == board.getEntities().size())
        return true;
    std::vector<C_Entity*> listed = board.getEntities();
    std::sort(listed.begin(), listed.end());
    for (C_Entity* e : made)
        if (!std::binary_search(listed.begin(), listed.end(), e))
            board.retire(e);
    return true;
}
