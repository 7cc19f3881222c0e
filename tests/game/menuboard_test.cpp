// The main-menu board: a chest and a player placed so that the player can reach
// the chest, then the player walking to it and a new chest appearing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"
#include "support/boardtext.h"
#include "support/kept_records.h"

namespace fs = boost::filesystem;

namespace
{
// A piece counts only if looking up its own cell on the board gives back that same piece. One that
// is still listed under its type but no longer stands in its cell is left out.
int countType(C_Board& board, int id)
{
    int n = 0;
    for (C_Entity* e : board.getEntities(id))
        if (board.getEntityPtr(e->getPosX(), e->getPosY()) == e)
            ++n;
    return n;
}

// Runs each test inside a resource folder of its own holding only "levels/menu".
class MenuBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the chdir below, since TearDown needs it to get back.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        char tmpl[] = "/tmp/mirvok-menu-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directories(dir + "/levels");
        std::ofstream menu((dir + "/levels/menu").c_str(), std::ios::binary);
        menu << "Menu\n";
        for (int y = 0; y < 24; ++y)
        {
            // Each row stays exactly 32 characters: the edits overwrite cells and never insert.
            // Rows 0 and 23 are solid wall, the others have wall at both ends, and row 12 has a
            // bar from x = 4 to 13 that a path may have to go round.
            std::string row(32, ' ');
            if (y == 0 || y == 23)
                row = std::string(32, 'x');
            row[0] = row[31] = 'x';
            if (y == 12)
                row.replace(4, 10, "xxxxxxxxxx");
            menu << row << "\n";
        }
        // Closing flushes the text, so the whole menu is on disk before a test has it loaded.
        menu.close();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        g_Game.fileIO.useDefaultLevels();
        g_Game.setState(STATE_MAIN_MENU);
    }
    void TearDown() override
    {
        g_Game.menuBoard.clear();
        g_Game.setState(STATE_PLAYING);
        // The process leaves the folder before it is deleted. If that fails, the assertion returns
        // here and the folder stays.
        ASSERT_EQ(chdir(cwd), 0);
        boost::system::error_code ec;
        fs::remove_all(dir, ec);
    }
    char cwd[4096];
    std::string dir;
};
} // namespace

TEST_F(MenuBoardTest, SetUpPlacesAReachableChestAndThePlayer)
{
    // A fixed seed makes the random placement repeatable, and the seed is printed with a failure
    // so that the case can be run again.
    for (unsigned seed : {1u, 7u, 12345u})
    {
        std::srand(seed);
        g_Game.setupMenuBoard();
        C_Board& board = g_Game.menuBoard;
        EXPECT_EQ(countType(board, EID_CHEST), 1) << seed;
        ASSERT_NE(board.getPlayerPtr(), nullptr) << seed;
        // A bfs result of (0, 0) stands for no way to a chest.
        EXPECT_NE(board.getPlayerPtr()->bfs(EID_CHEST), C_Coord(0, 0)) << seed;
        C_Entity* player = board.getPlayerPtr();
        // The layer read here is the one where the pool test finds its sea pieces; the player must
        // not be put on top of anything in it.
        EXPECT_EQ(board.getEntityPtrG(player->getPosX(), player->getPosY()), nullptr);
    }
}

TEST_F(MenuBoardTest, ThePlayerWalksToTheChestAndEatsIt)
{
    std::srand(3);
    g_Game.setupMenuBoard();
    C_Board& board = g_Game.menuBoard;
    C_Entity* player = board.getPlayerPtr();
    ASSERT_NE(player, nullptr);
    // The position is copied because the piece itself is gone once the player has eaten it.
    C_Coord chest = board.getEntities(EID_CHEST).back()->getPos();
    bool ate = false;
    // The limit turns a player that never arrives into a failure of the last check instead of an
    // endless loop.
    for (int step = 0; step < 200 && !ate; ++step)
    {
        const C_Coord before = player->getPos();
        g_Game.updateMenuBoard();
        const C_Coord after = player->getPos();
        // The sum is 1 only for a single straight step: standing still gives 0 and a diagonal step
        // 2.
        EXPECT_EQ(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1);
        if (after == chest)
        {
            ate = true;
            EXPECT_EQ(board.getEntityPtr(chest.x, chest.y), player);
            // The new chest must be there after the same update that ate the old one, so the count
            // is already 1 again.
            ASSERT_EQ(countType(board, EID_CHEST), 1);
            EXPECT_NE(player->bfs(EID_CHEST), C_Coord(0, 0));
        }
    }
    EXPECT_TRUE(ate);
}

TEST_F(MenuBoardTest, AnUnreachableChestLeavesThePlayerStanding)
{
    C_Board& board = g_Game.menuBoard;
    // The player at (1, 1) is shut in by walls, with the chest outside at (4, 1). The board is
    // filled directly, without setupMenuBoard, which would place the pieces itself.
    ASSERT_TRUE(fillBoard(board, {"xxxxx    ", "x@x c    ", "xxxxx    "}));
    const C_Coord before = board.getPlayerPtr()->getPos();
    g_Game.updateMenuBoard();
    EXPECT_EQ(board.getPlayerPtr()->getPos(), before);
    EXPECT_EQ(countType(board, EID_CHEST), 1);
}

// The menu is loaded without a player, so the loader leaves its pieces as read;
// the set-up must still let them see their neighbours, or every water cell of a
// pool is drawn as a pond of its own, shores on all four sides.
TEST_F(MenuBoardTest, PoolsOfTheMenuKnowTheirWaterBeforeTheFirstStep)
{
    // Replaces the menu written by SetUp; it must happen before setupMenuBoard loads the file.
    std::ofstream menu((dir + "/levels/menu").c_str(), std::ios::binary | std::ios::trunc);
    menu << "Menu\n";
    for (int y = 0; y < 24; ++y)
    {
        std::string row(32, ' ');
        if (y == 5 || y == 6)
            row.replace(10, 3, "www");
        menu << row << "\n";
    }
    menu.close();
    std::srand(5);
    g_Game.setupMenuBoard();
    C_Board& board = g_Game.menuBoard;
    // Up, right, down, left: the index into this table is also the side number given to
    // getFlowType, so the order matters.
    const C_Coord sides[4] = {C_Coord(0, -1), C_Coord(1, 0), C_Coord(0, 1), C_Coord(-1, 0)};
    int seen = 0;
    for (C_Entity* e : board.getEntities(EID_SEA))
    {
        C_Sea* sea = static_cast<C_Sea*>(e);
        ++seen;
        for (int i = 0; i < 4; ++i)
        {
            const C_Coord n = sea->getPos() + sides[i];
            // For the cell at (10, 5), the right and lower neighbours are water, so sides 1 and 2
            // must be true and sides 0 and 3 false.
            EXPECT_EQ(sea->getFlowType(i), board.getEntityTypeG(n.x, n.y) == EID_SEA)
                << "side " << i << " of (" << sea->getPosX() << "," << sea->getPosY() << ")";
        }
    }
    // Three cells in each of two rows. Without this count, an empty sea list would pass the loop
    // unchecked.
    EXPECT_EQ(seen, 6);
}

// A menu split by a wall into two rooms: a chest drawn in the other room than
// the player's cannot be reached, so the placement must draw again.
TEST_F(MenuBoardTest, AChestIsNeverLeftInTheRoomThePlayerCannotReach)
{
    std::ofstream menu((dir + "/levels/menu").c_str(), std::ios::binary | std::ios::trunc);
    menu << "Menu\n";
    for (int y = 0; y < 24; ++y)
    {
        std::string row(32, ' ');
        row[16] = 'x';
        menu << row << "\n";
    }
    menu.close();
    // Column 16 is the wall, so x from 0 to 15 is one room and from 17 to 31 the other. A player
    // standing in the wall column would count as right, which is why crossings are counted
    // separately.
    const auto sameRoom = [](const C_Coord& a, const C_Coord& b) { return (a.x < 16) == (b.x < 16); };
    C_Board& board = g_Game.menuBoard;
    int placements = 0, crossings = 0;
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        std::srand(seed);
        g_Game.setupMenuBoard();
        C_Entity* player = board.getPlayerPtr();
        ASSERT_NE(player, nullptr) << seed;
        ASSERT_EQ(countType(board, EID_CHEST), 1) << seed;
        EXPECT_TRUE(sameRoom(player->getPos(), board.getEntities(EID_CHEST).back()->getPos())) << seed;
        ++placements;
        // The player eats chests; each new one must lie in its room too.
        int eaten = 0;
        for (int step = 0; step < 400 && eaten < 3; ++step)
        {
            const std::vector<C_Entity*>& before = board.getEntities(EID_CHEST);
            // Remembered before the update; a different piece at the end of the list afterwards is
            // taken as a chest eaten and replaced.
            C_Entity* oldChest = before.empty() ? nullptr : before.back();
            g_Game.updateMenuBoard();
            C_Entity* newChest = board.getEntities(EID_CHEST).back();
            if (newChest != oldChest)
            {
                ++eaten;
                ++placements;
                EXPECT_TRUE(sameRoom(player->getPos(), newChest->getPos())) << seed << " chest " << eaten;
                EXPECT_NE(player->bfs(EID_CHEST), C_Coord(0, 0)) << seed << " chest " << eaten;
            }
            crossings += player->getPosX() == 16;
        }
        EXPECT_EQ(eaten, 3) << seed;
    }
    EXPECT_EQ(crossings, 0);
    // Each of the 12 seeds gives one chest from the set-up and three replacements, 48 in all,
    // which shows that no round ended early.
    EXPECT_EQ(placements, 12 * 4);
}

TEST_F(MenuBoardTest, TheMenuBoardLeavesThePlayedLevelTheOptionsAndTheRecordsAlone)
{
    ASSERT_TRUE(fillBoard(g_Game.board, {"@ c  H"}));
    g_Game.board.levelName = "Played";
    g_Game.board.solution = "RR";
    // The rows are recorded before the menu runs, to be compared after 300 updates of the other
    // board.
    const std::vector<std::string> played = boardRows(g_Game.board);
    std::srand(4);
    g_Game.setupMenuBoard();
    for (int step = 0; step < 300; ++step)
        g_Game.updateMenuBoard();
    EXPECT_EQ(boardRows(g_Game.board), played);
    EXPECT_EQ(g_Game.board.getLevelName(), "Played");
    EXPECT_EQ(g_Game.board.solution, "RR");
    EXPECT_EQ(g_Game.menuBoard.solution, "") << "the attract player's steps are nobody's moves";
    EXPECT_FALSE(fs::exists(C_FileIO::appSuppPath + "options"));
    EXPECT_TRUE(takeKeptRecords().empty());
    // TearDown clears only the menu board, so the played one is emptied here.
    g_Game.board.clear();
}
