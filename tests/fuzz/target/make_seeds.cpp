// Writes the generated starting files of the fuzzers (saved games of the shipped
// levels, options, record files):  make_seeds <reader> <folder>
#include <cstdio>

#include "fuzz/fuzz_entries.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_seeds save|options|solution <folder>\n");
        return 2;
    }
    fuzz::writeSeeds(argv[1], argv[2]);
    return 0;
}
