/*
 * Builds small levels from rows of characters and checks what static blocks and push blocks do
 * when they are toggled, shoved, drawn and saved. Tests of movement load the fixture's board, play
 * a string of steps and then look at both layers of a cell, the heard sounds and the player. Tests
 * of pictures and archives mostly fill a board of their own and play no turn. With true as the
 * last argument a cell is two characters wide, so "ix" is a block standing on ice. Pictures go
 * through one helper that turns a draw list into comparable items.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Blocks : public PieceTest
{
protected:
};

// One item of a draw list, with x and y counted in whole 32-pixel tiles of the source sheet, so a
// source at (96, 0) becomes column 3, row 0.
struct Drawn
{
    int x, y;
    std::string path;
    bool operator==(const Drawn& o) const { return x == o.x && y == o.y && path == o.path; }
};

// Lets a failed comparison print path and tile instead of raw bytes. It has to stay in the same
// namespace as Drawn, or googletest does not find it.
std::ostream& operator<<(std::ostream& os, const Drawn& d)
{
    return os << d.path << "(" << d.x << "," << d.y << ")";
}

// Asks for a full-size drawing and keeps only sheet tile and path; where on the screen an item
// lands is dropped. A call counts as a real drawing, so a piece that changes its picture from one
// drawing to the next moves on with it.
std::vector<Drawn> drawn(C_Entity* e)
{
    std::vector<Drawn> items;
    C_DrawList l = e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
    for (int i = 0; i < l.size(); ++i)
        items.push_back({l.getSrc(i).x / 32, l.getSrc(i).y / 32, l.getPath(i)});
    return items;
}

const std::string BLOCK = "tiles/block.png";
}

TEST_F(Blocks, OnlyPlainBlocksAreLoweredAndRaised)
{
    ASSERT_TRUE(load({"@xXOR.8"}));
    // The pointers are collected before the first toggle, because a toggle moves a block to the
    // other layer and the same lookup would then miss it. The '8' at x 6 starts in the ground
    // layer and needs the other getter.
    C_Entity* blocks[6];
    for (int x = 1; x <= 6; ++x)
        blocks[x - 1] = x == 6 ? board().getEntityPtrG(x, 0) : board().getEntityPtr(x, 0);
    for (C_Entity* b : blocks)
        b->toggle(nullptr);
    EXPECT_EQ(ground(1, 0), EID_STATICBLOCK) << "plain: lowered";
    EXPECT_EQ(upper(1, 0), EID_NONE);
    for (int x = 2; x <= 5; ++x)
        EXPECT_EQ(upper(x, 0), EID_STATICBLOCK) << "x = " << x << " ignores the toggle";
    EXPECT_EQ(upper(6, 0), EID_STATICBLOCK) << "lowered from the start: raised by its first toggle";
    EXPECT_EQ(ground(6, 0), EID_NONE);

    blocks[0]->toggle(nullptr);
    EXPECT_EQ(upper(1, 0), EID_STATICBLOCK) << "toggled twice: back up";
    EXPECT_EQ(ground(1, 0), EID_NONE);

    // A lowered block is walked over.
    blocks[5]->toggle(nullptr);
    play("RRRR");
    EXPECT_EQ(playerPos(), C_Coord(0, 0)) << "the plain block at x 1 is up";
}

// A toggle moves a block between the layers only if the place it would take is empty. Here ice, a
// goal and the player occupy that place, so both pieces of the cell must be found where they were.
TEST_F(Blocks, ALoweredBlockUnderAPieceOrABlockOverAFloorPieceStaysWhereItIs)
{
    // Plain blocks standing on ice and on a goal, and a lowered one with the player on it.
    ASSERT_TRUE(load({"  ix*x8@"}, true));
    C_Entity* onIce = board().getEntityPtr(1, 0);
    C_Entity* onGoal = board().getEntityPtr(2, 0);
    C_Entity* underPlayer = board().getEntityPtrG(3, 0);
    ASSERT_NE(underPlayer, nullptr);
    onIce->toggle(nullptr);
    onGoal->toggle(nullptr);
    underPlayer->toggle(nullptr);
    EXPECT_EQ(upper(1, 0), EID_STATICBLOCK);
    EXPECT_EQ(ground(1, 0), EID_ICE);
    EXPECT_EQ(upper(2, 0), EID_STATICBLOCK);
    EXPECT_EQ(ground(2, 0), EID_GOAL);
    EXPECT_EQ(upper(3, 0), EID_PLAYER);
    EXPECT_EQ(ground(3, 0), EID_STATICBLOCK);
    EXPECT_TRUE(static_cast<C_StaticBlock*>(underPlayer)->isGroundBlock());
}

TEST_F(Blocks, RocksNeverMove)
{
    // The first step shoves the block from x 1 to x 2 and the player follows to x 1. The second
    // finds the rock at x 3 behind the block, so neither block nor player moves.
    ASSERT_TRUE(load({"@X R"}));
    play("R");
    EXPECT_EQ(upper(2, 0), EID_STATICBLOCK) << "the pushable block moved one on";
    EXPECT_EQ(heard("push.wav"), 1);
    play("R");
    EXPECT_EQ(upper(2, 0), EID_STATICBLOCK) << "but not into the rock";
    EXPECT_EQ(playerPos(), C_Coord(1, 0));

    C_Entity* rock = board().getEntityPtr(3, 0);
    EXPECT_FALSE(rock->canMove(1, 0));
    EXPECT_FALSE(rock->floats());
    EXPECT_EQ(drawn(rock)[0], (Drawn{0, 0, BLOCK}));
}

TEST_F(Blocks, ARockOnWaterFollowsTheWavesAndEveryBlockThereShowsItsShore)
{
    C_Board b;
    fillBoard(b, {"wR  ",
                  "w w "}, true);
    C_Entity* rock = b.getEntityPtr(0, 0);
    // The wave animation is shared by the sea pieces, so the test advances it by hand and derives
    // the expected column from its step: 3 for step 0, otherwise 4. Two rounds are enough to see
    // both columns if the steps alternate.
    C_Animation* waves = C_Sea::getAnimationS();
    for (int frame = 0; frame < 2; ++frame)
    {
        waves->increment();
        const int column = waves->getSteps() == 0 ? 3 : 4;
        std::vector<Drawn> items = drawn(rock);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0], (Drawn{column, 0, BLOCK}));
    }
    // Every side of a sea cell without water gets a shore edge.
    C_Sea* sea = static_cast<C_Sea*>(b.getEntityPtrG(0, 0));
    // The number of shores is taken from the sea piece itself, a flow type of 0 meaning a side
    // without water, so the test does not have to know how the board's edge is counted.
    int shores = 0;
    for (int j = 0; j < 4; ++j)
        shores += sea->getFlowType(j) ? 0 : 1;
    std::vector<Drawn> items = drawn(rock);
    EXPECT_EQ(static_cast<int>(items.size()), 1 + shores);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].path, "tiles/sea.png");
}

TEST_F(Blocks, AnInvisibleBlockIsDrawnAsNothingAndStillBlocks)
{
    // An empty draw list must not be mistaken for an empty cell: the step is refused with a bump
    // and the piece is still in the upper layer.
    ASSERT_TRUE(load({"@. "}));
    EXPECT_EQ(drawn(board().getEntityPtr(1, 0)).size(), 0u);
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(upper(1, 0), EID_STATICBLOCK);
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Blocks, PictureOfEachKind)
{
    C_Board b;
    fillBoard(b, {"xXO."});
    EXPECT_EQ(drawn(b.getEntityPtr(0, 0)), (std::vector<Drawn>{{0, 0, BLOCK}}));
    EXPECT_EQ(drawn(b.getEntityPtr(1, 0)), (std::vector<Drawn>{{1, 0, BLOCK}}));
    EXPECT_EQ(drawn(b.getEntityPtr(2, 0)), (std::vector<Drawn>{{2, 0, BLOCK}}));
}

TEST_F(Blocks, HalloweenBlocksJoinTheirNeighboursAndTheEdge)
{
    g_Game.requestTileset("halloween");
    C_Board b;
    fillBoard(b, {"x  xxx  xO",
                  "          "});
    // Collects the columns of the items from row 1 of the sheet, which are the joins: 0 for the
    // left side, 1 for the right. The block at x 3 has a neighbour only at x 4 and gives {1}. The
    // block itself comes from row 0 and is left out.
    auto joins = [&](int x) {
        std::vector<int> j;
        for (const Drawn& d : drawn(b.getEntityPtr(x, 0)))
            if (d.y == 1)
                j.push_back(d.x);
        return j;
    };
    EXPECT_EQ(joins(4), (std::vector<int>{0, 1})) << "middle of three";
    EXPECT_EQ(joins(3), (std::vector<int>{1}));
    EXPECT_EQ(joins(5), (std::vector<int>{0}));
    // Only the left edge adds a join at x 0. The blocks also lie in the top row, yet no join
    // appears for that.
    EXPECT_EQ(joins(0), (std::vector<int>{0})) << "the board's edge joins like a block";
    EXPECT_EQ(joins(8), (std::vector<int>{})) << "obsidian does not join";
    C_StaticBlock* obsidian = static_cast<C_StaticBlock*>(b.getEntityPtr(9, 0));
    EXPECT_EQ(drawn(obsidian)[0], (Drawn{2, obsidian->getImageType(), BLOCK}));
}

// A fresh block keeps row 0 over three drawings, while a restored one swaps between rows 0 and 1.
// Its first row is read, not assumed, and the next two drawings are compared with it, so every
// call of drawn here matters.
TEST_F(Blocks, CaveObsidianAlternatesOnlyAfterASavedGame)
{
    g_Game.requestTileset("cave");
    C_Board from, to;
    fillBoard(from, {"O"});
    C_Entity* fresh = from.getEntityPtr(0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawn(fresh)[0].y, 0);
    ASSERT_TRUE(roundTrip(from, to));
    C_Entity* restored = to.getEntityPtr(0, 0);
    const int first = drawn(restored)[0].y;
    EXPECT_EQ(drawn(restored)[0].y, 1 - first);
    EXPECT_EQ(drawn(restored)[0].y, first);
}

// The block slides from x 1 to x 5, in front of the wall at x 6: four cells at 15 ms make the 60
// ms of delay. The slide direction has to be back at zero once it rests, and the ice sound
// replaces the push sound.
TEST_F(Blocks, AnIcyBlockSlidesOnAloneAndThePusherStays)
{
    ASSERT_TRUE(load({"@I    x"}));
    play("R");
    EXPECT_EQ(upper(5, 0), EID_PUSHBLOCK) << rows();
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("ice.wav"), 1);
    EXPECT_EQ(heard("push.wav"), 0);
    EXPECT_EQ(g_Game.recorder.delayedMs, 4 * 15);
    EXPECT_EQ(static_cast<C_PushBlock*>(board().getEntityPtr(5, 0))->getSlideDir(), C_Coord(0, 0));
}

TEST_F(Blocks, SlantedWallsTurnASlidingIcyBlock)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
    };
    // In the first case the block reaches (2, 0), passes the wall at (3, 0) diagonally to (3, 1)
    // and goes on to (3, 2), where the block at (3, 3) stops it. In the third case (3, 1) holds
    // another wall, so it rests at (2, 0).
    const Case cases[] = {
        // Sliding right into "\": past the wall diagonally, then on down.
        {"right into \\", {"@I \\ ", "     ", "     ", "   x "}, C_Coord(3, 2)},
        // Sliding right into "/": up past the wall, then on up.
        {"right into /", {"   x ", "     ", "     ", "@I / "}, C_Coord(3, 1)},
        // The turned step would land on a second wall: the slide ends before the first.
        {"a wall behind the wall", {"@I \\ ", "   \\ ", "     "}, C_Coord(2, 0)},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows)) << c.name;
        play("R");
        EXPECT_EQ(upper(c.end.x, c.end.y), EID_PUSHBLOCK) << c.name << "\n" << rows();
    }
}

TEST_F(Blocks, PlainPushBlocksStopOnIceOnceMoved)
{
    ASSERT_TRUE(load({"@ p i i i   "}, true));
    play("R");
    EXPECT_EQ(upper(2, 0), EID_PUSHBLOCK) << "stops on the ice: no slide for a push block";
    EXPECT_EQ(heard("push.wav"), 1);
    EXPECT_EQ(heard("ice.wav"), 0);
    // Within one turn a block that has moved is not pushed onto ice again.
    C_Entity* block = board().getEntityPtr(2, 0);
    // The turn has ended, so this push counts as the block's first of a new one and takes it from
    // x 2 to x 3. No turn ends before the second push, which is therefore refused although the ice
    // at x 4 is free.
    EXPECT_TRUE(block->push(1, 0, 0));
    EXPECT_EQ(block->getPos(), C_Coord(3, 0));
    EXPECT_FALSE(block->push(1, 0, 0));
    EXPECT_EQ(block->getPos(), C_Coord(3, 0));
}

TEST_F(Blocks, IcyBlocksMeltInFireAndFillHoles)
{
    ASSERT_TRUE(load({"@IF",
                      " Io"}));
    play("R");
    EXPECT_EQ(upper(1, 0), EID_NONE);
    EXPECT_EQ(upper(2, 0), EID_FIRE) << "the fire stays";
    EXPECT_TRUE(animated("animations/icypbdissolving.png"));
    EXPECT_EQ(board().getEntities(EID_PUSHBLOCK).size(), 1u);

    // The player did not follow the melted block and still stands at (0, 0), so going down and
    // then right shoves the second icy block at (1, 1) into the hole at (2, 1).
    play("DR");
    EXPECT_EQ(upper(1, 1), EID_NONE);
    EXPECT_EQ(upper(2, 1), EID_NONE);
    EXPECT_EQ(ground(2, 1), EID_ICE) << "the hole froze over";
    EXPECT_TRUE(animated("animations/icypbhole.png"));
    EXPECT_TRUE(board().getEntities(EID_PUSHBLOCK).empty());
    EXPECT_TRUE(board().getEntities(EID_HOLE).empty());
}

// Filling a hole normally leaves ice in the ground layer. With a goal already there, adding ice
// would displace it, so the hole just disappears.
TEST_F(Blocks, AHoleOverAFloorPieceFillsWithoutIce)
{
    // The goal under the hole stays the cell's one ground piece.
    ASSERT_TRUE(load({"@ I *o"}, true));
    play("R");
    EXPECT_TRUE(board().getEntities(EID_HOLE).empty());
    EXPECT_EQ(ground(2, 0), EID_GOAL);
    EXPECT_TRUE(board().getEntities(EID_ICE).empty());
}

// The obstacle lies right behind the block in all four levels. A refused push must hold back the
// player as well, so both stay where they started.
TEST_F(Blocks, PlainPushBlocksAreRefusedByFireHolesWhirlpoolsAndOpposedTiles)
{
    const std::vector<std::string> levels[] = {
        {"@ p F "}, {"@ p o "}, {"@ p W "}, {"@ p { "},
    };
    for (const auto& rows : levels)
    {
        ASSERT_TRUE(load(rows, true)) << rows[0];
        play("R");
        EXPECT_EQ(upper(1, 0), EID_PUSHBLOCK) << rows[0];
        EXPECT_EQ(playerPos(), C_Coord(0, 0)) << rows[0];
    }
}

TEST_F(Blocks, PushBlockPictures)
{
    C_Board b;
    fillBoard(b, {"pI"});
    EXPECT_EQ(drawn(b.getEntityPtr(0, 0))[0], (Drawn{0, 0, "tiles/pushblock.png"}));
    EXPECT_EQ(drawn(b.getEntityPtr(1, 0))[0], (Drawn{1, 0, "tiles/pushblock.png"}));
}

TEST_F(Blocks, SavedFieldsComeBack)
{
    C_Board from, to;
    fillBoard(from, {"xXOR.8pI"});
    ASSERT_TRUE(roundTrip(from, to));
    // Only for the static blocks at x 0 to 5; the lowered one at x 5 is looked up in the ground
    // layer. The push blocks behind them are another class and are cast separately.
    auto block = [&](int x) {
        C_Entity* e = x == 5 ? to.getEntityPtrG(x, 0) : to.getEntityPtr(x, 0);
        EXPECT_NE(e, nullptr) << x;
        return static_cast<C_StaticBlock*>(e);
    };
    EXPECT_TRUE(block(0)->isNormal());
    EXPECT_TRUE(block(1)->isPushable());
    EXPECT_TRUE(block(2)->isObsidian());
    // Compared with the block that was saved, not with a fixed number, so the test holds for
    // whichever image type it was given.
    EXPECT_EQ(block(2)->getImageType(), static_cast<C_StaticBlock*>(from.getEntityPtr(2, 0))->getImageType());
    EXPECT_TRUE(block(3)->isRock());
    EXPECT_TRUE(block(4)->isInvisible());
    EXPECT_TRUE(block(5)->isGroundBlock());
    EXPECT_FALSE(static_cast<C_PushBlock*>(to.getEntityPtr(6, 0))->isIcy());
    EXPECT_TRUE(static_cast<C_PushBlock*>(to.getEntityPtr(7, 0))->isIcy());
}

TEST_F(Blocks, APushBlockFromAnArchiveOlderThanVersion8IsPlain)
{
    C_Board from;
    fillBoard(from, {"I"});
    // The icy block's fields end with its group (-1) and its icy flag (1).
    const std::string current = archiveText(from);
    // For version 7 the icy flag is cut out of the text, as " -1 1 -1" becomes " -1 -1". For
    // version 8 the fields stay as they are and only the version changes, which shows that the
    // flag is read from 8 on.
    const std::string v7 = asOlderVersion(current, "C_PushBlock", 7, " -1 1 -1", " -1 -1");
    const std::string v8 = asOlderVersion(current, "C_PushBlock", 8, " -1 1 -1", " -1 1 -1");
    // Pairs a text with the icy state expected after loading: the version 7 text carries no flag,
    // so its block must come back plain although an icy one was saved.
    for (const auto& c : {std::make_pair(&v7, false), std::make_pair(&v8, true)})
    {
        SCOPED_TRACE(c.second ? "version 8" : "version 7");
        ASSERT_FALSE(c.first->empty());
        C_Board to;
        ASSERT_TRUE(readArchiveText(*c.first, to));
        ASSERT_EQ(to.getEntityType(0, 0), EID_PUSHBLOCK);
        EXPECT_EQ(static_cast<C_PushBlock*>(to.getEntityPtr(0, 0))->isIcy(), c.second);
    }
}
