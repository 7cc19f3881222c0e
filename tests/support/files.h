#pragma once

// Whole-file reads and writes for tests that build or inspect files on disk.

#include <fstream>
#include <sstream>
#include <string>

// The file's bytes, or an empty text when it cannot be opened.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the file with text.
inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << text;
}
