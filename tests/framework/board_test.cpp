/*
 * Exercises the board as a container of pieces (placing, overwriting, unlisting, clearing) and its
 * board-wide services: touching neighbours, gravity, highlights, animation timing and the play
 * record. The tests fill a fresh board from text rows or through addEntity, make a call, then
 * compare two views of the outcome: the cell lookups, plain for the upper layer and with a G
 * suffix for the ground, and the entity lists. The views can differ, because a piece may be listed
 * without holding a cell, and several tests depend on that.
 */
#include "tests/framework/framework_fixture.h"

using BoardTest = FrameworkTest;

TEST_F(BoardTest, ReadsOutsideTheGridAreEmpty)
{
    fillBoard(board, {"x"});
    // The grid spans x 0 to 31 and y 0 to 23. Every coordinate here breaks one bound by one, so a
    // single missing check cannot hide behind another.
    for (C_Coord c : {C_Coord(-1, 5), C_Coord(32, 0), C_Coord(0, 24), C_Coord(0, -1)})
    {
        EXPECT_EQ(board.getEntityType(c), 0) << c;
        EXPECT_EQ(board.getEntityTypeG(c), 0) << c;
        EXPECT_EQ(board.getEntityPtr(c), nullptr) << c;
        EXPECT_EQ(board.getEntityPtrG(c), nullptr) << c;
    }
    // Proves that the fill worked, so the empty answers above come from the bounds and not from an
    // empty board.
    EXPECT_EQ(board.getEntityType(0, 0), EID_STATICBLOCK);
}

TEST_F(BoardTest, AddEntityPlacesByLayerAndRefusesOutside)
{
    EXPECT_TRUE(board.addEntity(31, 23, 'x'));
    EXPECT_EQ(board.getEntityType(31, 23), EID_STATICBLOCK);
    EXPECT_FALSE(board.addEntity(32, 0, 'x'));
    // The cell lies inside the grid and is free, so this refusal is about the character, not the
    // position.
    EXPECT_FALSE(board.addEntity(0, 0, 'y'));
    // The refused calls must not leave a half-made piece in the list; the block at (31, 23) is the
    // single entry.
    EXPECT_EQ(board.getEntities().size(), 1u);

    EXPECT_TRUE(board.addEntity(3, 3, 'i'));
    EXPECT_EQ(board.getEntityTypeG(3, 3), EID_ICE);
    // Ice went to the ground layer, so the upper layer of the same cell is still free for another
    // piece.
    EXPECT_EQ(board.getEntityType(3, 3), 0);
    EXPECT_EQ(board.getEntities(EID_ICE).size(), 1u);
}

TEST_F(BoardTest, OverwritingACellSaysSoAndKeepsBothListed)
{
    board.addEntity(4, 7, 'w');
    // Capture covers three calls but two messages are expected: placing 'x' at (5, 7) finds an
    // empty cell and stays silent.
    testing::internal::CaptureStdout();
    board.addEntity(4, 7, 'i');
    board.addEntity(5, 7, 'x');
    board.addEntity(5, 7, 'p');
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Ground at 4,7 is not empty! Overwriting with i!\n"
                   "Board at 5,7 is not empty! Overwriting with p!\n");
    EXPECT_EQ(board.getEntityTypeG(4, 7), EID_ICE);
    EXPECT_EQ(board.getEntityType(5, 7), EID_PUSHBLOCK);
    // Overwriting swaps the cell's pointer and nothing else, so w, i, x and p are all still
    // listed: 4.
    EXPECT_EQ(board.getEntities().size(), 4u);
}

TEST_F(BoardTest, DeleteEntityUnlistsButKeepsThePieceAlive)
{
    fillBoard(board, {"@x"});
    // Fetched before the removal, because afterwards neither the cell nor the class list leads to
    // the piece.
    C_Entity* block = board.getEntityPtr(1, 0);
    board.deleteEntity(block, false);
    EXPECT_EQ(board.getEntityPtr(1, 0), nullptr);
    EXPECT_FALSE(board.isListed(block));
    EXPECT_TRUE(board.getEntities(EID_STATICBLOCK).empty());
    // Still usable by the code that removed it.
    EXPECT_EQ(block->getId(), EID_STATICBLOCK);
    EXPECT_EQ(block->getPos(), C_Coord(1, 0));
}

TEST_F(BoardTest, DeleteEntityLeavesAnotherPieceInTheCell)
{
    fillBoard(board, {"@x"});
    C_Entity* block = board.getEntityPtr(1, 0);
    // A held piece (a cart's load) shares its holder's position but not its cell.
    block->setPos(C_Coord(0, 0));
    // The block's position now says (0, 0), where the player stands. Emptying the cell at that
    // position without first comparing its pointer with the block would wipe out the player.
    board.deleteEntity(block, false);
    EXPECT_EQ(board.getEntityType(0, 0), EID_PLAYER);
}

TEST_F(BoardTest, ClearKeepsNamesButEmptiesTheLevel)
{
    fillBoard(board, {"@xi"});
    board.setLevelName("Name");
    board.setAuthor("Someone");
    board.tileset = "winter";
    board.solution = "UDLR";
    board.playTime = 12;
    board.setHighlight(C_Coord(1, 1));
    board.clear();
    EXPECT_EQ(board.getLevelName(), "Name");
    EXPECT_EQ(board.getAuthor(), "Someone");
    EXPECT_EQ(board.tileset, "winter");
    EXPECT_EQ(board.solution, "");
    EXPECT_EQ(board.levelData, "");
    EXPECT_EQ(board.playTime, 0);
    // The count and the per-cell mark are separate state, so clear has to reset both.
    EXPECT_EQ(board.getHighlightCount(), 0);
    EXPECT_FALSE(board.isHighlighted(1, 1));
    EXPECT_TRUE(board.getEntities().empty());
    EXPECT_EQ(board.getEntityPtr(0, 0), nullptr);
    EXPECT_EQ(board.getEntityPtrG(2, 0), nullptr);
    EXPECT_TRUE(board.checkLists());
}

TEST_F(BoardTest, ClearDestroysRetiredAndTwiceListedPiecesOnce)
{
    // Run under a memory checker this shows neither a leak nor a double free.
    fillBoard(board, {"@xx"});
    C_Entity* a = board.getEntityPtr(1, 0);
    C_Entity* b = board.getEntityPtr(2, 0);
    board.deleteEntity(a, false);
    board.addEntity(a); // listed again after being taken off
    board.addEntity(b); // listed twice
    // This piece never enters the lists through addEntity. Retiring it hands it to the board, and
    // clear has to free it along with the listed ones.
    board.retire(new TestMover(5, 5, &board, EID_FIREBALL));
    board.clear();
    EXPECT_TRUE(board.getEntities().empty());
}

TEST_F(BoardTest, ChestTotalCountsPushButtons)
{
    fillBoard(board, {"@cCc1"});
    // Three chests, open or closed, plus the push button '1' make 4.
    EXPECT_EQ(board.getTotalChests(), 4);
    EXPECT_EQ(board.getPlayerPtr(), board.getEntityPtr(0, 0));
    C_Board empty;
    EXPECT_EQ(empty.getPlayerPtr(), nullptr);
}

TEST_F(BoardTest, TouchAdjacentSkipsArrowsPointingAwayAndBalloonsAbove)
{
    // Around the player at (1, 1): arrows right (pointing away) and left
    // (pointing up), a balloon above, a ball below.
    fillBoard(board, {" b ",
                      "^@>",
                      " 0 "});
    board.touchAdjacent(C_Coord(1, 1));
    // The right arrow's direction (1, 0) equals its offset from the touching cell, so it is
    // skipped. The left one has direction (0, -1) but offset (-1, 0), so it is touched.
    EXPECT_FALSE(board.getEntityPtr(2, 1)->touched());
    EXPECT_TRUE(board.getEntityPtr(0, 1)->touched());
    EXPECT_FALSE(board.getEntityPtr(1, 0)->touched());
    EXPECT_TRUE(board.getEntityPtr(1, 2)->touched());
}

TEST_F(BoardTest, TouchAdjacentAtTheCornerLooksOnlyRightAndDown)
{
    fillBoard(board, {"@0",
                      "0 "});
    // The neighbours above and to the left, (0, -1) and (-1, 0), are off the grid and must be
    // passed over without harm.
    board.touchAdjacent(C_Coord(0, 0), EID_BLACKBALL);
    EXPECT_TRUE(board.getEntityPtr(1, 0)->touched());
    EXPECT_TRUE(board.getEntityPtr(0, 1)->touched());
}

namespace
{
// Counts the calls and leaves out the base class's reactions, so the directions given at
// construction stay as they are while the board decides whom to call.
class SpyShift : public C_GravityShift
{
public:
    // The direction is set after the base constructor has run, so a test can choose any, including
    // the neutral (0, 0).
    SpyShift(int x, int y, C_Board* b, C_Coord d) : C_GravityShift(x, y, 'g', b) { initDirection(d.x, d.y); }
    void toggle(C_Entity*) override { toggles++; }
    void reset() override { resets++; }
    int toggles = 0;
    int resets = 0;
};
}

TEST_F(BoardTest, SetGravityTogglesOpposedShiftsAndResetsCrossingOnes)
{
    SpyShift* down = new SpyShift(0, 0, &board, C_Coord(0, 1));
    SpyShift* right = new SpyShift(1, 0, &board, C_Coord(1, 0));
    SpyShift* up = new SpyShift(2, 0, &board, C_Coord(0, -1));
    SpyShift* neutral = new SpyShift(3, 0, &board, C_Coord(0, 0));
    for (C_Entity* e : {static_cast<C_Entity*>(down), static_cast<C_Entity*>(right), static_cast<C_Entity*>(up),
                        static_cast<C_Entity*>(neutral)})
        board.addEntity(e);
    // Against the new gravity (0, -1), down is opposed and toggles, right crosses it and resets,
    // up already agrees and is left alone. Neutral needs its own case: its dot product with
    // gravity is 0, the same as for right.
    board.setGravity(C_Coord(0, -1));
    EXPECT_EQ(board.getGravity(), C_Coord(0, -1));
    EXPECT_EQ(down->toggles, 1);
    EXPECT_EQ(down->resets, 0);
    EXPECT_EQ(right->resets, 1);
    EXPECT_EQ(right->toggles, 0);
    EXPECT_EQ(up->toggles + up->resets, 0);
    EXPECT_EQ(neutral->toggles + neutral->resets, 0);
}

TEST_F(BoardTest, HighlightCountIsTheBalanceOfCalls)
{
    board.setHighlight(C_Coord(2, 2));
    board.setHighlight(C_Coord(2, 2));
    board.removeHighlight(C_Coord(2, 2));
    // Two calls to set and one to remove leave 1, yet a single removal already unmarks the cell. A
    // count above zero therefore does not prove that a cell is lit.
    EXPECT_EQ(board.getHighlightCount(), 1);
    EXPECT_FALSE(board.isHighlighted(2, 2));
}

TEST_F(BoardTest, ShouldAnimateOncePerSecondOnlyWithAnimatedPieces)
{
    fillBoard(board, {"@x"}); // static blocks carry their own counter
    bool first = board.shouldAnimate();
    // Follows the first call at once, within the same second, so the animation step has already
    // been used up.
    bool second = board.shouldAnimate();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    C_Board still;
    fillBoard(still, {"@"});
    EXPECT_FALSE(still.shouldAnimate());
}

TEST_F(BoardTest, PlayRecordCarriesLevelTextsAndOutcome)
{
    fillBoard(board, {"@"});
    board.setLevelName("Level name");
    board.setAuthor("");
    board.continueSolution("UD");
    board.continueSolution("L");
    board.playTime = 5;
    board.setStartTime(std::time(nullptr) - 10);
    // The record's completed flag comes from the game state, so the state must be set before the
    // record is built.
    g_Game.setState(STATE_LEVEL_COMPLETE);
    C_LevelRecord rec = board.constructUsageData();
    EXPECT_EQ(rec.solution, "UDL");
    EXPECT_TRUE(rec.completed);
    // Building the record also adds the elapsed time to the board's own playTime: 5 + 10 = 15,
    // with up to two seconds allowed for the clock ticking on.
    EXPECT_GE(board.playTime, 15);
    EXPECT_LE(board.playTime, 17);
    EXPECT_EQ(rec.levelData, board.levelData);
}
