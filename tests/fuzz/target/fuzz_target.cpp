// A libFuzzer target for one of the game's file readers, chosen at build time
// (MIRVOK_FUZZ_READER names it; see fuzz/fuzz_entries.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace
{
const fuzz::Reader* reader = nullptr;
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;
} // namespace

// The game works from its resource folder, so the entries move there: the
// folders and files named on the command line, and the crash files written when
// no -artifact_prefix is given, are taken from where the fuzzer was started.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    reader = fuzz::findReader(MIRVOK_FUZZ_READER);
    if (reader == nullptr)
    {
        std::fprintf(stderr, "no reader named %s\n", MIRVOK_FUZZ_READER);
        std::abort();
    }
    char cwd[4096];
    const std::string here = getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" : std::string();
    static const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i)
    {
        std::string a = (*argv)[i];
        std::size_t value = 0; // where the path starts
        if (!a.empty() && a[0] == '-')
        {
            value = std::string::npos;
            for (const char* flag : pathFlags)
                if (a.compare(0, std::strlen(flag), flag) == 0)
                    value = std::strlen(flag);
            prefixed = prefixed || (value != std::string::npos && a[1] != 'd');
        }
        if (i > 0 && value < a.size() && a[value] != '/')
            a.insert(value, here);
        arguments.push_back(a);
    }
    if (!prefixed)
        arguments.push_back("-artifact_prefix=" + here);
    for (std::string& a : arguments)
        argumentPointers.push_back(&a[0]);
    argumentPointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = argumentPointers.data();
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    reader->run(data, size);
    return 0;
}
