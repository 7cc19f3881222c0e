#pragma once

// The archive pair behind in-memory copies of a board (framework/boardcopy.h).
// They run the pieces' own serialize functions, as a saved game does, but keep
// the bytes in memory and do the bookkeeping of pieces themselves: a piece is
// written as its number, and its fields in a part of the copy of their own, so
// a copy costs a few microseconds where the library's general archives spend a
// hundred. Copies live only inside one run of the program.
//
// A piece's serialize names, for these archives only, what a saved game leaves
// out but the next move still reads:
//     if constexpr (C_CopiesEverything<Archive>::value)
//         ar & slideDir;
// so that a board restored from a copy plays on exactly as the original would.

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/serialization.hpp>
#include <boost/serialization/version.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/coord.h"
#include "framework/entity.h"

class C_Board;
class C_Entity;

template <class Archive> struct C_CopiesEverything : std::false_type
{
};

namespace copyarchive
{
template <class T> struct Kind
{
    static const int value = 0;
};
template <class C, class Tr, class A> struct Kind<std::basic_string<C, Tr, A> >
{
    static const int value = 1;
};
template <class T, class A> struct Kind<std::vector<T, A> >
{
    static const int value = 2;
};
template <class K, class C, class A> struct Kind<std::set<K, C, A> >
{
    static const int value = 3;
};
template <class K, class V, class C, class A> struct Kind<std::map<K, V, C, A> >
{
    static const int value = 4;
};
template <class A, class B> struct Kind<std::pair<A, B> >
{
    static const int value = 5;
};
template <class T> struct Kind<boost::serialization::nvp<T> >
{
    static const int value = 6;
};
template <class T> constexpr int kindOf() { return Kind<typename std::remove_cv<T>::type>::value; }

// Fields of plain types, which a copy takes as they lie in memory: numbers,
// flags, and cells as their two numbers.
template <class T> struct Plain
{
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "a plain field is a number or a cell");
    static const std::size_t size = sizeof(T);
    static void put(char*& at, const T& t)
    {
        std::memcpy(at, &t, sizeof t);
        at += sizeof t;
    }
    static void get(const char*& at, T& t)
    {
        std::memcpy(&t, at, sizeof t);
        at += sizeof t;
    }
};
template <> struct Plain<C_Coord>
{
    static const std::size_t size = 2 * sizeof(int);
    static void put(char*& at, const C_Coord& c)
    {
        Plain<int>::put(at, c.x);
        Plain<int>::put(at, c.y);
    }
    static void get(const char*& at, C_Coord& c)
    {
        Plain<int>::get(at, c.x);
        Plain<int>::get(at, c.y);
    }
};
} // namespace copyarchive

// Writes the fields of a board and of its pieces into a buffer. A piece is
// written as its number (framework/boardcopy.cpp numbers them and writes each
// one's fields in a part of its own), so the bytes of a piece never depend on
// where it was first met.
class C_CopyOut : public boost::archive::detail::common_oarchive<C_CopyOut>
{
    friend class boost::archive::detail::interface_oarchive<C_CopyOut>;
    friend class boost::archive::save_access;

public:
    C_CopyOut();
    ~C_CopyOut();
    C_CopyOut(const C_CopyOut&) = delete;
    C_CopyOut& operator=(const C_CopyOut&) = delete;

    // Starts writing at the beginning of buffer, which grows as needed and never
    // shrinks: its size is room, used() what the copy holds. Pieces are numbered
    // anew; root is the board whose pointer the pieces hold.
    void start(std::string& buffer, const C_Board& root);

    template <class T> void save_override(const T& t) { put(t); }
    // The library's own record types: a copy writes none of them.
    void save_override(const boost::archive::version_type&) {}
    void save_override(const boost::archive::object_id_type&) {}
    void save_override(const boost::archive::object_reference_type&) {}
    void save_override(const boost::archive::class_id_type&) {}
    void save_override(const boost::archive::class_id_reference_type&) {}
    void save_override(const boost::archive::class_id_optional_type&) {}
    void save_override(const boost::archive::class_name_type&) {}
    void save_override(const boost::archive::tracking_type&) {}
    void save_binary(const void* p, std::size_t n)
    {
        if (n > 0)
            std::memcpy(room(n), p, n);
    }

    // The board's lists and layers, each a part of the copy of its own.
    static const int PARTS = 4;
    template <class T> void part(const T& t)
    {
        const int k = parts;
        if (parts < PARTS)
            partStart[parts++] = used();
        if constexpr (std::is_same<T, C_Entity* [LAYER_COLUMNS][LAYER_ROWS]>::value)
            putLayer(t, k);
        else
            put(t);
    }
    std::size_t partStart[PARTS] = {};
    int parts = 0;

    // Plain fields (copyarchive::Plain) in one record.
    template <class... T> void fields(const T&... f)
    {
        char* p = room((copyarchive::Plain<T>::size + ... + 0));
        (copyarchive::Plain<T>::put(p, f), ...);
    }

    // The number of e (from 0), numbering it when it is new.
    std::size_t number(const C_Entity* e);
    // The pieces numbered so far, in the order of their numbers.
    const std::vector<const C_Entity*>& numbered() const { return pieces; }
    // The number a piece was given in this copy, or false.
    bool numberOf(const C_Entity* e, std::size_t& n) const;
    // 0 for none, else its number + 1.
    void putPiece(const C_Entity* e) { putCount(e == nullptr ? 0 : number(e) + 1); }
    void putCount(std::size_t n)
    {
        if (n < 0x80)
            *room(1) = static_cast<char>(n);
        else if (n < 0x4000)
        {
            char* p = room(2);
            p[0] = static_cast<char>((n & 0x7f) | 0x80);
            p[1] = static_cast<char>(n >> 7);
        }
        else
            putLongCount(n);
    }
    std::size_t used() const { return static_cast<std::size_t>(cursor - base); }
    char* at(std::size_t offset) { return base + offset; }
    // Room for n bytes at the end, to be filled in by the caller.
    char* room(std::size_t n)
    {
        if (static_cast<std::size_t>(limit - cursor) < n)
            grow(n);
        char* p = cursor;
        cursor += n;
        return p;
    }
    // Makes the last n bytes written n + extra long, the extra bytes coming
    // before them (their place is left to the caller).
    void insertBefore(std::size_t n, std::size_t extra);

private:
    template <class T> void put(const T& t)
    {
        using namespace copyarchive;
        if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
            save_binary(&t, sizeof t);
        else if constexpr (std::is_pointer<T>::value)
        {
            typedef typename std::remove_cv<typename std::remove_pointer<T>::type>::type Pointee;
            if constexpr (std::is_same<Pointee, C_Board>::value)
                putBoard(t);
            else
                putPiece(t);
        }
        else if constexpr (std::is_array<T>::value && std::is_pointer<typename std::remove_extent<T>::type>::value &&
                           std::extent<T>::value <= 64)
        {
            // A column of cells, mostly empty: which are filled, then those.
            const std::size_t n = std::extent<T>::value;
            static const typename std::remove_extent<T>::type none[n] = {};
            char* mask = room((n + 7) / 8);
            if (std::memcmp(t, none, sizeof none) == 0)
            {
                std::memset(mask, 0, (n + 7) / 8);
                return;
            }
            std::uint64_t filled = 0;
            for (std::size_t i = n; i-- > 0;)
                filled = (filled << 1) | static_cast<std::uint64_t>(t[i] != nullptr);
            std::memcpy(mask, &filled, (n + 7) / 8);
            for (; filled != 0; filled &= filled - 1)
                putPiece(t[__builtin_ctzll(filled)]);
        }
        else if constexpr (std::is_array<T>::value)
        {
            for (const auto& e : t)
                put(e);
        }
        else if constexpr (kindOf<T>() == 1)
        {
            putCount(t.size());
            save_binary(t.data(), t.size() * sizeof(typename T::value_type));
        }
        else if constexpr (kindOf<T>() == 2 || kindOf<T>() == 3 || kindOf<T>() == 4)
        {
            putCount(t.size());
            for (const auto& e : t)
                put(e);
        }
        else if constexpr (kindOf<T>() == 5)
        {
            put(t.first);
            put(t.second);
        }
        else if constexpr (kindOf<T>() == 6)
            put(t.const_value());
        else
            boost::serialization::serialize_adl(*this, const_cast<T&>(t), boost::serialization::version<T>::value);
    }
    // A layer of the board, column by column. A move changes a few columns; a
    // column that holds the pieces it held when this archive last wrote the
    // layer, numbered as then, is written as then.
    static const int LAYER_COLUMNS = 32, LAYER_ROWS = 24;
    void putLayer(C_Entity* const (&layer)[LAYER_COLUMNS][LAYER_ROWS], int part)
    {
        LayerMemory& memory = layers[part & 1];
        // The numbers are those of then while the pieces numbered so far are.
        if (memory.numbered != pieces)
        {
            memory.numbered = pieces;
            for (Column& c : memory.columns)
                c.known = false;
        }
        bool numbersAsThen = true;
        for (int x = 0; x < LAYER_COLUMNS; ++x)
        {
            Column& c = memory.columns[x];
            if (numbersAsThen && c.known && std::memcmp(c.cells, layer[x], sizeof c.cells) == 0)
            {
                std::memcpy(room(c.size), c.bytes, c.size);
                continue;
            }
            const std::size_t start = used(), count = pieces.size();
            put(layer[x]);
            const std::size_t size = used() - start;
            // A column that numbers a piece met first here is not kept, and
            // nothing after it is taken as then.
            if (pieces.size() != count)
                numbersAsThen = false;
            c.known = numbersAsThen && size <= sizeof c.bytes;
            if (c.known)
            {
                std::memcpy(c.cells, layer[x], sizeof c.cells);
                std::memcpy(c.bytes, at(start), size);
                c.size = static_cast<unsigned char>(size);
            }
        }
    }
    struct Column
    {
        const C_Entity* cells[LAYER_ROWS];
        char bytes[4 + 3 * LAYER_ROWS];
        unsigned char size;
        bool known = false;
    };
    struct LayerMemory
    {
        std::vector<const C_Entity*> numbered;
        Column columns[LAYER_COLUMNS];
    };
    LayerMemory layers[2];

    void putBoard(const C_Board* b)
    {
        if (b != nullptr && b != root)
            otherBoard();
        *room(1) = b == nullptr ? 0 : 1;
    }
    [[noreturn]] static void otherBoard();
    void putLongCount(std::size_t n);
    void grow(std::size_t n);

    std::string* out = nullptr;
    char* base = nullptr;
    char* cursor = nullptr;
    char* limit = nullptr;
    const C_Board* root = nullptr;
    std::vector<const C_Entity*> pieces;
    // This copy's mark, unlike any other copy's in the run: a piece that bears
    // it has been numbered.
    std::uint64_t mark = 0;
    static std::uint64_t lastMark;
};

// Reads what C_CopyOut wrote into a board whose pieces are given beforehand by
// their numbers (framework/boardcopy.cpp makes them).
class C_CopyIn : public boost::archive::detail::common_iarchive<C_CopyIn>
{
    friend class boost::archive::detail::interface_iarchive<C_CopyIn>;
    friend class boost::archive::load_access;

public:
    C_CopyIn();
    C_CopyIn(const C_CopyIn&) = delete;
    C_CopyIn& operator=(const C_CopyIn&) = delete;

    // Reads from [data, data + size) next; a piece's number n stands for
    // pieces[n], and the board's pointer for root.
    void start(const char* data, std::size_t size, C_Board& root, C_Entity* const* pieces, std::size_t count)
    {
        at = data;
        end = data + size;
        this->root = &root;
        this->pieces = pieces;
        pieceCount = count;
        parts = 0;
    }

    template <class T> void load_override(T& t) { get(t); }
    void load_override(boost::archive::version_type&) {}
    void load_override(boost::archive::object_id_type&) {}
    void load_override(boost::archive::class_id_type&) {}
    void load_override(boost::archive::class_id_optional_type&) {}
    void load_override(boost::archive::class_name_type&) {}
    void load_override(boost::archive::tracking_type&) {}
    void load_binary(void* p, std::size_t n)
    {
        if (static_cast<std::size_t>(end - at) < n)
            fail();
        std::memcpy(p, at, n);
        at += n;
    }

    // A part of the board (C_CopyOut::part): left as it stands when skip
    // says so, the reading going on from where the part ends.
    template <class T> void part(T& t)
    {
        const int k = parts++;
        if (k < C_CopyOut::PARTS && skip[k])
            at = partEnd[k];
        else
            get(t);
    }
    bool skip[C_CopyOut::PARTS] = {};
    const char* partEnd[C_CopyOut::PARTS] = {};
    int parts = 0;

    template <class... T> void fields(T&... f)
    {
        const std::size_t n = (copyarchive::Plain<T>::size + ... + 0);
        if (static_cast<std::size_t>(end - at) < n)
            fail();
        const char* p = at;
        (copyarchive::Plain<T>::get(p, f), ...);
        at += n;
    }

    C_Entity* getPiece()
    {
        const std::size_t code = getCount();
        if (code == 0)
            return nullptr;
        if (code - 1 >= pieceCount)
            fail();
        return pieces[code - 1];
    }
    std::size_t getCount()
    {
        if (at != end && (static_cast<unsigned char>(*at) & 0x80) == 0)
            return static_cast<unsigned char>(*at++);
        if (end - at >= 2 && (static_cast<unsigned char>(at[1]) & 0x80) == 0)
        {
            const std::size_t n =
                (static_cast<unsigned char>(at[0]) & 0x7fu) | (static_cast<std::size_t>(static_cast<unsigned char>(at[1])) << 7);
            at += 2;
            return n;
        }
        return getLongCount();
    }
    bool atEnd() const { return at == end; }
    [[noreturn]] static void fail();

private:
    template <class T> void get(T& t)
    {
        using namespace copyarchive;
        if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
            load_binary(&t, sizeof t);
        else if constexpr (std::is_pointer<T>::value)
        {
            typedef typename std::remove_cv<typename std::remove_pointer<T>::type>::type Pointee;
            if constexpr (std::is_same<Pointee, C_Board>::value)
                t = getBoard();
            else if constexpr (std::is_same<Pointee, C_Entity>::value)
                t = getPiece();
            else
                t = checked<Pointee>(getPiece());
        }
        else if constexpr (std::is_array<T>::value && std::is_pointer<typename std::remove_extent<T>::type>::value &&
                           std::extent<T>::value <= 64)
        {
            const std::size_t n = std::extent<T>::value;
            const std::size_t maskBytes = (n + 7) / 8;
            if (static_cast<std::size_t>(end - at) < maskBytes)
                fail();
            // The mask put together in a register, and each cell written once:
            // a mask copied into memory piecemeal and read back whole, and a
            // column cleared before it is filled, each cost more than the
            // reading itself.
            std::uint64_t filled = 0;
            for (std::size_t b = 0; b < maskBytes; ++b)
                filled |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[b])) << (8 * b);
            at += maskBytes;
            if (n < 64 && (filled >> n) != 0)
                fail();
            for (std::size_t i = 0; i < n; ++i)
            {
                if ((filled >> i) & 1)
                    get(t[i]);
                else
                    t[i] = nullptr;
            }
        }
        else if constexpr (std::is_array<T>::value)
        {
            for (auto& e : t)
                get(e);
        }
        else if constexpr (kindOf<T>() == 1)
        {
            const std::size_t n = getCount();
            if (n > static_cast<std::size_t>(end - at) / sizeof(typename T::value_type))
                fail();
            t.resize(n);
            if (n > 0)
                load_binary(&t[0], n * sizeof(typename T::value_type));
        }
        else if constexpr (kindOf<T>() == 2)
        {
            // Every element takes a byte at least.
            const std::size_t n = getCount();
            if (n > static_cast<std::size_t>(end - at))
                fail();
            t.resize(n);
            for (auto& e : t)
                get(e);
        }
        else if constexpr (kindOf<T>() == 3 || kindOf<T>() == 4)
        {
            t.clear();
            for (std::size_t n = getCount(); n > 0; --n)
                getInto(t);
        }
        else if constexpr (kindOf<T>() == 5)
        {
            get(t.first);
            get(t.second);
        }
        else if constexpr (kindOf<T>() == 6)
            get(const_cast<typename std::remove_cv<T>::type&>(t).value());
        else
            boost::serialization::serialize_adl(*this, t, boost::serialization::version<T>::value);
    }
    template <class K, class C, class A> void getInto(std::set<K, C, A>& s)
    {
        K k{};
        get(k);
        s.insert(s.end(), k);
    }
    template <class K, class V, class C, class A> void getInto(std::map<K, V, C, A>& m)
    {
        std::pair<K, V> kv{};
        get(kv);
        m.insert(m.end(), kv);
    }
    template <class P> P* checked(C_Entity* e)
    {
        P* p = e == nullptr ? nullptr : dynamic_cast<P*>(e);
        if (e != nullptr && p == nullptr)
            fail();
        return p;
    }
    C_Board* getBoard();
    std::size_t getLongCount();

    const char* at = nullptr;
    const char* end = nullptr;
    C_Board* root = nullptr;
    C_Entity* const* pieces = nullptr;
    std::size_t pieceCount = 0;
};

inline std::size_t C_CopyOut::number(const C_Entity* e)
{
    if (e->copyMark != mark)
    {
        e->copyMark = mark;
        e->copyNumber = pieces.size();
        pieces.push_back(e);
    }
    return e->copyNumber;
}

template <> struct C_CopiesEverything<C_CopyOut> : std::true_type
{
};
template <> struct C_CopiesEverything<C_CopyIn> : std::true_type
{
};

// Every piece class exported for the saved games is then also instantiated for
// the copies.
BOOST_SERIALIZATION_REGISTER_ARCHIVE(C_CopyOut)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(C_CopyIn)

