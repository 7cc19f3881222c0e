// In-memory copies of a board: a board restored from a copy plays on exactly as
// the original would, on every level the game ships, and the copy holds the
// state that a saved game leaves out.
#include "framework/boardcopy.h"
#include "entities/entities.h"
#include "game/game.h"
#include "game/record.h"
#include "tests/entities/piece_fixture.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace
{
const std::string DATA = std::string(MIRVOK_SOURCE_DIR) + "/data/";

std::string copyOf(C_Board& board)
{
    std::string copy;
    EXPECT_TRUE(copyBoard(board, copy));
    return copy;
}

// Where two copies first differ, for a message ("" when they are equal).
std::string difference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "copies of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes differ from byte " +
           std::to_string(i);
}

class BoardCopyTest : public PieceTest
{
};
} // namespace

TEST_F(BoardCopyTest, ARestoredBoardPlaysTheShippedSolutionsAsTheOriginal)
{
    for (unsigned n = 1; n <= 30; ++n)
    {
        const std::string level = DATA + "levels/level" + std::to_string(n);
        const std::string moves = solutionMoves(readFile(DATA + "level_tests/level" + std::to_string(n)));
        ASSERT_FALSE(moves.empty()) << n;

        // Straight through from the level as loaded, noting the board after
        // every move. (Loading again would not do for the second run: some
        // pieces pick their looks at random.)
        g_Game.currentLevel = n;
        g_Game.setState(STATE_PLAYING);
        ASSERT_TRUE(g_Game.fileIO.loadLevel(level, board())) << n;
        const std::string loaded = copyOf(board());
        std::vector<std::string> straight;
        for (char m : moves)
        {
            g_Game.playMove(m);
            straight.push_back(copyOf(board()));
        }
        ASSERT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;

        // Again, the board copied and restored before every move.
        g_Game.setState(STATE_PLAYING);
        C_BoardRestorer restorer;
        ASSERT_TRUE(restorer.restore(loaded, board())) << n;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            const std::string before = copyOf(board());
            ASSERT_TRUE(restorer.restore(before, board())) << n;
            ASSERT_EQ(difference(copyOf(board()), before), "") << "level " << n << " before move " << i;
            g_Game.playMove(moves[i]);
            ASSERT_EQ(difference(copyOf(board()), straight[i]), "")
                << "level " << n << " after move " << i << " '" << moves[i] << "'";
        }
        EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;
        g_Game.setSecretLevel(false);
    }
}

TEST_F(BoardCopyTest, HoldsWhatASavedGameLeavesOut)
{
    // A box of walls, the player, a push block and a pressure plate.
    ASSERT_TRUE(load({"xxxxxx", "x@p $x", "xxxxxx"}));
    const std::string start = copyOf(board());

    // The cell a piece came from and the turn's bookkeeping are state too.
    C_Entity* p = player();
    p->setPrevPos(C_Coord(2, 1));
    EXPECT_NE(copyOf(board()), start);
    p->setPrevPos(p->getPos());
    EXPECT_EQ(copyOf(board()), start);

    // A plate that a piece has just reached reacts in its next turn: which
    // piece is part of the copy (a saved game drops it).
    C_PressurePlate* plate = groundAt<C_PressurePlate>(4, 1);
    ASSERT_NE(plate, nullptr);
    plate->detect(upperAt<C_Entity>(2, 1));
    const std::string pending = copyOf(board());
    EXPECT_NE(pending, start);
    C_BoardRestorer restorer;
    ASSERT_TRUE(restorer.restore(pending, board()));
    plate = groundAt<C_PressurePlate>(4, 1);
    ASSERT_NE(plate->getPendingActivator(), nullptr);
    EXPECT_EQ(plate->getPendingActivator(), board().getEntityPtr(2, 1));
    EXPECT_EQ(difference(copyOf(board()), pending), "");
}

TEST_F(BoardCopyTest, RefusesBytesThatAreNoCopy)
{
    ASSERT_TRUE(load({"xxxx", "x@ x", "xxxx"}));
    const std::string copy = copyOf(board());
    C_BoardRestorer restorer;
    for (const std::string& bad : {std::string(), copy.substr(0, copy.size() / 2), copy + "x",
                                   std::string(copy.size(), '\xff')})
        EXPECT_FALSE(restorer.restore(bad, board())) << bad.size();
    ASSERT_TRUE(restorer.restore(copy, board()));
    EXPECT_EQ(difference(copyOf(board()), copy), "");
    EXPECT_NE(board().getPlayerPtr(), nullptr);
}
