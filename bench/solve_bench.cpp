// What the solver costs: whole searches of early levels, in one process and
// shared out among several, and the copy and restore of a board that every
// move it tries pays for, against no reference and against one as a search
// makes them. bench/levels/sealed-treasure is level 5 as it stood when the
// solver was first measured (the shipped levels change as they are reworked):
// 103,245 boards to the proof of its 40 moves.
#include "framework/board.h"
#include "framework/boardcopy.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/solver.h"
#include "game/system.h"
#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
const std::string LEVELS = std::string(MIRVOK_SOURCE_DIR) + "/data/levels/";

// Headless and quiet, with a private support folder for the options that a
// completed level saves; all put back afterwards.
struct Setting
{
    Setting() : log(std::clog.rdbuf(sink.rdbuf())), out(std::cout.rdbuf(sink.rdbuf())), support(C_FileIO::appSuppPath)
    {
        C_Game::skipDelays = true;
        C_System::setMessageBoxesSilenced(true);
        char name[] = "/tmp/mirvok-bench-XXXXXX";
        if (mkdtemp(name) != nullptr)
            folder = name;
        C_FileIO::appSuppPath = folder + "/";
    }
    ~Setting()
    {
        std::clog.rdbuf(log);
        std::cout.rdbuf(out);
        C_FileIO::appSuppPath = support;
        g_Game.board.clear();
        g_Game.setState(STATE_MAIN_MENU);
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    bool load(unsigned n) { return load(n, LEVELS + "level" + std::to_string(n)); }
    bool load(unsigned n, const std::string& path)
    {
        g_Game.currentLevel = n;
        g_Game.setState(STATE_PLAYING);
        return g_Game.fileIO.loadLevel(path, g_Game.board);
    }
    std::ostringstream sink;
    std::streambuf* log;
    std::streambuf* out;
    std::string support, folder;
};

// Solves the level at path (level number n) once per iteration with the given
// number of processes.
void solveEach(benchmark::State& state, unsigned n, const std::string& path, unsigned workers)
{
    Setting setting;
    C_SolveResult result;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!setting.load(n, path))
        {
            state.SkipWithError("the level cannot be loaded");
            return;
        }
        state.ResumeTiming();
        result = solveLevel("UDLR", 1000000, nullptr, workers);
    }
    if (result.outcome != C_SolveResult::Solved)
        state.SkipWithError("not solved");
    state.counters["length"] = static_cast<double>(result.moves.size());
    state.counters["boards"] = static_cast<double>(result.boards);
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(result.boards) * state.iterations(), benchmark::Counter::kIsRate);
}

// Level 6 as shipped; the argument is the number of processes.
void BM_SolveLevel(benchmark::State& state)
{
    solveEach(state, 6, LEVELS + "level6", static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_SolveLevel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The fixed early level; the argument is the number of processes.
void BM_SolveFixedLevel(benchmark::State& state)
{
    solveEach(state, 5, std::string(MIRVOK_SOURCE_DIR) + "/bench/levels/sealed-treasure",
              static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_SolveFixedLevel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_CopyBoard(benchmark::State& state)
{
    Setting setting;
    setting.load(5);
    std::string copy;
    for (auto _ : state)
    {
        copyBoard(g_Game.board, copy);
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["bytes"] = static_cast<double>(copy.size());
}
BENCHMARK(BM_CopyBoard);

void BM_RestoreBoard(benchmark::State& state)
{
    Setting setting;
    setting.load(5);
    std::string copy;
    copyBoard(g_Game.board, copy);
    C_BoardCopier restorer;
    for (auto _ : state)
    {
        bool ok = restorer.restore(copy, g_Game.board);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_RestoreBoard);

// What a search pays for each move it tries: the copy of a board one move from
// the copier's reference, and the restores between that board and its parent
// (each reading only what differs).
// Level 5 one move on, taken as the copier's reference (its copy into
// reference), and then a move back.
void fromReference(C_BoardCopier& copier, std::string& reference)
{
    g_Game.playMove('R');
    copier.keepAsReference(g_Game.board);
    reference = copier.bytes();
    g_Game.playMove('L');
}

void BM_CopyAgainstReference(benchmark::State& state)
{
    Setting setting;
    setting.load(5);
    C_BoardCopier copier;
    std::string reference;
    fromReference(copier, reference);
    for (auto _ : state)
    {
        bool ok = copier.copy(g_Game.board);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes"] = static_cast<double>(copier.bytes().size());
}
BENCHMARK(BM_CopyAgainstReference);

void BM_RestoreAsLeft(benchmark::State& state)
{
    Setting setting;
    setting.load(5);
    C_BoardCopier copier;
    std::string parent;
    fromReference(copier, parent);
    copier.copy(g_Game.board);
    const std::string child(copier.bytes());
    for (auto _ : state)
    {
        bool ok = copier.restore(parent, g_Game.board, true) && copier.restore(child, g_Game.board, true);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["restores"] = benchmark::Counter(2.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RestoreAsLeft);
} // namespace
