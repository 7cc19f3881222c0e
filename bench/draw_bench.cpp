// What one full board frame costs to draw with each renderer on the software
// paths a machine without a graphics card has: Mesa's OpenGL (offscreen, no X
// server needed) and SDL's 2D software renderer. The board is filled on both
// layers with a spread of pieces and drawn with the game's own pictures.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "framework/board.h"
#include "game/game.h"
#include "game/system.h"
#include "presentation/graphics.h"
#include "presentation/renderer_GL.h"
#include "presentation/renderer_SDL.h"

namespace
{
struct Scene
{
    explicit Scene(C_Renderer* renderer) : old(std::clog.rdbuf(sink.rdbuf()))
    {
        C_Game::skipDelays = true;
        C_System::setMessageBoxesSilenced(true);
        boost::filesystem::current_path(std::string(MIRVOK_SOURCE_DIR) + "/data");
        ready = renderer->init(false);
        C_Graphics::gfx = renderer;
        C_Graphics::tilesets.assign(1, "");
        C_Graphics::loadImages();
        fill();
        g_Game.setState(STATE_PLAYING);
    }
    ~Scene()
    {
        board.clear();
        C_Graphics::gfx = nullptr;
        std::clog.rdbuf(old);
    }

    // Every cell holds a ground piece (floor kinds in turn) and most cells an
    // upper piece too, a worse frame than any hand-made level.
    void fill()
    {
        const std::string ground = "i*$fwe]AWE{";
        const std::string upper = "x0pcbmsT#lH!P F";
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
            {
                board.addEntity(x, y, ground[(x + 2 * y) % ground.size()]);
                const char c = upper[(3 * x + y) % upper.size()];
                if (c != ' ' && (x > 0 || y > 0))
                    board.addEntity(x, y, c);
            }
        board.addEntity(0, 0, '@');
    }

    std::ostringstream sink;
    std::streambuf* old;
    bool ready = false;
    C_Board board;
};

void drawFrames(benchmark::State& state, C_Renderer* renderer)
{
    Scene scene(renderer);
    if (!scene.ready)
    {
        state.SkipWithError("the renderer could not start");
        return;
    }
    for (auto _ : state)
        C_Graphics::drawGame(&scene.board, true, {}, C_Rect(0, 0, 32, 32), true, false);
    state.counters["pieces"] = double(scene.board.getEntities().size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    renderer->cleanUp();
}

void BM_DrawBoardOpenGL(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    C_GL_Renderer renderer(C_Coord(1024, 768));
    drawFrames(state, &renderer);
}
BENCHMARK(BM_DrawBoardOpenGL)->Unit(benchmark::kMillisecond);

void BM_DrawBoard2D(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    C_SDL_Renderer renderer(C_Coord(1024, 768));
    drawFrames(state, &renderer);
}
BENCHMARK(BM_DrawBoard2D)->Unit(benchmark::kMillisecond);
}
