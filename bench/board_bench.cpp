// What loading a level and running world turns cost, on a board full of pieces.
#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// A 32 x 24 level packed with moving and reacting pieces. The player sits boxed
// in the top left corner so that no piece can reach it and end the level.
std::string busyLevelText()
{
    const std::string mix = "0 A p] b [m w r# g0 ]p U 0b";
    std::string text = "Benchmark level\n";
    for (int y = 0; y < 24; y++)
    {
        std::string row;
        for (int x = 0; x < 32; x++)
        {
            if (x == 0 && y == 0)
                row += '@';
            else if (x <= 1 && y <= 1)
                row += 'x';
            else if (y == 23 || x == 31)
                row += 'x';
            else
                row += mix[(x * 7 + y * 3) % mix.size()];
        }
        text += row + "\n";
    }
    return text;
}

// An open maze: rows of slanted walls (ground pieces, which a search never
// crosses but which do not crowd the walker) with one gap each, the player at the top
// left, the only chest at the bottom right, so a search crosses the whole board.
std::string mazeLevelText()
{
    std::string text = "Maze level\n";
    for (int y = 0; y < 24; y++)
    {
        std::string row(32, ' ');
        if (y % 2 == 1)
            for (int x = 0; x < 32; x++)
                row[x] = (x == (y * 5) % 31) ? ' ' : '\\';
        if (y == 0)
            row[0] = '@';
        if (y == 23)
            row[31] = 'c';
        text += row + "\n";
    }
    return text;
}

std::string writeLevelFile(const std::string& text = busyLevelText())
{
    char name[] = "/tmp/mirvok-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    std::ofstream out(name, std::ios::binary);
    out << text;
    return name;
}

struct Quiet
{
    // The loader logs a line per level; keep the benchmark output readable.
    Quiet() : old(std::clog.rdbuf(sink.rdbuf())) { C_Game::skipDelays = true; }
    ~Quiet() { std::clog.rdbuf(old); }
    std::ostringstream sink;
    std::streambuf* old;
};

void BM_LoadLevel(benchmark::State& state)
{
    Quiet quiet;
    std::string path = writeLevelFile();
    C_FileIO files;
    C_Board board;
    for (auto _ : state)
    {
        bool ok = files.loadLevel(path, board);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["pieces"] = static_cast<double>(board.getEntities().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadLevel);

void BM_WorldTurn(benchmark::State& state)
{
    Quiet quiet;
    std::string path = writeLevelFile();
    C_FileIO files;
    C_Board board;
    g_Game.setState(STATE_PLAYING);
    files.loadLevel(path, board);
    int turns = 0;
    for (auto _ : state)
    {
        // A fresh board now and then, so the turns measured include busy ones
        // and not only a board that has settled.
        if (++turns % 20 == 0 || g_Game.getState() != STATE_PLAYING)
        {
            state.PauseTiming();
            g_Game.setState(STATE_PLAYING);
            files.loadLevel(path, board);
            state.ResumeTiming();
        }
        board.updateObjects();
    }
    state.counters["pieces"] = static_cast<double>(board.getEntities().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_WorldTurn);

void BM_PathSearch(benchmark::State& state)
{
    Quiet quiet;
    std::string path = writeLevelFile(mazeLevelText());
    C_FileIO files;
    C_Board board;
    files.loadLevel(path, board);
    C_Entity* player = board.getPlayerPtr();
    C_Coord step;
    for (auto _ : state)
    {
        step = player->bfs(EID_CHEST);
        benchmark::DoNotOptimize(step);
    }
    state.counters["found"] = step == C_Coord(0, 0) ? 0 : 1;
    std::remove(path.c_str());
}
BENCHMARK(BM_PathSearch);
}
