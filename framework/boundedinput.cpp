/*
 * Backs an input stream with bytes that stay in the caller's memory and ties number parsing to how
 * many of them remain. The stream extracts an unsigned long or unsigned long long through the
 * facet imbued in it, which parses as usual and then compares the result with what the buffer has
 * left. Buffer and facet share the read position, so the limit shrinks as reading advances and
 * grows again after a seek backwards.
 */
#include "framework/boundedinput.h"

#include <limits>
#include <locale>
#include <type_traits>

namespace bounded_input_detail
{
Buffer::Buffer(const char* begin, std::size_t size)
{
    char* b = const_cast<char*>(begin); // never written through: there is no put area
    setg(b, b, b + size);
}

Buffer::pos_type Buffer::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + off;
    // The end itself is a valid target: with 10 bytes, -3 from the end gives 7, and 0 gives 10
    // with nothing left.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

Buffer::pos_type Buffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}
} // namespace bounded_input_detail

namespace
{
// Only the overloads for these two types are overridden below; a length of another type would be
// read unbounded.
static_assert(std::is_same<std::size_t, unsigned long>::value || std::is_same<std::size_t, unsigned long long>::value,
              "the archive library reads lengths as std::size_t");

// Reads numbers as the classic locale does, but an unsigned number of the width
// of std::size_t that is larger than the bytes left fails the stream, which the
// archive library reports as an input error.
class LengthBound : public std::num_get<char>
{
public:
    explicit LengthBound(const bounded_input_detail::Buffer* buffer) : buffer(buffer) {}

protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long& v) const override
    {
        unsigned long value = 0;
        in = std::num_get<char>::do_get(in, end, io, err, value);
        return bounded(in, err, value, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long long& v) const override
    {
        unsigned long long value = 0;
        in = std::num_get<char>::do_get(in, end, io, err, value);
        return bounded(in, err, value, v);
    }

private:
    template <class T> iter_type bounded(iter_type in, std::ios_base::iostate& err, T value, T& v) const
    {
        // The digits are already consumed here: in "5 abc" four bytes remain after the 5, so 5 is
        // refused.
        if (!(err & std::ios_base::failbit) && value > buffer->left())
        {
            err |= std::ios_base::failbit;
            v = 0;
            return in;
        }
        v = value;
        return in;
    }

    const bounded_input_detail::Buffer* buffer;
};
} // namespace

C_BoundedInput::C_BoundedInput(const std::string& bytes)
    : BufferHolder(bytes.data(), bytes.size()), std::istream(&buffer)
{
    // The locale owns the facet and deletes it.
    imbue(std::locale(std::locale::classic(), new LengthBound(&buffer)));
}
