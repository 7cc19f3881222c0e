// The secret level ships as a saved game, not as a level text: it must read back
// as a whole board, match the source it was made from, and be winnable as loaded
// (the solution file replays the source text, this replays the archive itself).
#include <gtest/gtest.h>

#include "support/files.h"

#include <fstream>
#include <sstream>

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"

namespace
{
const std::string DATA = std::string(MIRVOK_SOURCE_DIR) + "/data/";

} // namespace

TEST(SecretLevel, ShippedArchiveLoadsAndIsWinnableAsLoaded)
{
    std::ifstream in((DATA + "levels/secret").c_str(), std::ios::binary);
    ASSERT_TRUE(in.is_open());
    C_Board& board = g_Game.board;
    board.clear();
    std::string error;
    ASSERT_TRUE(readBoardArchive(in, board, &error)) << error;
    C_Sea::updateCurrents(&board);

    C_Board source;
    ASSERT_TRUE(g_Game.fileIO.loadLevel(MIRVOK_SOURCE_DIR "/tools/levels/src/secret.txt", source));
    EXPECT_EQ(board.getLevelName(), source.getLevelName());
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y)
        {
            EXPECT_EQ(board.getEntityType(x, y), source.getEntityType(x, y)) << x << "," << y;
            EXPECT_EQ(board.getEntityTypeG(x, y), source.getEntityTypeG(x, y)) << x << "," << y;
        }

    const std::string moves = solutionMoves(readFile(DATA + "level_tests/secret"));
    ASSERT_GE(moves.size(), 20u);
    g_Game.setState(STATE_PLAYING);
    for (char c : moves)
    {
        ASSERT_NE(g_Game.getPlayerPtr(), nullptr);
        g_Game.playMove(c);
        ASSERT_NE(g_Game.getState(), static_cast<unsigned>(STATE_GAME_OVER));
    }
    EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE));
    g_Game.setState(STATE_PLAYING);
    board.clear();
}
