// One real window for all OpenGL tests: the graphics front end is started once
// in a private resource folder with pictures made here, and every test draws
// into the back buffer and reads it back before anything is swapped.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/system.h"
#include "presentation/graphics.h"
#include "presentation/renderer_GL.h"

struct C_Pixel
{
    int r, g, b;
    bool operator==(const C_Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::ostream& operator<<(std::ostream& os, const C_Pixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class GlTest : public ::testing::Test
{
public:
    // Solid-colour blocks, one per entry, side by side; each entry gives the
    // top half and the bottom half of a column.
    struct Column
    {
        C_Pixel top;
        C_Pixel bottom;
    };

    static void writePicture(const std::string& rel, const std::vector<Column>& columns, int size = 32,
                             Uint8 alpha = 255)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(columns.size()) * size, size, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            SDL_Rect top{int(i) * size, 0, size, size / 2};
            SDL_Rect bottom{int(i) * size, size / 2, size, size - size / 2};
            const Column& c = columns[i];
            SDL_FillRect(s, &top, SDL_MapRGBA(s->format, c.top.r, c.top.g, c.top.b, alpha));
            SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, c.bottom.r, c.bottom.g, c.bottom.b, alpha));
        }
        save(rel, s);
    }

    static void save(const std::string& rel, SDL_Surface* s)
    {
        const boost::filesystem::path p = dir / rel;
        boost::filesystem::create_directories(p.parent_path());
        if (p.extension() == ".bmp")
            SDL_SaveBMP(s, p.string().c_str());
        else
            IMG_SavePNG(s, p.string().c_str());
        SDL_FreeSurface(s);
    }

    // A pixel of the back buffer, (x, y) from the window's top-left corner.
    static C_Pixel pixel(int x, int y, GLenum buffer = GL_BACK)
    {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadBuffer(buffer);
        glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glReadBuffer(GL_BACK);
        return C_Pixel{rgba[0], rgba[1], rgba[2]};
    }

    // The whole back buffer as a picture file, top row first.
    static void saveFrame(const std::string& file)
    {
        std::vector<unsigned char> rows(1024 * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 768; ++y)
            memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch, &rows[(767 - y) * 4096], 4096);
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
    }

    static C_GL_Renderer* gl() { return static_cast<C_GL_Renderer*>(C_Graphics::gfx); }

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override
    {
        if (C_Graphics::gfx == nullptr)
            FAIL() << "no OpenGL window could be opened (run under xvfb-run)";
        C_Game::skipDelays = true;
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        C_System::clearShownMessageBoxes();
        gl()->resetZoom();
        gl()->clearScreen(255, 255, 255);
    }
    void TearDown() override { g_Game.recorder.enabled = false; }

    static boost::filesystem::path dir;
    static boost::filesystem::path oldDir;
    static std::vector<std::pair<std::string, std::string>> startBoxes;
    static std::string startLook;
    static std::string startWallPath;
    static std::string startTitle;
};

const C_Pixel RED{255, 0, 0};
const C_Pixel GREEN{0, 255, 0};
const C_Pixel BLUE{0, 0, 255};
const C_Pixel WHITE{255, 255, 255};
const C_Pixel BLACK{0, 0, 0};
const C_Pixel YELLOW{255, 255, 0};
const C_Pixel CYAN{0, 255, 255};
const C_Pixel MAGENTA{255, 0, 255};
