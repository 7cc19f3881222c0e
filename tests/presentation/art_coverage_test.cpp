// Every picture the pieces ask for while a board of every kind of piece is
// drawn exists among the game's own pictures, at both tile sizes.
#include "presentation/graphics_fixture.h"

#include <algorithm>
#include <set>

#include "framework/board.h"
#include "game/system.h"

namespace
{
// One of each level character (every piece kind and variant), on both layers.
const std::string EVERY_PIECE = "@\\/0xXOR8.cCHmg9()nu<>^vP F+-|sSQpI1234GV56#i!ToAU[]bwdDWr{}ZzMl*$eE',Kk:_`";
}

TEST_F(PlayingTest, PiecesOnlyAskForPicturesTheGameHas)
{
    // Picture paths are relative, so the working directory must be the data folder while
    // loadImages looks for them.
    boost::filesystem::current_path(std::string(MIRVOK_SOURCE_DIR) + "/data");
    C_Graphics::loadImages();
    const std::set<std::string> known(fake->loaded.begin(), fake->loaded.end());
    ASSERT_FALSE(known.empty());

    // Pieces go on every second column and row, so none touches another. x runs 1, 3, ... 29, then
    // wraps at 31: fifteen to a row.
    int x = 1;
    int y = 1;
    for (char c : EVERY_PIECE)
    {
        board.addEntity(x, y, c);
        x += 2;
        if (x > 30)
        {
            x = 1;
            y += 2;
        }
    }
    // The fake records both drawings in one list, so the check below covers the 32-pixel and
    // 8-pixel pictures together.
    C_Graphics::drawGame(&board, false, {}, C_Rect(0, 0, 32, 32), true, false);
    C_Graphics::drawGame(&board, false, {}, C_Rect(0, 0, 8, 8), false, false);

    // A set reports a picture once however often it is drawn. ADD_FAILURE does not stop the test,
    // so every missing path is named and the directory is still restored.
    std::set<std::string> missing;
    for (const C_FakeCall& call : fake->only("draw"))
        if (known.count(call.path) == 0)
            missing.insert(call.path);
    for (const std::string& path : missing)
        ADD_FAILURE() << "no picture " << path;
    boost::filesystem::current_path(dir);
}

TEST_F(GraphicsTest, MessageStripAndErrorPicturesExist)
{
    boost::filesystem::current_path(std::string(MIRVOK_SOURCE_DIR) + "/data");
    C_Graphics::loadImages();
    const std::set<std::string> known(fake->loaded.begin(), fake->loaded.end());
    // The loaded names are already copied, so the fixture's directory can be restored before the
    // checks.
    boost::filesystem::current_path(dir);

    EXPECT_EQ(known.count("images/images32/tiles/error.png"), 1u);
    EXPECT_EQ(known.count("images/images32/misc/message_border.png"), 1u);
    for (const char* language : {"en", "fr"})
        for (const char* key : {"cantsave", "gamesaved", "gameloaded", "cantload", "nosavefile", "pickaxe",
                                "pressspace"})
            EXPECT_EQ(known.count(std::string("images/images32/misc/") + language + "/" + key + ".png"), 1u)
                << language << "/" << key;
}
