// Level designer's helper: finds a shortest move string that completes a level,
// by a breadth-first search over the game's own rules (headless, game/solver.h).
//
//   solve <level file> [--level N] [--waits] [--max-nodes N] [--jobs N]
//         [--replace COL,ROW,TEXT]... [--show MOVES]
//
// --level N     the level's number in the built-in set (default 1): level 14
//               shows its secret stairs.
// --waits       waiting (a blank) is tried as a move too.
// --max-nodes N give up after exploring N boards (default 3000000).
// --jobs N      search large rings of boards with N processes (default: the
//               machine's processors, at most 8); the answer is the same.
// --replace     puts TEXT at column COL, row ROW (from 1) of the level's rows
//               before it is read: one level character, or the two characters of
//               a cell of a wide level. May be given several times.
// --show MOVES  plays the moves instead and prints the board after each (stderr).
//
// Standard output, and the exit code:
//   solved:      the moves (U D L R, a blank for a wait) on a line of their own,
//                then "solved length=N boards=B seconds=S"                    0
//   unsolvable:  "unsolvable boards=B seconds=S": no move string completes it  1
//   at the limit: "limit boards=B seconds=S depth=D": no string of D moves or
//                fewer completes it                                            2
//   bad arguments or a level that cannot be read: a message on stderr          3
// B counts the boards explored. Everything the tool writes (the level as given
// to the loader, the options a completion saves) goes into a private folder
// under the system's temporary folder, removed before it exits.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/solver.h"
#include "game/system.h"

namespace fs = boost::filesystem;

namespace
{
const int EXIT_SOLVED = 0, EXIT_UNSOLVABLE = 1, EXIT_LIMIT = 2, EXIT_USAGE = 3;

const char* const USAGE =
    "usage: solve <level file> [--level N] [--waits] [--max-nodes N] [--jobs N] [--replace COL,ROW,TEXT]... "
    "[--show MOVES]\n";

volatile std::sig_atomic_t g_stop = 0;

// Swallows what it is given.
class NullBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
extern "C" void onSignal(int) { g_stop = 1; }

struct Arguments
{
    std::string path;
    unsigned level = 1;
    bool waits = false;
    std::size_t maxNodes = 3000000;
    unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<C_CellReplacement> replacements;
    bool show = false;
    std::string showMoves;
};

bool number(const std::string& s, unsigned long long& value)
{
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 18)
        return false;
    value = std::stoull(s);
    return true;
}

// "COL,ROW,TEXT"; whether the cell is on the board and TEXT fits it is the
// level's to say (replaceCells).
bool parseReplacement(const std::string& s, C_CellReplacement& r)
{
    const size_t first = s.find(',');
    const size_t second = first == std::string::npos ? first : s.find(',', first + 1);
    unsigned long long col, row;
    if (second == std::string::npos || !number(s.substr(0, first), col) ||
        !number(s.substr(first + 1, second - first - 1), row) || col > 100000 || row > 100000)
        return false;
    r.column = static_cast<int>(col);
    r.row = static_cast<int>(row);
    r.text = s.substr(second + 1);
    return true;
}

// False with a message on stderr for anything it does not understand.
bool parseArguments(int argc, char** argv, Arguments& a)
{
    if (argc < 2)
    {
        std::cerr << USAGE;
        return false;
    }
    a.path = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        unsigned long long n = 0;
        if (arg == "--waits")
            a.waits = true;
        else if (arg == "--level" && hasValue && number(argv[i + 1], n) && n <= 0xffffffffULL)
            a.level = static_cast<unsigned>(n), ++i;
        else if (arg == "--max-nodes" && hasValue && number(argv[i + 1], n) && n > 0)
            a.maxNodes = static_cast<std::size_t>(n), ++i;
        else if (arg == "--jobs" && hasValue && number(argv[i + 1], n) && n > 0 && n <= 256)
            a.jobs = static_cast<unsigned>(n), ++i;
        else if (arg == "--show" && hasValue)
            a.show = true, a.showMoves = argv[++i];
        else if (arg == "--replace" && hasValue)
        {
            C_CellReplacement r;
            if (!parseReplacement(argv[++i], r))
            {
                std::cerr << "solve: --replace wants COL,ROW,TEXT (the cell's column and row from 1, then "
                             "its characters), not \"" << argv[i] << "\"\n";
                return false;
            }
            a.replacements.push_back(r);
        }
        else
        {
            std::cerr << "solve: cannot use \"" << arg << "\"" << (hasValue ? "" : " here") << "\n" << USAGE;
            return false;
        }
    }
    if (a.show && a.showMoves.find_first_not_of("UDLR ") != std::string::npos)
    {
        std::cerr << "solve: --show takes moves made of U, D, L, R and blanks\n";
        return false;
    }
    return true;
}

// The private folder of one run, removed with everything in it however the
// run ends (a signal only stops the search, which then comes back here).
class PrivateFolder
{
public:
    PrivateFolder()
    {
        boost::system::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        std::string pattern = (base / "mirvok-solve-XXXXXX").string();
        if (mkdtemp(&pattern[0]) != nullptr)
            path = pattern;
    }
    ~PrivateFolder()
    {
        if (path.empty())
            return;
        boost::system::error_code ec;
        fs::remove_all(path, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    std::string path;
};

bool readFile(const std::string& path, std::string& text)
{
    boost::system::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in) || in.eof();
}

// One character per cell for --show: the upper piece, else the ground piece.
void printBoard(C_Board& board)
{
    // By type id; a fireball shows as "~", a lowered block as "8".
    static const std::string chars = std::string(" @\\0xcHmg(<PF+sp1G#i!T~ofb]wWr}MDl*$eK:_`");
    for (int y = 0; y < BOARD_HEIGHT; ++y)
    {
        std::string row;
        for (int x = 0; x < BOARD_WIDTH; ++x)
        {
            int id = board.getEntityType(x, y);
            if (id == 0)
            {
                id = board.getEntityTypeG(x, y);
                if (id == EID_STATICBLOCK)
                {
                    row += '8';
                    continue;
                }
            }
            row += (id >= 0 && id < static_cast<int>(chars.size())) ? chars[id] : '?';
        }
        if (row.find_first_not_of(' ') != std::string::npos)
            std::cerr << row << "\n";
    }
}

int show(const std::string& moves)
{
    printBoard(g_Game.board);
    for (char m : moves)
    {
        g_Game.playMove(m);
        std::cerr << "after '" << m << "', state " << g_Game.getState() << "\n";
        printBoard(g_Game.board);
        if (g_Game.getState() != STATE_PLAYING)
            break;
    }
    return g_Game.getState() == STATE_LEVEL_COMPLETE ? EXIT_SOLVED : EXIT_UNSOLVABLE;
}

int run(const Arguments& args, std::ostream& out)
{
    std::string text;
    if (!readFile(args.path, text))
    {
        std::cerr << "solve: cannot read " << args.path << "\n";
        return EXIT_USAGE;
    }
    std::string error;
    if (!replaceCells(text, args.replacements, error))
    {
        std::cerr << "solve: cannot replace: " << error << "\n";
        return EXIT_USAGE;
    }

    PrivateFolder folder;
    if (folder.path.empty())
    {
        std::cerr << "solve: cannot make a private folder in the temporary folder\n";
        return EXIT_USAGE;
    }
    // Completing a level saves the options: into the private folder.
    C_FileIO::appSuppPath = folder.path + "/";
    const std::string levelPath = folder.path + "/level";
    {
        std::ofstream level(levelPath, std::ios::binary);
        level << text;
        if (!level)
        {
            std::cerr << "solve: cannot write " << levelPath << "\n";
            return EXIT_USAGE;
        }
    }
    g_Game.currentLevel = args.level;
    g_Game.setState(STATE_PLAYING);
    // What the loader says about the level (an unknown character) is for the
    // designer: onto stderr, keeping standard output to the answer.
    std::streambuf* saved = std::cout.rdbuf(std::cerr.rdbuf());
    const bool loaded = g_Game.fileIO.loadLevel(levelPath, g_Game.board);
    std::cout.rdbuf(saved);
    if (!loaded || g_Game.getPlayerPtr() == nullptr)
    {
        std::cerr << "solve: cannot load the level " << args.path << "\n";
        return EXIT_USAGE;
    }
    g_Game.quickDeaths = true;
    if (args.show)
        return show(args.showMoves);

    const auto start = std::chrono::steady_clock::now();
    const C_SolveResult result = solveLevel(args.waits ? "UDLR " : "UDLR", args.maxNodes, &g_stop, args.jobs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ostringstream tail;
    tail << "boards=" << result.boards << " seconds=" << std::fixed << std::setprecision(2) << seconds;
    switch (result.outcome)
    {
    case C_SolveResult::Solved:
        out << result.moves << "\n" << "solved length=" << result.moves.size() << " " << tail.str() << "\n";
        return EXIT_SOLVED;
    case C_SolveResult::Unsolvable:
        out << "unsolvable " << tail.str() << "\n";
        return EXIT_UNSOLVABLE;
    case C_SolveResult::Limit:
        out << "limit " << tail.str() << " depth=" << result.depth << "\n";
        return EXIT_LIMIT;
    case C_SolveResult::Failed:
        std::cerr << "solve: a board of this level cannot be copied\n";
        return EXIT_USAGE;
    case C_SolveResult::Stopped:
        break;
    }
    std::cerr << "solve: stopped " << tail.str() << "\n";
    return 128 + SIGINT;
}
} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parseArguments(argc, argv, args))
        return EXIT_USAGE;

    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // The game's own chatter (loading, archives) stays out of the answer.
    std::ostream out(std::cout.rdbuf());
    NullBuffer chatter;
    std::streambuf* log = std::clog.rdbuf(&chatter);
    std::streambuf* said = std::cout.rdbuf(&chatter);
    int code = EXIT_USAGE;
    try
    {
        code = run(args, out);
    }
    catch (const std::bad_alloc&)
    {
        std::cerr << "solve: out of memory; a lower --max-nodes keeps within it\n";
    }
    out.flush();
    std::cout.rdbuf(said);
    std::clog.rdbuf(log);
    g_Game.board.clear();
    return code;
}
