// The shipped menu board: the attract player and its chests find room, and none
// of them ever stands under the logo (top centre) or the main-menu buttons
// (centre column), where they would be hidden.
#include <gtest/gtest.h>

#include <unistd.h>

#include "entities/entities.h"
#include "framework/board.h"
#include "game/game.h"

namespace
{
bool underTheMenu(int x, int y)
{
    const bool logo = y >= 1 && y <= 8 && x >= 8 && x <= 23;
    const bool buttons = y >= 10 && y <= 22 && x >= 10 && x <= 21;
    return logo || buttons;
}
} // namespace

TEST(ShippedMenuBoard, TheAttractPlayerKeepsClearOfTheLogoAndTheButtons)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(MIRVOK_SOURCE_DIR "/data"), 0);
    srand(7);
    g_Game.setupMenuBoard();
    C_Board& board = g_Game.menuBoard;
    ASSERT_NE(board.getPlayerPtr(), nullptr);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y)
        {
            if (underTheMenu(x, y))
            {
                EXPECT_NE(board.getEntityType(x, y), 0) << "free cell under the menu at " << x << "," << y;
            }
        }
    for (int step = 0; step < 400; ++step)
    {
        g_Game.updateMenuBoard();
        C_Entity* player = board.getPlayerPtr();
        ASSERT_NE(player, nullptr);
        ASSERT_FALSE(underTheMenu(player->getPosX(), player->getPosY())) << "step " << step;
        for (C_Entity* chest : board.getEntities(EID_CHEST))
            ASSERT_FALSE(underTheMenu(chest->getPosX(), chest->getPosY())) << "step " << step;
    }
    board.clear();
    ASSERT_EQ(chdir(cwd), 0);
}
