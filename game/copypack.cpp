#include "game/copypack.h"

#include <cstring>

// The packed form is a run of pieces, each: the number of bytes taken as they
// are, those bytes, then the length of a stretch of the reference and where it
// starts; a stretch of length 0 ends the form. Numbers are written seven bits
// to a byte, low bits first.
namespace
{
const std::size_t WINDOW = 8;    // bytes that must agree before a stretch is used
const unsigned HASH_BITS = 12;

std::uint32_t hashAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return static_cast<std::uint32_t>((w * 0x9e3779b97f4a7c15ULL) >> (64 - HASH_BITS));
}

char* putNumber(char* out, std::size_t n)
{
    while (n >= 0x80)
    {
        *out++ = static_cast<char>((n & 0x7f) | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<char>(n);
    return out;
}

char* putBytes(char* out, const char* from, std::size_t n)
{
    std::memcpy(out, from, n);
    return out + n;
}

bool getNumber(const char*& p, const char* end, std::size_t& n)
{
    n = 0;
    for (int shift = 0; shift < 64 && p < end; shift += 7)
    {
        const unsigned char b = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}
} // namespace

C_CopyPacker::C_CopyPacker(std::string ref) : reference(std::move(ref)), where(std::size_t(1) << HASH_BITS, 0)
{
    // The first place of each window wins: stretches then run on as far as
    // they can from the start of a repeated part.
    for (std::size_t p = reference.size() >= WINDOW ? reference.size() - WINDOW + 1 : 0; p-- > 0;)
        where[hashAt(reference.data() + p)] = static_cast<std::uint32_t>(p + 1);
}

void C_CopyPacker::pack(const char* copy, std::size_t size, std::string& out) const
{
    // Written in place: every stretch stands for at least WINDOW bytes and costs
    // at most three numbers, so the form never grows past this.
    const std::size_t start = out.size();
    out.resize(start + 2 * size + 3 * 10 * (size / WINDOW + 2));
    char* const first = &out[start];
    char* at = first;
    const char* ref = reference.data();
    const std::size_t refSize = reference.size();
    std::size_t literalStart = 0, i = 0;
    std::size_t expected = 0; // where the reference would go on after the last stretch
    while (i + WINDOW <= size)
    {
        std::size_t from = refSize;
        if (expected + WINDOW <= refSize && std::memcmp(copy + i, ref + expected, WINDOW) == 0)
            from = expected;
        else if (const std::uint32_t w = where[hashAt(copy + i)])
        {
            if (w - 1 + WINDOW <= refSize && std::memcmp(copy + i, ref + w - 1, WINDOW) == 0)
                from = w - 1;
        }
        if (from == refSize)
        {
            ++i;
            continue;
        }
        std::size_t length = WINDOW;
        while (i + length < size && from + length < refSize && copy[i + length] == ref[from + length])
            ++length;
        at = putNumber(at, i - literalStart);
        at = putBytes(at, copy + literalStart, i - literalStart);
        at = putNumber(at, length);
        at = putNumber(at, from);
        i += length;
        literalStart = i;
        expected = from + length;
    }
    at = putNumber(at, size - literalStart);
    at = putBytes(at, copy + literalStart, size - literalStart);
    at = putNumber(at, 0);
    out.resize(start + static_cast<std::size_t>(at - first));
}

bool C_CopyPacker::unpack(const char* packed, std::size_t size, std::string& out) const
{
    out.clear();
    const char* p = packed;
    const char* const end = packed + size;
    for (;;)
    {
        std::size_t literal, length, from;
        if (!getNumber(p, end, literal) || static_cast<std::size_t>(end - p) < literal)
            return false;
        out.append(p, literal);
        p += literal;
        if (!getNumber(p, end, length))
            return false;
        if (length == 0)
            return p == end;
        if (!getNumber(p, end, from) || from > reference.size() || length > reference.size() - from)
            return false;
        out.append(reference, from, length);
    }
}
