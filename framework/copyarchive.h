#pragma once

// The archive pair behind in-memory copies of a board (framework/boardcopy.h).
// They run the pieces' own serialize functions, as a saved game does, but keep
// the bytes in memory and do the bookkeeping of pieces themselves: a piece is
// numbered in the order it is first met and found again by its number, so a
// copy costs a few microseconds where the library's general archives spend a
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

#include "framework/boardcopy.h"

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
} // namespace copyarchive

// Writes a copy, appending to a string.
class C_CopyOut : public boost::archive::detail::common_oarchive<C_CopyOut>
{
    friend class boost::archive::detail::interface_oarchive<C_CopyOut>;
    friend class boost::archive::save_access;

public:
    C_CopyOut(std::string& out, const C_Board& root);
    ~C_CopyOut();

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
    // Cuts the string to what was written.
    void finish() { out.resize(used); }

    // A piece by its number; met for the first time, its class and fields.
    void putPiece(const C_Entity* e);
    void putCount(std::size_t n)
    {
        if (n < 0x80)
            *room(1) = static_cast<char>(n);
        else
            putLongCount(n);
    }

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
            std::uint64_t filled = 0;
            for (std::size_t i = 0; i < n; ++i)
                filled |= static_cast<std::uint64_t>(t[i] != nullptr) << i;
            std::memcpy(room((n + 7) / 8), &filled, (n + 7) / 8);
            for (; filled != 0; filled &= filled - 1)
                put(t[__builtin_ctzll(filled)]);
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
    void putBoard(const C_Board* b);
    void putLongCount(std::size_t n);
    char* room(std::size_t n)
    {
        if (out.size() - used < n)
            out.resize(2 * out.size() + n);
        char* at = &out[used];
        used += n;
        return at;
    }

    std::string& out;
    std::size_t used = 0;
    const C_Board& root;
    struct Numbers;
    Numbers* numbers;
    static thread_local std::unique_ptr<Numbers> spareNumbers;
};

// Reads a copy from memory into the board it is restored into.
class C_CopyIn : public boost::archive::detail::common_iarchive<C_CopyIn>
{
    friend class boost::archive::detail::interface_iarchive<C_CopyIn>;
    friend class boost::archive::load_access;

public:
    // Pieces are taken from spare (by class) where it has one, else made.
    C_CopyIn(const char* data, std::size_t size, C_Board& root, C_BoardRestorer::Pool* spare = nullptr);
    ~C_CopyIn();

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

    C_Entity* getPiece();
    std::size_t getCount()
    {
        if (at != end && (static_cast<unsigned char>(*at) & 0x80) == 0)
            return static_cast<unsigned char>(*at++);
        return getLongCount();
    }
    // Every piece the copy made, in the order made.
    const std::vector<C_Entity*>& pieces() const;
    bool atEnd() const { return at == end; }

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
            std::uint64_t filled = 0;
            load_binary(&filled, (n + 7) / 8);
            for (std::size_t i = 0; i < n; ++i)
                t[i] = nullptr;
            for (; filled != 0; filled &= filled - 1)
            {
                const int i = __builtin_ctzll(filled);
                if (static_cast<std::size_t>(i) >= n)
                    fail();
                get(t[i]);
            }
        }
        else if constexpr (std::is_array<T>::value)
        {
            for (auto& e : t)
                get(e);
        }
        else if constexpr (kindOf<T>() == 1)
        {
            t.resize(getCount());
            if (!t.empty())
                load_binary(&t[0], t.size() * sizeof(typename T::value_type));
        }
        else if constexpr (kindOf<T>() == 2)
        {
            t.resize(getCount());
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
    [[noreturn]] void fail();

    const char* at;
    const char* end;
    C_Board& root;
    C_BoardRestorer::Pool* spare;
    struct Numbers;
    Numbers* numbers;
};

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

