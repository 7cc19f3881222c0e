#pragma once

// Numbers written seven bits to a byte, low bits first, the top bit of a byte
// saying that another follows: a number below 128 takes one byte. The board
// copies and their packing write their counts and offsets so.

#include <cstddef>

namespace sevenbit
{
// The bytes n takes.
inline std::size_t size(std::size_t n)
{
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7)
        ++bytes;
    return bytes;
}

// Writes n at at; where the writing ends.
inline char* put(char* at, std::size_t n)
{
    for (; n >= 0x80; n >>= 7)
        *at++ = static_cast<char>((n & 0x7f) | 0x80);
    *at++ = static_cast<char>(n);
    return at;
}

// Reads a number from p on, before end; false when none ends there.
inline bool get(const char*& p, const char* end, std::size_t& n)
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
} // namespace sevenbit
