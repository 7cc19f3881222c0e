// An input stream over bytes held in memory, for the archive readers: every
// length the archive library reads from the data (the size of a string, the
// count of a collection, both read as std::size_t) is refused when it is larger
// than the bytes still left, so no file, however it was made, can make the
// reader ask for more memory than the file itself holds.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace bounded_input_detail
{
// The bytes as a read-only, seekable stream buffer that knows what is left.
class Buffer : public std::streambuf
{
public:
    Buffer(const char* begin, std::size_t size);
    std::size_t left() const { return static_cast<std::size_t>(egptr() - gptr()); }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
};

// Built before the stream that reads from it.
struct BufferHolder
{
    BufferHolder(const char* begin, std::size_t size) : buffer(begin, size) {}
    Buffer buffer;
};
} // namespace bounded_input_detail

class C_BoundedInput : private bounded_input_detail::BufferHolder, public std::istream
{
public:
    // bytes must outlive the stream; they are not copied.
    explicit C_BoundedInput(const std::string& bytes);
    C_BoundedInput(const C_BoundedInput&) = delete;
    C_BoundedInput& operator=(const C_BoundedInput&) = delete;
    std::size_t bytesLeft() const { return buffer.left(); }
};
