// A small pool drawn with the game's own water pictures in every look, read back
// from the window: the cells of one pool join, so the edges between two of its
// cells show water, and only its outside shows a shore. Checked both on the
// menu board (which is loaded without a player) and in a level that asks for
// the look in its header.
#include "gl/gl_fixture.h"

#include <algorithm>
#include <tuple>

#include "framework/board.h"
#include "framework/entity.h"
#include "presentation/level_file.h"
#include "game/fileio.h"

namespace fs = boost::filesystem;

namespace
{
const char* const LOOKS[] = {"", "_winter", "_cave", "_halloween"};

// The pool: three cells wide, two high, its top-left cell at (10, 5).
const int POOL_X = 10;
const int POOL_Y = 5;
const std::vector<std::string> POOL_ROWS = {"", "", "", "", "", "          www", "          www"};

// A pixel of a picture file of the game itself.
C_Pixel sheetPixel(const std::string& file, int x, int y)
{
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr)
        return C_Pixel{-1, -1, -1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const unsigned char* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 4;
    const C_Pixel c{p[0], p[1], p[2]};
    SDL_FreeSurface(s);
    return c;
}

int distance(const C_Pixel& a, const C_Pixel& b)
{
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

class WaterLooks : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        savedLooks = C_Graphics::tilesets;
        // A level that names no look shows the default one: the plain look here,
        // whatever season the window was opened in.
        C_Graphics::currentTileset = C_Graphics::defaultTileset = 0;
        C_Graphics::requestedTilesetName = "";
        C_Graphics::switchTileset("");
        // The game's water sheets, in the looks' folders of the test's resource folder.
        for (const std::string look : LOOKS)
        {
            const std::string rel = "images/images32" + look + "/tiles/sea.png";
            fs::create_directories((dir / rel).parent_path());
            fs::copy_file(fs::path(MIRVOK_SOURCE_DIR) / "data" / rel, dir / rel, fs::copy_options::overwrite_existing);
            gl()->loadImage(rel);
            if (std::find(C_Graphics::tilesets.begin(), C_Graphics::tilesets.end(), look) ==
                C_Graphics::tilesets.end())
                C_Graphics::tilesets.push_back(look);
        }
        C_Graphics::imageModDir["images/images32/tiles/sea.png"] = "";
        fs::create_directories(dir / "levels");
    }
    void TearDown() override
    {
        g_Game.menuBoard.clear();
        C_Graphics::tilesets = savedLooks;
        C_Graphics::currentTileset = C_Graphics::defaultTileset = 0;
        C_Graphics::requestedTilesetName = "";
        C_Graphics::switchTileset("");
        boost::system::error_code ec;
        fs::remove_all(dir / "levels", ec);
        GlTest::TearDown();
    }

    static int indexOf(const std::string& look)
    {
        return int(std::find(C_Graphics::tilesets.begin(), C_Graphics::tilesets.end(), look) -
                   C_Graphics::tilesets.begin());
    }

    // Every edge between two cells of the pool shows water, and the pool's
    // outside shows the shore, judged by which of the two colours of the look's
    // sheet each pixel is nearer to. The rows and columns read keep clear of
    // the wave crests.
    static void expectOnePool(const std::string& look, const std::string& where)
    {
        const std::string sheet = std::string(MIRVOK_SOURCE_DIR) + "/data/images/images32" + look + "/tiles/sea.png";
        const C_Pixel water = sheetPixel(sheet, 16, 11);
        const C_Pixel shore = sheetPixel(sheet, 32 + 29, 32 + 16);
        ASSERT_GT(distance(water, shore), 1000) << "the look's shore must differ from its water";
        auto isWater = [&](int x, int y) {
            const C_Pixel p = pixel(x, y);
            return distance(p, water) < distance(p, shore);
        };
        // (x, y, shore expected) for every pixel read.
        std::vector<std::tuple<int, int, bool>> probes;
        for (int row = POOL_Y; row < POOL_Y + 2; ++row)
            for (int col = POOL_X + 1; col < POOL_X + 3; ++col)
                for (int y : {row * 32 + 11, row * 32 + 21})
                    for (int x = col * 32 - 3; x < col * 32 + 3; ++x)
                        probes.emplace_back(x, y, false);
        for (int col = POOL_X; col < POOL_X + 3; ++col)
            for (int x : {col * 32 + 11, col * 32 + 21})
                for (int y = (POOL_Y + 1) * 32 - 2; y < (POOL_Y + 1) * 32 + 2; ++y)
                    probes.emplace_back(x, y, false);
        for (int y : {POOL_Y * 32 + 11, (POOL_Y + 1) * 32 + 21})
        {
            probes.emplace_back(POOL_X * 32 + 1, y, true);
            probes.emplace_back((POOL_X + 3) * 32 - 2, y, true);
        }
        for (int x : {POOL_X * 32 + 11, (POOL_X + 2) * 32 + 21})
        {
            probes.emplace_back(x, POOL_Y * 32 + 1, true);
            probes.emplace_back(x, (POOL_Y + 2) * 32 - 2, true);
        }
        int wrong = 0;
        for (const auto& probe : probes)
        {
            const int x = std::get<0>(probe);
            const int y = std::get<1>(probe);
            const bool wantShore = std::get<2>(probe);
            if (isWater(x, y) == wantShore && ++wrong <= 3)
                ADD_FAILURE() << where << ", look \"" << look << "\": pixel " << x << "," << y << " is "
                              << pixel(x, y) << (wantShore ? ", water where the pool's shore belongs"
                                                           : ", shore between two water cells");
        }
        EXPECT_EQ(wrong, 0) << where << ", look \"" << look << "\"";
    }

    std::vector<std::string> savedLooks;
};
} // namespace

TEST_F(WaterLooks, AMenuPoolJoinsInEveryLook)
{
    writeLevelFile((dir / "levels/menu").string(), "Menu", POOL_ROWS);
    for (const std::string look : LOOKS)
    {
        // The menu shows the default look, the season's or the one last chosen.
        C_Graphics::currentTileset = C_Graphics::defaultTileset = indexOf(look);
        C_Graphics::switchTileset(look);
        g_Game.setupMenuBoard();
        ASSERT_EQ(C_Graphics::getCurrentTileset(), look);
        // The chest is left out: this resource folder has no picture of it.
        C_Graphics::drawGame(&g_Game.menuBoard, false, g_Game.menuBoard.getEntities(EID_CHEST), C_Rect(0, 0, 32, 32),
                             true, false);
        expectOnePool(look, "menu");
    }
}

TEST_F(WaterLooks, APoolInALevelJoinsInTheLookItAsksFor)
{
    std::vector<std::string> rows = POOL_ROWS;
    rows[1] = " @";
    for (const std::string look : LOOKS)
    {
        writeLevelFile((dir / "levels/pool").string(), look.empty() ? "Pool" : "Pool [" + look + "]", rows);
        C_Board board;
        ASSERT_TRUE(g_Game.fileIO.loadLevel((dir / "levels/pool").string(), board));
        ASSERT_EQ(C_Graphics::getCurrentTileset(), look);
        C_Graphics::drawGame(&board, false, {}, C_Rect(0, 0, 32, 32), true, false);
        expectOnePool(look, "level");
        board.clear();
    }
}
