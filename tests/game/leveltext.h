// Level files for the loader tests, built from a header and rows.
#pragma once

#include <string>
#include <vector>

// The header line, then 24 rows of width characters (rows not given are blank,
// short ones padded with blanks), each ending with eol, then tail.
inline std::string levelText(const std::string& header, std::vector<std::string> rows, const std::string& eol = "\n",
                             const std::string& tail = "", size_t width = 32)
{
    while (rows.size() < 24)
        rows.push_back("");
    std::string text = header + eol;
    for (std::string r : rows)
    {
        if (r.size() < width)
            r += std::string(width - r.size(), ' ');
        text += r + eol;
    }
    return text + tail;
}
