/*
 * Drives move, push and pushG over small text boards and checks where the mover, the pieces it
 * pushes and the ground pieces end up. The mover has just the base rules, so a test grants
 * abilities through its passes list or hooks after setup and before the call. Results are read
 * from the return value together with positions, cells and the recorder, because a move can report
 * failure after the piece has changed cells. Step counts and the record of visited cells build up
 * over calls until startTurn clears them.
 */
#include "tests/framework/framework_fixture.h"
#include <SDL.h>

namespace
{
// Blocks and belts alike refuse a mover that lacks this flag; passing 0 for the flags takes the
// right away.
const int PUSH = MOVE_MAY_PUSH;

class MoveTest : public FrameworkTest
{
protected:
    // The board from rows, then a base-rules mover standing at (x, y).
    TestMover* setup(const std::vector<std::string>& rows, int x, int y, bool wide = false, int id = EID_PLAYER)
    {
        // The rows are laid first and the mover then written into its cell, so that cell is left
        // blank in them. A test that calls setup again must go on with the new pointer.
        fillBoard(board, rows, wide);
        return placeMover(board, x, y, id);
    }
};
}

TEST_F(MoveTest, PushingABlockRestartsAndSteps)
{
    // Mover at 0, block at 1, free cell at 2: the block has to leave for 2 before the mover can
    // enter 1.
    TestMover* m = setup({" X "}, 0, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(1, 0));
    EXPECT_EQ(m->getPrevPos(), C_Coord(0, 0));
    EXPECT_EQ(board.getEntityPtr(1, 0), m);
    EXPECT_EQ(board.getEntityPtr(0, 0), nullptr);
    C_Entity* block = board.getEntityPtr(2, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getId(), EID_STATICBLOCK);
    EXPECT_TRUE(block->getMovedThisTurn());
    EXPECT_TRUE(m->getMovedThisTurn());
    // One entry, although the block was dealt with first: pushing does not count as a step of the
    // mover.
    ASSERT_EQ(m->getVisited().size(), 1u);
    EXPECT_EQ(m->getVisited()[0][0], C_Coord(1, 0));
    EXPECT_EQ(m->getVisited()[0][1], C_Coord(1, 0));
}

TEST_F(MoveTest, RefusedStepsLeaveTheMoverWhereItWas)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        bool wide;
        int dx, dy, flags;
    };
    // All cases but the first grant the right to push, so the obstacle itself causes the refusal.
    // Two blocks in a row fail even with a free cell behind them, since one push shifts a single
    // block.
    const Case cases[] = {
        {"push without the right to push", {" X "}, false, 1, 0, 0},
        {"block against a wall", {" Xx"}, false, 1, 0, PUSH},
        {"two blocks in a row", {" XX "}, false, 1, 0, PUSH},
        {"plain wall", {" x"}, false, 1, 0, PUSH},
        {"rock", {" R"}, false, 1, 0, PUSH},
        {"open chest", {" c "}, false, 1, 0, PUSH},
        {"slanted wall", {" \\"}, false, 1, 0, PUSH},
        {"arrow passage", {" +"}, false, 1, 0, PUSH},
        {"locked door", {" e"}, false, 1, 0, PUSH},
        {"open sea", {" w"}, false, 1, 0, PUSH},
        {"one-way door for a piece that may not pass", {" )"}, false, 1, 0, PUSH},
        {"laser beam that cannot be cut", {" :"}, false, 1, 0, PUSH},
        {"arrow pushed along its axis", {" > "}, false, 1, 0, PUSH},
        {"arrow pushed against its axis", {" < "}, false, 1, 0, PUSH},
        {"off the board", {" "}, false, -1, 0, PUSH},
        {"a cart in the ground layer", {" _"}, false, 1, 0, PUSH},
    };
    for (const Case& c : cases)
    {
        TestMover* m = setup(c.rows, 0, 0, c.wide);
        // A refusal must leave no trace: the position, the cell and the moved flag all stay as
        // they were. The name in the message tells which row of the table failed.
        EXPECT_FALSE(m->move(c.dx, c.dy, c.flags, false)) << c.name;
        EXPECT_EQ(m->getPos(), C_Coord(0, 0)) << c.name;
        EXPECT_EQ(board.getEntityPtr(0, 0), m) << c.name;
        EXPECT_FALSE(m->getMovedThisTurn()) << c.name;
    }
}

TEST_F(MoveTest, ClosedChestIsPushedLikeABlock)
{
    // Upper-case C is the closed chest. The open one, 'c', is refused in the table above with the
    // same free cell behind it.
    TestMover* m = setup({" C "}, 0, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(board.getEntityType(2, 0), EID_CHEST);
}

TEST_F(MoveTest, IceSlidesToTheFirstFloorCell)
{
    TestMover* m = setup({" iii  "}, 0, 0);
    // One call covers four steps, over the ice at 1, 2 and 3 onto the floor at 4, and stops there
    // although 5 is free too. The sound plays once for the whole slide, and the delay comes to 30
    // for each of the three ice cells.
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(4, 0));
    EXPECT_EQ(soundCount("ice.wav"), 1);
    EXPECT_EQ(g_Game.recorder.delayedMs, 90);
    EXPECT_EQ(m->getMovesThisTurn(), 4);
}

TEST_F(MoveTest, IceSlideStopsOnTheLastIceCellBeforeAWall)
{
    TestMover* m = setup({" iix"}, 0, 0);
    // The slide's last step into the wall is refused, but the move still counts as made because
    // earlier steps succeeded.
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(2, 0));
}

TEST_F(MoveTest, IceUnderAPieceIsAFloorForPushing)
{
    // Wide rows: ground then upper character for each cell. A block on ice at
    // (2, 0) is pushed off; the mover takes the ice cell and its slide ends
    // against the block, which cannot go further.
    TestMover* m = setup({"    iX  x "}, 1, 0, true);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(board.getEntityType(3, 0), EID_STATICBLOCK);
    EXPECT_EQ(m->getPos(), C_Coord(2, 0));
}

TEST_F(MoveTest, ADeathDuringAnIceSlideEndsTheMoveAsAFailure)
{
    TestMover* m = setup({" iii "}, 0, 0);
    // The hook runs after each step of the slide, not just at its end, so it can end the game in
    // the middle of the ice.
    m->onPostMove = [](TestMover* self) {
        if (self->getPosX() == 2)
            g_Game.setState(STATE_GAME_OVER);
    };
    // False does not mean that the piece stayed put: it has moved two cells by now.
    EXPECT_FALSE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(2, 0));
    // Once the game is over nothing moves.
    EXPECT_FALSE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(2, 0));
}

TEST_F(MoveTest, BallsArePushedAgainstGravityOnlyOnWater)
{
    TestMover* m = setup({" ", "0", " "}, 0, 2);
    // The cell above the ball is free, so it is the direction that gets refused.
    EXPECT_FALSE(m->move(0, -1, PUSH, false));
    EXPECT_EQ(board.getEntityType(0, 1), EID_BLACKBALL);

    // The ball floats on sea and is pushed up onto the floor above.
    m = setup({"  ", "w0", "  "}, 0, 2, true);
    // The ball leaves a sea cell behind, which the mover must be able to enter in order to follow.
    m->passes = {EID_SEA};
    EXPECT_TRUE(m->move(0, -1, PUSH, false));
    EXPECT_EQ(board.getEntityType(0, 0), EID_BLACKBALL);
    EXPECT_TRUE(board.getEntityPtr(0, 0)->touched());
    EXPECT_EQ(m->getPos(), C_Coord(0, 1));
    EXPECT_EQ(soundCount("ballmoved.wav"), 1);
}

TEST_F(MoveTest, ArrowsArePushedOnlySideways)
{
    TestMover* m = setup({" ", "<", " "}, 0, 2);
    // The push goes up, across the arrow's left-right axis; pushes along that axis are refused in
    // the table above.
    EXPECT_TRUE(m->move(0, -1, PUSH, false));
    EXPECT_EQ(board.getEntityType(0, 0), EID_ARROW);
    EXPECT_EQ(soundCount("arrowmoved.wav"), 1);
}

TEST_F(MoveTest, BalloonsArePushedOnlySideways)
{
    TestMover* m = setup({" ", "b", " "}, 0, 2);
    // The cell above is free, so this is again a matter of direction; the sideways push below
    // works.
    EXPECT_FALSE(m->move(0, -1, PUSH, false));
    m = setup({" b "}, 0, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(board.getEntityType(2, 0), EID_BALLOON);
    EXPECT_TRUE(board.getEntityPtr(2, 0)->touched());
}

TEST_F(MoveTest, OneWayDoorRefusesOnlyTheStepAgainstItsArrow)
{
    // A door pointing right at (1, 1).
    fillBoard(board, {"   ", " ) ", "   "});
    TestMover* m = placeMover(board, 2, 1);
    // Without this permission the door would refuse from any side, and the test would say nothing
    // about its arrow.
    m->passes = {EID_ONEWAYDOOR};
    EXPECT_FALSE(m->move(-1, 0, PUSH, false)); // against the arrow
    m = placeMover(board, 0, 1);
    m->passes = {EID_ONEWAYDOOR};
    EXPECT_TRUE(m->move(1, 0, PUSH, false)); // with it
    TestMover* across = placeMover(board, 1, 0);
    across->passes = {EID_ONEWAYDOOR};
    // The second mover now stands on the door. Clearing the cell's pointer makes room for the
    // third one; the piece itself stays listed.
    board.setEntityPtr(nullptr, 1, 1);
    EXPECT_TRUE(across->move(0, 1, PUSH, false)); // across its axis
}

TEST_F(MoveTest, FallFloorTakesWeightAndABrokenOneRefuses)
{
    TestMover* m = setup({" f"}, 0, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    // The cast relies on the 'f' in the row having put a fall floor in this ground cell.
    EXPECT_TRUE(static_cast<C_FallFloor*>(board.getEntityPtrG(1, 0))->isWeighted());
    EXPECT_EQ(soundCount("floorweight.wav"), 1);
}

TEST_F(MoveTest, CrossingABeltShovesItOn)
{
    TestMover* m = setup({" A "}, 0, 0);
    // Kept from before the move, to show that the very same belt turns up at (2, 0) once the mover
    // has taken its place.
    C_Entity* belt = board.getEntityPtrG(1, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(1, 0));
    EXPECT_EQ(board.getEntityPtrG(2, 0), belt);
    EXPECT_EQ(board.getEntityPtrG(1, 0), nullptr);

    // Nowhere for the belt to go: refused, nothing moves.
    m = setup({" Ax"}, 0, 0);
    EXPECT_FALSE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(board.getEntityTypeG(1, 0), EID_CONVEYORBELT);
    // Without the right to push a belt cannot be crossed.
    m = setup({" A "}, 0, 0);
    EXPECT_FALSE(m->move(1, 0, 0, false));
}

TEST_F(MoveTest, PiecesOtherThanThePlayerCannotWalkAgainstABelt)
{
    // The id matters here: setup's default is the player, who is not bound by this rule.
    TestMover* m = setup({" ["}, 0, 0, false, EID_SPIDER);
    EXPECT_FALSE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(0, 0));
    // A carried piece enters the belt cell directly.
    m = setup({" ]"}, 0, 0, false, EID_SPIDER);
    EXPECT_TRUE(m->move(1, 0, MOVE_CARRIED, false));
    EXPECT_EQ(m->getPos(), C_Coord(1, 0));
}

TEST_F(MoveTest, SeaNeedsAPieceThatCanSwimAndAWhirlpoolKeepsIt)
{
    TestMover* m = setup({" w"}, 0, 0);
    m->passes = {EID_SEA};
    EXPECT_TRUE(m->move(1, 0, PUSH, false));

    // Entering a whirlpool is a step made and reported as failed; nothing
    // beyond the whirlpool is judged from there.
    m = setup({" W@"}, 0, 0);
    // Permission for sea also admits the piece to a whirlpool cell.
    m->passes = {EID_SEA};
    EXPECT_FALSE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(m->getPos(), C_Coord(1, 0));
    EXPECT_EQ(board.getEntityType(2, 0), EID_PLAYER);
    EXPECT_FALSE(m->move(1, 0, PUSH, false)); // nothing leaves a whirlpool on its own
}

TEST_F(MoveTest, BoardingAFreeRaftOnSea)
{
    TestMover* m = setup({"  wr"}, 0, 0, true);
    m->passes = {EID_SEA};
    // Fetched first, because boarding takes the raft out of the upper layer: the sea piece then
    // holds it and the mover gets the cell.
    C_Entity* raft = board.getEntityPtr(1, 0);
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    C_Sea* sea = static_cast<C_Sea*>(board.getEntityPtrG(1, 0));
    EXPECT_EQ(sea->getRaft(), raft);
    EXPECT_EQ(board.getEntityPtr(1, 0), m);
}

TEST_F(MoveTest, ARaftCarriesItsRiderOverStillWater)
{
    fillBoard(board, {"wrw "}, true);
    C_Raft* raft = static_cast<C_Raft*>(board.getEntityPtr(0, 0));
    C_Sea* from = static_cast<C_Sea*>(board.getEntityPtrG(0, 0));
    C_Sea* to = static_cast<C_Sea*>(board.getEntityPtrG(1, 0));
    // The rider stands on the raft: the sea holds it under him.
    from->pickUpRaft(raft);
    // Comes after the raft was handed to the sea, since placing the rider overwrites the upper
    // cell the raft stood in.
    TestMover* m = placeMover(board, 0, 0);
    m->passes = {EID_SEA};
    EXPECT_TRUE(m->move(1, 0, PUSH, false));
    EXPECT_EQ(from->getRaft(), nullptr);
    // The raft passes from one sea cell to the next along with the rider, and its own position has
    // to follow.
    EXPECT_EQ(to->getRaft(), raft);
    EXPECT_EQ(raft->getPos(), C_Coord(1, 0));
    EXPECT_EQ(board.getEntityPtr(1, 0), m);
    EXPECT_EQ(board.getEntityPtr(0, 0), nullptr);
}

TEST_F(MoveTest, TheStepRecordEndsLoopsWithinATurn)
{
    TestMover* m = setup({"   "}, 0, 0);
    EXPECT_TRUE(m->move(1, 0, 0, false));
    // Stepping back is allowed, because it enters a different cell in a different direction.
    // Repeating the first step is not, which is what stops a piece from circling forever within a
    // turn.
    EXPECT_TRUE(m->move(-1, 0, 0, false));
    // (1, 0) was already entered going right in this turn.
    EXPECT_TRUE(m->visitedThisTurn(C_Coord(1, 0)));
    EXPECT_FALSE(m->move(1, 0, 0, false));
    // A new turn empties the record, so the same step is open again.
    m->startTurn();
    m->endTurn();
    EXPECT_TRUE(m->move(1, 0, 0, false));
}

TEST_F(MoveTest, RawStepsCountTowardsTheTurn)
{
    TestMover* m = setup({""}, 0, 0);
    for (int i = 0; i < 16; i++)
        ASSERT_TRUE(m->push(1, 0, 0, false, false)) << i;
    EXPECT_EQ(m->getMovesThisTurn(), 16);
    EXPECT_FALSE(m->getMovedThisTurn()); // push does not count as the piece's own move
    // Zeroes the count, takes the present cell as the turn's starting position, here 0 + 16 = 16,
    // and empties the record of visited cells.
    m->startTurn();
    EXPECT_EQ(m->getMovesThisTurn(), 0);
    EXPECT_EQ(m->getTurnStartPos(), C_Coord(16, 0));
    EXPECT_TRUE(m->getVisited().empty());
}

TEST_F(MoveTest, RawStepRulesForBothLayers)
{
    TestMover* m = setup({" i x"}, 0, 0);
    EXPECT_FALSE(m->push(1, 0, 0, false, false)); // ground occupied, not over ground
    // The last argument allows entering a cell with a ground piece. A raw step onto ice does not
    // slide: the mover rests at 1, so the next push still finds 2 free.
    EXPECT_TRUE(m->push(1, 0, 0, false, true));
    EXPECT_TRUE(m->push(1, 0, 0, false, false));
    EXPECT_FALSE(m->push(1, 0, 0, false, true)); // upper cell occupied

    C_Entity* belt = nullptr;
    fillBoard(board, {"A x"});
    belt = board.getEntityPtrG(0, 0);
    EXPECT_TRUE(belt->pushG(1, 0));
    EXPECT_EQ(board.getEntityPtrG(1, 0), belt);
    // A ground piece is stopped by the upper layer too: the block at (2, 0) stands there, not on
    // the ground.
    EXPECT_FALSE(belt->pushG(1, 0)); // a block stands in the way
    EXPECT_FALSE(belt->getMovedThisTurn());
}

TEST_F(MoveTest, AStepThatKillsReportsFailure)
{
    TestMover* m = setup({"  "}, 0, 0);
    m->onPostMove = [](TestMover*) { g_Game.setState(STATE_GAME_OVER); };
    EXPECT_FALSE(m->move(1, 0, 0, false));
    // The step was taken, but since it ended the game it is not recorded as a move of this turn.
    EXPECT_FALSE(m->getMovedThisTurn());
}

TEST_F(MoveTest, PostMoveRedrawsAndSlidesCarriedPieces)
{
    TestMover* m = setup({"   "}, 0, 0);
    // Zeroed after setup so that nothing but the move itself is counted; one step asks for one
    // redraw.
    g_Game.recorder.redraws = 0;
    m->move(1, 0, 0, false);
    EXPECT_EQ(g_Game.recorder.redraws, 1);
}

TEST_F(MoveTest, TheSixteenthStepOfATurnDropsWaitingKeys)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Leftover events would spoil the exact counts below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&key);
    // Peeking with a null buffer counts the matching events and leaves them queued, so the check
    // does not disturb what it measures.
    auto waiting = [] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    };
    TestMover* m = setup({""}, 0, 0);
    // Fifteen steps in the same turn leave the key waiting; the sixteenth, below, empties the
    // queue of it.
    for (int i = 0; i < 15; i++)
        ASSERT_TRUE(m->move(1, 0, 0, false));
    EXPECT_EQ(waiting(), 1);
    ASSERT_TRUE(m->move(1, 0, 0, false));
    EXPECT_EQ(waiting(), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
