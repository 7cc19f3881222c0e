#include "game/copypack.h"
#include "framework/sevenbit.h"

#include <algorithm>
#include <cstring>

// The packed form is a run of pieces, each: the number of bytes taken as they
// are, those bytes, then the length of a stretch of the reference and where it
// starts; a stretch of length 0 ends the form. Numbers are written seven bits
// to a byte, low bits first.
namespace
{
const std::size_t WINDOW = 8;    // bytes that must agree before a stretch is used
const unsigned HASH_BITS = 12;

bool isLittleEndian()
{
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

std::uint32_t hashAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return static_cast<std::uint32_t>((w * 0x9e3779b97f4a7c15ULL) >> (64 - HASH_BITS));
}

char* putBytes(char* out, const char* from, std::size_t n)
{
    std::memcpy(out, from, n);
    return out + n;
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
    char* const first = packed.room(2 * size + 3 * 10 * (size / WINDOW + 2), 0);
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
        const std::size_t most = std::min(size - i, refSize - from);
        std::size_t length = WINDOW;
        for (; length + 8 <= most; length += 8)
        {
            std::uint64_t a, b;
            std::memcpy(&a, copy + i + length, 8);
            std::memcpy(&b, ref + from + length, 8);
            if (a != b)
            {
                // The bytes that still agree, the first in memory lowest.
                const std::uint64_t d = a ^ b;
                length += static_cast<std::size_t>(isLittleEndian() ? __builtin_ctzll(d) : __builtin_clzll(d)) / 8;
                break;
            }
        }
        while (length < most && copy[i + length] == ref[from + length])
            ++length;
        at = sevenbit::put(at, i - literalStart);
        at = putBytes(at, copy + literalStart, i - literalStart);
        at = sevenbit::put(at, length);
        at = sevenbit::put(at, from);
        i += length;
        literalStart = i;
        expected = from + length;
    }
    at = sevenbit::put(at, size - literalStart);
    at = putBytes(at, copy + literalStart, size - literalStart);
    at = sevenbit::put(at, 0);
    out.append(first, static_cast<std::size_t>(at - first));
}

char* C_CopyPacker::Buffer::room(std::size_t n, std::size_t kept)
{
    if (size < n)
    {
        const std::size_t bigger = std::max(n, 2 * size);
        std::unique_ptr<char[]> more(new char[bigger]);
        if (kept > 0)
            std::memcpy(more.get(), bytes.get(), kept);
        bytes = std::move(more);
        size = bigger;
    }
    return bytes.get();
}

bool C_CopyPacker::unpack(const char* form, std::size_t size, std::string& out) const
{
    std::string_view copy;
    if (!unpack(form, size, copy))
        return false;
    out.assign(copy.data(), copy.size());
    return true;
}

bool C_CopyPacker::unpack(const char* form, std::size_t size, std::string_view& out) const
{
    const char* p = form;
    const char* const end = form + size;
    std::size_t used = 0;
    char* to = unpacked.room(reference.size() + 64, 0);
    for (;;)
    {
        std::size_t literal, length, from;
        if (!sevenbit::get(p, end, literal) || static_cast<std::size_t>(end - p) < literal)
            return false;
        if (unpacked.size - used < literal)
            to = unpacked.room(used + literal, used);
        std::memcpy(to + used, p, literal);
        used += literal;
        p += literal;
        if (!sevenbit::get(p, end, length))
            return false;
        if (length == 0)
        {
            out = std::string_view(to, used);
            return p == end;
        }
        if (!sevenbit::get(p, end, from) || from > reference.size() || length > reference.size() - from)
            return false;
        if (unpacked.size - used < length)
            to = unpacked.room(used + length, used);
        std::memcpy(to + used, reference.data() + from, length);
        used += length;
    }
}
