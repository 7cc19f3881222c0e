// Developer and CI tool: replays solution files (a level file followed by a
// line of moves) through the game's own replay code, headless, and says for
// each whether the moves complete the level.
//
//   replay [-v] <solution file or folder>...
//
// One line per file: "completed", "died after: <moves>", "no player",
// "not completed after: <moves>", "stopped" or "cannot open". Exits 0 when
// every file completes its level, 1 when one does not, 2 on wrong usage.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <boost/filesystem.hpp>

#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"
#include "game/system.h"

namespace fs = boost::filesystem;

namespace
{
std::string describe(const C_ReplayResult& result)
{
    switch (result.outcome)
    {
    case C_ReplayResult::Completed: return "completed";
    case C_ReplayResult::Died: return "died after: " + result.moves;
    case C_ReplayResult::NoPlayer: return "no player";
    case C_ReplayResult::Stopped: return "stopped";
    case C_ReplayResult::Unfinished: return "not completed after: " + result.moves;
    case C_ReplayResult::NotFound: break;
    }
    return "cannot open";
}

// The files to replay, as absolute paths (the game works from its resource
// folder): a folder stands for the plain files directly in it, in name order.
bool collect(const std::vector<std::string>& args, std::vector<std::string>& files)
{
    bool ok = true;
    for (const std::string& arg : args)
    {
        boost::system::error_code ec;
        const fs::path p = fs::absolute(arg);
        if (fs::is_directory(p, ec))
        {
            std::string dir = p.string();
            if (dir.empty() || dir[dir.size() - 1] != '/')
                dir += "/";
            for (const std::string& f : C_System::getFilesInDirectory(dir))
                files.push_back(fs::absolute(f, dir).string());
        }
        else if (fs::exists(p, ec))
            files.push_back(p.string());
        else
        {
            std::cout << arg << ": cannot open\n";
            ok = false;
        }
    }
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    bool verbose = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "-v")
            verbose = true;
        else
            args.push_back(a);
    }
    if (args.empty())
    {
        std::cerr << "usage: replay [-v] <solution file or folder>...\n";
        return 2;
    }
    std::vector<std::string> files;
    bool ok = collect(args, files);

    // No waiting and no message box; a private support folder, since
    // completing a level writes the options.
    char support[] = "/tmp/mirvok-replay-XXXXXX";
    const bool haveSupport = mkdtemp(support) != nullptr;
    if (haveSupport)
        setenv("XDG_DATA_HOME", support, 1);
    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);
    std::streambuf* log = std::clog.rdbuf();
    std::ostringstream chatter;
    if (!verbose)
        std::clog.rdbuf(chatter.rdbuf());
    {
        std::streambuf* out = std::cout.rdbuf();
        std::ostringstream said;
        if (!verbose)
            std::cout.rdbuf(said.rdbuf());
        g_Game.fileIO.init(); // the resource folder becomes the working folder
        std::cout.rdbuf(out);
    }

    for (const std::string& path : files)
    {
        std::streambuf* out = std::cout.rdbuf();
        std::ostringstream said;
        if (!verbose)
            std::cout.rdbuf(said.rdbuf());
        g_Game.setState(STATE_PLAYING);
        const C_ReplayResult result = replaySolution(path);
        std::cout.rdbuf(out);
        std::cout << path << ": " << describe(result) << std::endl;
        ok = ok && result.outcome == C_ReplayResult::Completed;
    }
    if (files.empty())
        std::cout << "no solution files\n";

    std::clog.rdbuf(log);
    if (haveSupport)
    {
        boost::system::error_code ec;
        fs::remove_all(support, ec);
    }
    return ok ? 0 : 1;
}
