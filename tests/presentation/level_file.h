// Writes small narrow level files for tests that play the interface.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// The name line, then 24 rows of 32 characters (rows not given stay empty),
// then two blank lines: the loader reads a fixed-size block that reaches past
// the last row.
inline void writeLevelFile(const std::string& path, const std::string& name, const std::vector<std::string>& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << name << "\n";
    for (int y = 0; y < 24; ++y)
    {
        std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
        row.resize(32, ' ');
        out << row << "\n";
    }
    out << std::string(32, ' ') << "\n" << std::string(32, ' ') << "\n";
}
