#include "tests/framework/framework_fixture.h"

namespace
{
class TurnTest : public FrameworkTest
{
protected:
    // A listed piece of the given class id that is in no layer and logs its updates.
    TestMover* listed(int id)
    {
        TestMover* m = new TestMover(0, 0, &board, id);
        m->onUpdate = [this](TestMover* self) { log.push_back(self->getId()); };
        m->onEndTurn = [this](TestMover*) { ends++; };
        board.addEntity(m);
        return m;
    }
    std::vector<int> log;
    int ends = 0;
};

const std::vector<int> FIRST = {39, 29, 7, 31, 21, 35, 27};
const std::vector<int> SECOND = {37, 26, 25, 24, 30, 3, 10, 14, 20, 18, 16};
}

TEST_F(TurnTest, ClassesActInTheFixedOrderAndTheRestNever)
{
    // Listed in reverse order, so only the turn's own order can sort them.
    for (int id = 40; id >= 1; id--)
        listed(id);
    board.updateObjects();
    std::vector<int> expected = FIRST;
    expected.insert(expected.end(), SECOND.begin(), SECOND.end());
    EXPECT_EQ(log, expected); // nothing moved: the second phase ran exactly once
    EXPECT_EQ(ends, 40);
}

TEST_F(TurnTest, ADeathStopsTheTurnAtOnce)
{
    for (int id : {7, 21, 37, 3})
        listed(id);
    TestMover* killer = listed(7);
    killer->onUpdate = [this](TestMover*) {
        log.push_back(-7);
        g_Game.setState(STATE_GAME_OVER);
    };
    board.updateObjects();
    EXPECT_EQ(log, (std::vector<int>{7, -7}));
    EXPECT_EQ(ends, 0); // no goal step, no end of turn
}

TEST_F(TurnTest, ADeathInTheSecondPhaseStopsToo)
{
    listed(26)->onUpdate = [this](TestMover*) {
        log.push_back(26);
        g_Game.setState(STATE_GAME_OVER);
    };
    listed(3);
    board.updateObjects();
    EXPECT_EQ(log, (std::vector<int>{26}));
    EXPECT_EQ(ends, 0);
}

TEST_F(TurnTest, TheSecondPhaseRepeatsUntilTheBoardStandsStill)
{
    // A belt-class piece that moves one cell right per update until x = 3.
    TestMover* runner = placeMover(board, 0, 5, EID_CONVEYORBELT);
    int runs = 0;
    runner->onUpdate = [&runs](TestMover* self) {
        runs++;
        if (self->getPosX() < 3)
            self->move(1, 0, 0, false);
    };
    TestMover* ball = listed(EID_BLACKBALL);
    (void)ball;
    board.updateObjects();
    EXPECT_EQ(runner->getPos(), C_Coord(3, 5));
    EXPECT_EQ(runs, 4); // three passes with a move, one that finds the board still
    EXPECT_EQ(std::count(log.begin(), log.end(), EID_BLACKBALL), 4);
    EXPECT_FALSE(runner->getMovedThisTurn()); // cleared at the end of the turn
}

TEST_F(TurnTest, PiecesRemovedDuringTheWalkAreSkipped)
{
    TestMover* a = listed(EID_BLACKBALL);
    TestMover* b = listed(EID_BLACKBALL);
    TestMover* c = listed(EID_BLACKBALL);
    int aRuns = 0, bRuns = 0, cRuns = 0;
    a->onUpdate = [&](TestMover* self) {
        aRuns++;
        board.deleteEntity(b, false);
        board.deleteEntity(self, false); // a piece may take itself off
        board.addEntity(new TestMover(0, 0, &board, EID_BLACKBALL));
    };
    b->onUpdate = [&](TestMover*) { bRuns++; };
    c->onUpdate = [&](TestMover*) { cRuns++; };
    board.updateObjects();
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 1);
}

TEST_F(TurnTest, ThePlayersStepTouchesBeforeAnyPieceActs)
{
    fillBoard(board, {" ^"});
    TestMover* player = placeMover(board, 0, 1, EID_PLAYER);
    player->setPrevPos(C_Coord(0, 0)); // it came from (0, 0), next to the arrow
    bool touchedFirst = false;
    C_Entity* arrow = board.getEntityPtr(1, 0);
    listed(EID_CART)->onUpdate = [&](TestMover*) { touchedFirst = arrow->touched(); };
    board.updateObjects();
    EXPECT_TRUE(touchedFirst);
}

TEST_F(TurnTest, StartOfTurnResetsTheStepBookkeeping)
{
    TestMover* m = placeMover(board, 2, 2, EID_SPIDER);
    m->move(1, 0, 0, false);
    ASSERT_EQ(m->getMovesThisTurn(), 1);
    m->onUpdate = [](TestMover* self) {
        EXPECT_EQ(self->getMovesThisTurn(), 0);
        EXPECT_TRUE(self->getVisited().empty());
        EXPECT_EQ(self->getTurnStartPos(), C_Coord(3, 2));
        EXPECT_TRUE(self->getMovedThisTurn()); // cleared only at the end of the turn
    };
    board.updateObjects();
    EXPECT_FALSE(m->getMovedThisTurn());
}

TEST_F(TurnTest, ABoardWithoutAPlayerStillTurns)
{
    listed(EID_SPIDER);
    board.updateObjects();
    EXPECT_EQ(log, (std::vector<int>{EID_SPIDER}));
}
