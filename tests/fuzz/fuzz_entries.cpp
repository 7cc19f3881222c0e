#include "fuzz/fuzz_entries.h"

#include <cmath>
#include <csignal>
#include <pthread.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "framework/archive.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"
#include "game/system.h"

namespace fs = boost::filesystem;

// The sanitizers' own hook (a weak no-op where they are not built in).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*)(void)) {}

namespace fuzz
{
namespace
{
// Where the entries put the files they hand to the readers.
std::string workDir;

class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = workDir + name;
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

// A check of this file that failed: a reader let something through that the
// game cannot live with.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// The same moves for the same input on every build (the regression cases are
// replayed by a build of another compiler): FNV-1a over the bytes seeds a
// generator whose sequence the standard fixes.
std::uint32_t inputHash(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// Plays moves as the arrow keys and the space bar do, until the level is won,
// the player dies or the moves run out. Each turn's work is bounded by the
// game's rules alone: a turn that does not end is a hang for the fuzzer.
void playMoves(std::uint32_t seed, int count)
{
    std::minstd_rand random(seed == 0 ? 1 : seed);
    for (int i = 0; i < count && g_Game.playMove("UDRL "[random() % 5]); ++i)
        ;
}

// Puts the controller back as a fresh start left it, so that one input cannot
// change what the next one does.
void resetGame()
{
    g_Game.board.clear();
    g_Game.board.setLevelName("");
    g_Game.board.setAuthor("");
    g_Game.board.tileset.clear();
    g_Game.setSecretLevel(false);
    g_Game.useDefaultLevels();
    g_Game.setState(STATE_PLAYING);
    g_Game.eraseMessage();
    g_Game.saveQueue->popAll(); // a death queues a play record
    C_System::clearShownMessageBoxes();
}

void resetOptions()
{
    g_Game.currentLevel = 1;
    g_Game.curPage = 1;
    g_Game.soundOn = true;
    g_Game.completedLevels.clear();
    g_Game.defaultLevels = true;
    g_Game.localization = "en";
    g_Game.setCheckUpdates(true);
    g_Game.setSendUsage(true);
    C_Game::prefsSaved = false;
    g_Game.prevOptionsVersion = 23;
}

struct Options
{
    std::uint32_t currentLevel;
    unsigned curPage;
    bool soundOn;
    std::map<std::string, bool> completedLevels;
    bool defaultLevels;
    std::string localization;
    bool checkUpdates, sendUsage, prefsSaved;

    static Options now()
    {
        return {g_Game.currentLevel, g_Game.curPage, g_Game.soundOn, g_Game.completedLevels, g_Game.defaultLevels,
                g_Game.localization, g_Game.getCheckUpdates(), g_Game.getSendUsage(), C_Game::prefsSaved.load()};
    }
    bool operator==(const Options& o) const
    {
        return currentLevel == o.currentLevel && curPage == o.curPage && soundOn == o.soundOn &&
               completedLevels == o.completedLevels && defaultLevels == o.defaultLevels &&
               localization == o.localization && checkUpdates == o.checkUpdates && sendUsage == o.sendUsage &&
               prefsSaved == o.prefsSaved;
    }
};

bool sameRecord(const C_LevelRecord& a, const C_LevelRecord& b)
{
    const bool sameSeconds = a.seconds == b.seconds || (std::isnan(a.seconds) && std::isnan(b.seconds));
    return a.level == b.level && a.userLevel == b.userLevel && a.name == b.name && a.author == b.author &&
           a.levelData == b.levelData && a.solution == b.solution && a.completed == b.completed && sameSeconds;
}

void removeMatching(const std::string& folder, const std::string& prefix)
{
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().compare(0, prefix.size(), prefix) == 0)
            fs::remove_all(it->path(), ec);
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> filesIn(const std::string& folder)
{
    return C_System::getFilesInDirectory(folder);
}
} // namespace

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {{"level", levelText},
                                            {"save", savedGame},
                                            {"options", optionsFile},
                                            {"solution", recordFile},
                                            {"replay", replayFile}};
    return all;
}

const Reader* findReader(const std::string& name)
{
    for (const Reader& r : readers())
        if (name == r.name)
            return &r;
    return nullptr;
}

namespace
{
// The game's trial read of a saved game runs in a child process; a file that
// crashes it is simply refused. The sanitizers' and the fuzzer's crash handlers
// would take that for a finding of this process: the child ends the plain way.
void plainCrashesInChild()
{
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(sig, SIG_DFL);
    __sanitizer_set_death_callback(nullptr);
}
} // namespace

void setUp()
{
    if (!workDir.empty())
        return;
    pthread_atfork(nullptr, nullptr, plainCrashesInChild);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/mirvok-fuzz-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        fail("cannot make a temporary folder");
    static std::string root;
    root = buf.data();
    std::atexit([] {
        boost::system::error_code ec;
        fs::remove_all(root, ec);
    });
    workDir = root + "/work/";
    boost::system::error_code ec;
    fs::create_directories(workDir, ec);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);
    if (std::getenv("MIRVOK_FUZZ_VERBOSE") == nullptr)
    {
        static NullBuffer nothing;
        std::cout.rdbuf(&nothing);
        std::clog.rdbuf(&nothing);
    }
    g_Game.fileIO.init(); // the resource folder becomes the working folder
    resetOptions();
    resetGame();
}

void levelText(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string path = writeInput("level", data, size);
    if (g_Game.fileIO.loadLevel(path, g_Game.board))
        playMoves(inputHash(data, size), 40);
    resetGame();
}

void savedGame(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string path = writeInput("save", data, size);
    // The archive library trusts its file (object numbers can name an object of
    // another class), so the game's first read of a save runs in a child
    // process that may crash: that only refuses the file. What is looked for
    // here is a file that gets past that read and then breaks the game.
    if (g_Game.fileIO.loadSavedLevel(path))
        playMoves(inputHash(data, size), 40);
    removeMatching(workDir, "save");
    resetGame();
}

void optionsFile(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string supportDir = C_FileIO::appSuppPath;
    writeInput("options", data, size);
    fs::copy_file(workDir + "options", supportDir + "options", fs::copy_option::overwrite_if_exists);
    g_Game.fileIO.loadGameOptions();
    // Whatever was read is what the next exit writes: it must read back as it was.
    const Options read = Options::now();
    g_Game.fileIO.saveGameOptions();
    resetOptions();
    g_Game.completedLevels["changed"] = true;
    g_Game.fileIO.loadGameOptions();
    if (!(Options::now() == read))
        fail("the options written after reading this file read back differently");
    removeMatching(supportDir, "options");
    resetOptions();
    resetGame();
}

void recordFile(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string path = writeInput("solution", data, size);
    const std::vector<C_LevelRecord> records = loadUsageFile(path);
    // The records read are written back whole.
    if (!saveUsageFile(path, records))
        fail("the records read from this file could not be written back");
    const std::vector<C_LevelRecord> again = loadUsageFile(path);
    if (again.size() != records.size())
        fail("the records written after reading this file read back as " + std::to_string(again.size()) +
             " instead of " + std::to_string(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!sameRecord(records[i], again[i]))
            fail("record " + std::to_string(i) + " read back differently");
    removeMatching(workDir, "solution");
}

void replayFile(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string path = writeInput("replay", data, size);
    replaySolution(path);
    resetGame();
}

// ---------------------------------------------------------------- seeds

namespace
{
// The shipped levels and, for each that has a solution, the board part-way
// through it (pieces moved, switches thrown, beams laid).
void writeSaveSeeds(const std::string& folder)
{
    for (const std::string& level : filesIn("levels/"))
    {
        if (level.find("secret") != std::string::npos)
        {
            fs::copy_file(level, folder + "/secret", fs::copy_option::overwrite_if_exists);
            continue;
        }
        resetGame();
        if (!g_Game.fileIO.loadLevel(level, g_Game.board))
            continue;
        const std::string name = fs::path(level).filename().string();
        const std::string moves = solutionMoves(readAll("level_tests/" + name));
        for (int part = 0; part < 2; ++part)
        {
            std::ofstream out((folder + "/" + name + (part == 0 ? "" : "-played")).c_str(), std::ios::binary);
            writeBoardArchive(out, g_Game.board);
            if (moves.empty())
                break;
            for (std::size_t i = 0; i < moves.size() / 2 && g_Game.playMove(moves[i]); ++i)
                ;
        }
    }
    resetGame();
}

void writeOptionsSeeds(const std::string& folder)
{
    const std::string options = C_FileIO::appSuppPath + "options";
    resetOptions();
    g_Game.fileIO.saveGameOptions();
    fs::copy_file(options, folder + "/first-start", fs::copy_option::overwrite_if_exists);
    g_Game.currentLevel = 17;
    g_Game.curPage = 3;
    g_Game.soundOn = false;
    g_Game.defaultLevels = false;
    g_Game.localization = "fr";
    g_Game.setSendUsage(false);
    C_Game::prefsSaved = true;
    for (int i = 1; i <= 14; ++i)
        g_Game.completedLevels["level" + std::to_string(i)] = true;
    g_Game.completedLevels["userlevel2"] = true;
    g_Game.fileIO.saveGameOptions();
    fs::copy_file(options, folder + "/played", fs::copy_option::overwrite_if_exists);
    removeMatching(C_FileIO::appSuppPath, "options");
    resetOptions();
}

void writeRecordSeeds(const std::string& folder)
{
    saveUsageFile(folder + "/empty", {});
    std::vector<C_LevelRecord> records;
    for (const std::string& file : filesIn("level_tests/"))
    {
        const std::string text = readAll(file);
        const std::string name = fs::path(file).filename().string();
        const bool wide = !text.empty() && text[0] == '*';
        std::string moves = text.substr(text.rfind('\n', text.size() - 2) + 1);
        if (!moves.empty() && moves.back() == '\n')
            moves.pop_back();
        records.emplace_back(static_cast<std::uint32_t>(records.size() + 1), name.find("user") != std::string::npos,
                             name, wide ? "someone" : "", text.substr(0, std::min<std::size_t>(text.size(), 900)),
                             moves, records.size() % 2 == 0, 12.5L * static_cast<long double>(records.size()));
        if (records.size() == 1)
            saveUsageFile(folder + "/one", records);
        if (records.size() == 4)
            break;
    }
    saveUsageFile(folder + "/four", records);
}
} // namespace

void writeSeeds(const std::string& reader, const std::string& folder)
{
    // The folder is named from where we were started; setUp moves into the resources.
    const std::string absolute = fs::absolute(folder).string();
    setUp();
    boost::system::error_code ec;
    fs::create_directories(absolute, ec);
    if (reader == "save")
        writeSaveSeeds(absolute);
    else if (reader == "options")
        writeOptionsSeeds(absolute);
    else if (reader == "solution")
        writeRecordSeeds(absolute);
}
} // namespace fuzz
