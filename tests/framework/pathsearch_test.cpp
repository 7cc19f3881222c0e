#include "tests/framework/framework_fixture.h"

namespace
{
class PathTest : public FrameworkTest
{
protected:
    // A searcher that may cross every cell whose upper layer is empty.
    TestMover* searcher(int x, int y)
    {
        TestMover* m = placeMover(board, x, y, EID_SMARTMONSTER);
        C_Board* b = &board;
        m->cover = [b](int cx, int cy) { return b->getEntityPtr(cx, cy) == nullptr; };
        return m;
    }
};
}

TEST_F(PathTest, FirstStepTowardsACell)
{
    fillBoard(board, {});
    TestMover* m = searcher(5, 5);
    EXPECT_EQ(m->bfs(C_Coord(5, 6)), C_Coord(0, 1));
    // Reachable through up and through right at the same distance: up wins.
    EXPECT_EQ(m->bfs(C_Coord(6, 4)), C_Coord(0, -1));
    EXPECT_EQ(m->bfs(C_Coord(4, 6)), C_Coord(0, 1));
    EXPECT_EQ(m->bfs(C_Coord(9, 5)), C_Coord(1, 0));
    EXPECT_EQ(m->bfs(C_Coord(0, 5)), C_Coord(-1, 0));
}

TEST_F(PathTest, NoPathGivesZero)
{
    fillBoard(board, {"     ",
                      " xxx ",
                      " x x ",
                      " xxx "});
    TestMover* m = searcher(0, 0);
    EXPECT_EQ(m->bfs(C_Coord(2, 2)), C_Coord(0, 0)); // walled in
    fillBoard(board, {" x ",
                      "x x",
                      " x "});
    m = searcher(1, 1);
    EXPECT_EQ(m->bfs(C_Coord(0, 0)), C_Coord(0, 0)); // the searcher is walled in
}

TEST_F(PathTest, SearchingForTheOwnCellGoesOutAndBack)
{
    fillBoard(board, {"   ",
                      " x ",
                      "   "});
    TestMover* m = searcher(1, 0);
    // Down is blocked, up is off the board: the first open neighbour is right.
    EXPECT_EQ(m->bfs(m->getPos()), C_Coord(1, 0));
}

TEST_F(PathTest, NearestPieceOfAClassFavoursDownThenUp)
{
    fillBoard(board, {"  c  ",
                      "     ",
                      "  c  "});
    TestMover* m = searcher(2, 1);
    // Chests stand in the upper layer, so they are goal cells, not open ones.
    EXPECT_EQ(m->bfs(EID_CHEST), C_Coord(0, 1));
    fillBoard(board, {"  c  ",
                      "     ",
                      "c    "});
    m = searcher(2, 1);
    EXPECT_EQ(m->bfs(EID_CHEST), C_Coord(0, -1));
}

TEST_F(PathTest, BrokenFloorsAndLockedDoorsAreNeverCrossed)
{
    // A corridor whose only way to the target at (4, 0) runs through (2, 0).
    const std::vector<std::string> corridor = {"  %  ",
                                               "xxxxx"};
    const struct
    {
        const char* what;
        char piece;
        std::function<void(C_Entity*)> prepare;
        bool crossed;
    } cases[] = {
        {"an intact fall floor", 'f', nullptr, true},
        {"a fall floor broken by a weight that left", 'f',
         [](C_Entity* floor) {
             static_cast<C_FallFloor*>(floor)->holdWeight();
             floor->update();
             ASSERT_TRUE(static_cast<C_FallFloor*>(floor)->isDestroyed());
         },
         false},
        {"a locked door", 'e', nullptr, false},
        {"an unlocked door", 'e',
         [](C_Entity* door) {
             door->toggle(nullptr);
             ASSERT_FALSE(static_cast<C_Door*>(door)->isLocked());
         },
         true},
        {"ice", 'i', nullptr, true},
        {"sea", 'w', nullptr, true},
        {"a slanted wall", '\\', nullptr, false},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> rows = corridor;
        rows[0][2] = c.piece;
        fillBoard(board, rows);
        if (c.prepare)
            c.prepare(board.getEntityPtrG(2, 0));
        EXPECT_EQ(searcher(0, 0)->bfs(C_Coord(4, 0)), c.crossed ? C_Coord(1, 0) : C_Coord(0, 0)) << c.what;
    }
}

TEST_F(PathTest, TheBaseSearcherOnlyFindsAdjacentGoals)
{
    fillBoard(board, {" c  c"});
    TestMover* m = placeMover(board, 0, 0, EID_SPIDER); // base canCover: nothing open
    EXPECT_EQ(m->bfs(EID_CHEST), C_Coord(1, 0));
    TestMover* far = placeMover(board, 3, 0, EID_SPIDER);
    board.setEntityPtr(nullptr, 1, 0);
    EXPECT_EQ(far->bfs(EID_CHEST), C_Coord(1, 0));
    TestMover* none = placeMover(board, 2, 0, EID_SPIDER);
    (void)none;
    EXPECT_EQ(m->bfs(EID_CHEST), C_Coord(0, 0));
}
