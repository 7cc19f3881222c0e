#pragma once

#include <sstream>
#include <string>

// The moves of a solution file's text: its last line made of move letters and
// blanks that starts with a letter.
inline std::string solutionMoves(const std::string& text)
{
    std::istringstream in(text);
    std::string line, moves;
    while (std::getline(in, line))
        if (!line.empty() && std::string("UDLR").find(line[0]) != std::string::npos &&
            line.find_first_not_of("UDLR ") == std::string::npos)
            moves = line;
    return moves;
}
