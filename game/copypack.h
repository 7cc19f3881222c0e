// Small, quick packing of board copies that differ little from one reference
// copy (the start of a search): the parts found in the reference are kept as
// its position and length, the rest as they are. A search keeps the boards it
// has yet to explore this way, at a tenth of their size or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class C_CopyPacker
{
public:
    explicit C_CopyPacker(std::string reference);

    // Appends the packed form of copy to out.
    void pack(const char* copy, std::size_t size, std::string& out) const;
    // The copy a packed form stands for, into out (replacing what it held).
    // False when the bytes are no packed form made with this reference.
    bool unpack(const char* packed, std::size_t size, std::string& out) const;

private:
    std::string reference;
    std::vector<std::uint32_t> where; // reference position by hash of 8 bytes, + 1
};
