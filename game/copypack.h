// Small, quick packing of board copies that differ little from one reference
// copy (the start of a search): the parts found in the reference are kept as
// its position and length, the rest as they are. A search keeps the boards it
// has yet to explore this way, at a tenth of their size or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class C_CopyPacker
{
public:
    explicit C_CopyPacker(std::string reference);

    // Appends the packed form of copy to out.
    void pack(const char* copy, std::size_t size, std::string& out) const;
    // The copy a packed form stands for, in a buffer of the packer's own that
    // the next unpack fills again. False when the bytes are no packed form
    // made with this reference.
    bool unpack(const char* packed, std::size_t size, std::string_view& out) const;
    // The same into out (replacing what it held).
    bool unpack(const char* packed, std::size_t size, std::string& out) const;

private:
    struct Buffer
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        // Room for n bytes, the first kept bytes kept.
        char* room(std::size_t n, std::size_t kept);
    };

    std::string reference;
    std::vector<std::uint32_t> where; // reference position by hash of 8 bytes, + 1
    mutable Buffer packed, unpacked;
};
