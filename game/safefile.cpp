/*
 * Carries out the replacement in one function: the caller's callback fills a temporary file named
 * after the process id, and a single rename at the end puts it in place.
 */
#include "game/safefile.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error)
{
    const std::string temp = path + ".new" + std::to_string(static_cast<long>(getpid()));
    std::ofstream out(temp.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out)
    {
        if (error != nullptr)
            *error = "cannot open " + temp;
        return false;
    }
    const bool written = write(out);
    // Buffered bytes may meet a full disk only here, so the stream is tested after closing.
    out.flush();
    out.close();
    if (!written || out.fail())
    {
        // A reason the callback already stored in the same string is kept.
        if (error != nullptr && error->empty())
            *error = written ? "write failed" : "nothing written";
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        if (error != nullptr)
            *error = "cannot replace " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
