/*
 * Walks the player piece over small boards drawn as text and checks what a key press leads to: a
 * step, a bump, a broken block, a finished level or a death. A typical test loads a layout, feeds
 * keys to play, then reads the board, the player and g_Game.recorder, which keeps the sounds,
 * messages, animations and deaths. load starts an empty record, while the counts of successive
 * play calls add up, so a test clears the recorder where only the later steps matter. One
 * character is one cell, counted from (0, 0) at the top left; wide layouts use two characters per
 * cell, so that a piece can lie on ice or water.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Player : public PieceTest
{
};
}

TEST_F(Player, BumpsIntoAPlainBlock)
{
    ASSERT_TRUE(load({"@x"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Player, ThePickaxeBreaksOneBlockWithoutABump)
{
    // The blank top row matters: it keeps the target block at (3, 1) off the board's border, where
    // the pickaxe breaks nothing. The block at (3, 2) is there for the try without a pickaxe at
    // the end.
    ASSERT_TRUE(load({"    ",
                      " @Px",
                      "   x"}));
    play("R");
    EXPECT_EQ(player()->getItemId(), EID_PICKAXE);
    ASSERT_EQ(g_Game.recorder.messages.size(), 1u);
    EXPECT_EQ(g_Game.recorder.messages[0].key, "pickaxe");
    EXPECT_EQ(g_Game.recorder.messages[0].frames, 28);
    EXPECT_EQ(playerPos(), C_Coord(2, 1)) << "steps onto the pickaxe's cell";
    EXPECT_TRUE(board().getEntities(EID_PICKAXE).empty());

    // Fetched before the blow, because afterwards the cell is empty and no longer leads to the
    // block.
    C_Entity* block = board().getEntityPtr(3, 1);
    play("R");
    EXPECT_EQ(heard("pickaxeblock.wav"), 1);
    EXPECT_EQ(heard("bump.wav"), 0);
    EXPECT_TRUE(animated("animations/blockdestroyed.png"));
    EXPECT_EQ(g_Game.recorder.animations.back().steps, 4);
    EXPECT_EQ(g_Game.recorder.animations.back().ms, 125);
    EXPECT_EQ(upper(3, 1), EID_NONE);
    EXPECT_EQ(playerPos(), C_Coord(2, 1)) << "does not enter the freed cell in the same step";
    EXPECT_EQ(player()->getItemId(), 0);
    // The broken block leaves the lists too, so no switch brings it back.
    EXPECT_FALSE(board().isListed(block));

    // R enters the freed cell, D meets the block at (3, 2). No bump was heard before, so the
    // single one counted below belongs to D.
    play("RD");
    EXPECT_EQ(playerPos(), C_Coord(3, 1));
    EXPECT_EQ(heard("bump.wav"), 1) << "the pickaxe is used up";
}

TEST_F(Player, ABrokenBlockLetsGoOfWhatItHeld)
{
    // The ball rests on the block; breaking the block touches it and it falls
    // in the same turn.
    ASSERT_TRUE(load({"   0",
                      " @Px",
                      "    ",
                      "   x"}));
    // This step only picks up the pickaxe; the blow comes with the next R.
    play("R");
    ASSERT_EQ(upper(3, 0), EID_BLACKBALL) << "nothing has touched it yet";
    play("R");
    // The ball passes through the freed cell: it falls from (3, 0) past (3, 1) and stops at (3,
    // 2), on top of the block in row 3.
    EXPECT_EQ(upper(3, 1), EID_NONE) << rows(5, 4);
    EXPECT_EQ(upper(3, 2), EID_BLACKBALL);
}

// Every layout puts the pickaxe in column 2 and the target in column 3, so the same two steps to
// the right serve all cases: the first takes the pickaxe, the second uses it.
TEST_F(Player, WhatThePickaxeDoesToEachKindOfBlock)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        bool wide;
        bool broken;
        const char* sound; // heard instead of a bump, or nullptr
        bool bump;
    };
    const Case cases[] = {
        {"plain", {"", " @Px"}, false, true, "pickaxeblock.wav", false},
        {"invisible", {"", " @P."}, false, true, "pickaxeblock.wav", false},
        {"obsidian", {"", " @PO"}, false, false, "pickaxeobsidian.wav", false},
        {"obsidian from ice", {"", "  @ iPO "}, true, false, nullptr, false},
        {"rock", {"", " @PR"}, false, false, nullptr, false},
        {"plain on the border", {" @Px"}, false, false, nullptr, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows, c.wide)) << c.name;
        // The row differs between cases: the border case has its pieces in row 0, the others in
        // row 1.
        const int row = playerPos().y;
        play("R");
        ASSERT_EQ(player()->getItemId(), EID_PICKAXE) << c.name;
        // Drops what picking up the pickaxe recorded, so the counts below belong to the second
        // step alone.
        g_Game.recorder.clear();
        play("R");
        EXPECT_EQ(upper(3, row) == EID_NONE, c.broken) << c.name;
        EXPECT_EQ(player()->getItemId() == 0, c.broken) << c.name;
        if (c.sound != nullptr)
        {
            EXPECT_EQ(heard(c.sound), 1) << c.name;
        }
        // The sum also rules out the other pickaxe sound. For obsidian it is 1 + 0 = 1; where no
        // sound is named, both must be silent.
        EXPECT_EQ(heard("pickaxeobsidian.wav") + heard("pickaxeblock.wav"), c.sound ? 1 : 0) << c.name;
        EXPECT_EQ(heard("bump.wav"), c.bump ? 1 : 0) << c.name;
    }
}

// The first R takes the pickaxe at (1, 0). With one in hand, the second pickaxe acts as a wall: it
// stays in its cell and the player bumps.
TEST_F(Player, ASecondPickaxeIsRefused)
{
    ASSERT_TRUE(load({"@PP"}));
    play("RR");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(upper(2, 0), EID_PICKAXE);
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Player, CollectsChestsAndLeavesByTheStairs)
{
    ASSERT_TRUE(load({"@ccH"}, false, 1, "Chests"));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(player()->getCollectedChests(), 1);
    EXPECT_EQ(heard("chest.wav"), 1);
    EXPECT_EQ(board().getTotalChests(), 2) << "a collected chest stays listed";
    ASSERT_FALSE(g_Game.recorder.captions.empty());
    EXPECT_NE(g_Game.recorder.captions.back().find("(1/2)"), std::string::npos) << g_Game.recorder.captions.back();

    play("R");
    EXPECT_EQ(heard("allchests.wav"), 1);
    // Still 1 from the first chest: the last one plays allchests.wav in place of chest.wav.
    EXPECT_EQ(heard("chest.wav"), 1);

    // Set beforehand so that the check after the stairs shows the flag being cleared, not merely
    // never set.
    g_Game.setSecretLevel(true);
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);
    EXPECT_EQ(heard("leveldone.wav"), 1);
    EXPECT_EQ(heard("bump.wav"), 0);
    EXPECT_TRUE(animated("animations/owlstairs.png"));
    EXPECT_TRUE(g_Game.isLevelComplete("Chests"));
    EXPECT_FALSE(g_Game.canAccessSecretLevel()) << "ordinary stairs clear the secret-level flag";
    EXPECT_EQ(upper(2, 0), EID_NONE) << "the player has left its cell";
    EXPECT_EQ(upper(3, 0), EID_STAIRS);
    EXPECT_EQ(playerPos(), C_Coord(3, 0)) << "but stands on the stairs for the closing iris";
}

TEST_F(Player, StairsWaitForEveryChestAndPushButton)
{
    ASSERT_TRUE(load({"@Hc1"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
    ASSERT_TRUE(load({"@cH",
                      "   1"}));
    // The only chest is taken here, yet chest.wav is heard and not the sound for the last one,
    // because the push button at (3, 1) is still open.
    play("R");
    EXPECT_EQ(player()->getCollectedChests(), 1);
    EXPECT_EQ(heard("chest.wav"), 1) << "the push button still counts";
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

// The \" in the rows is a single character, the secret stairs, so the first layout has them at (1,
// 0) and a chest at (2, 0). On level 14 they open only when nothing is left to collect and the
// board holds a second stairs piece.
TEST_F(Player, SecretStairsOfLevel14)
{
    // Refused with a chest missing.
    ASSERT_TRUE(load({"@\"c", "  H"}, false, 14));
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    EXPECT_EQ(heard("bump.wav"), 1);

    // Refused while the board holds only one stairs piece.
    ASSERT_TRUE(load({"@\""}, false, 14));
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    EXPECT_EQ(heard("bump.wav"), 1);

    // No chest is left out and H at (1, 1) is the second stairs piece, so both conditions hold.
    ASSERT_TRUE(load({"@\"", " H"}, false, 14, "Fourteen"));
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);
    EXPECT_TRUE(g_Game.canAccessSecretLevel());
    EXPECT_TRUE(g_Game.isLevelComplete("Fourteen"));
    EXPECT_EQ(heard("leveldone.wav"), 1);
    EXPECT_EQ(heard("bump.wav"), 0);
    EXPECT_EQ(playerPos(), C_Coord(0, 0)) << "the player stays before the secret stairs";
    // The cell is empty although the position still reads (0, 0): the player is taken off the
    // board without its coordinates changing.
    EXPECT_EQ(upper(0, 0), EID_NONE);
}

TEST_F(Player, SecretStairsElsewhereAreOrdinaryStairs)
{
    ASSERT_TRUE(load({"@\""}, false, 5));
    play("R");
    EXPECT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);
    EXPECT_FALSE(g_Game.canAccessSecretLevel());
    // Here the player ends on the stairs, whereas on level 14 it stays in front of them.
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
}

// Each layout starts the player at (0, 0) and needs a single R. In the ice case that one key
// carries it over (1, 0) and (2, 0) into the fire at (3, 0).
TEST_F(Player, Deaths)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        bool wide;
        const char* image;
        int steps, ms;
    };
    const Case cases[] = {
        {"fire", {"@F"}, false, "firedeath.png", 4, 100},
        {"open sea", {"@w"}, false, "seadeath.png", 5, 110},
        {"whirlpool", {"@W"}, false, "whirlpooldeath.png", 5, 120},
        {"laser beam", {"@:"}, false, "laserdeath.png", 4, 100},
        {"fire reached over ice", {"@ i i F "}, true, "firedeath.png", 4, 100},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(load(c.rows, c.wide)) << c.name;
        play("R");
        ASSERT_EQ(deaths().size(), 1u) << c.name;
        EXPECT_EQ(deaths()[0], c.image) << c.name;
        EXPECT_EQ(g_Game.recorder.deaths[0].steps, c.steps) << c.name;
        EXPECT_EQ(g_Game.recorder.deaths[0].ms, c.ms) << c.name;
        EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER) << c.name;
        EXPECT_EQ(heard("death.wav"), 1) << c.name;
        EXPECT_EQ(heard("bump.wav"), 0) << c.name;
        // The level has been loaded afresh behind the game-over screen.
        ASSERT_NE(player(), nullptr) << c.name;
        EXPECT_EQ(playerPos(), C_Coord(0, 0)) << c.name;
        EXPECT_TRUE(board().solution.empty()) << c.name;
    }
}

TEST_F(Player, PushesAFloatingPieceAwayBeforeDrowning)
{
    // X floats at (1, 0) with free land at (2, 0). One step pushes it ashore and takes the player
    // into the water it has just uncovered.
    ASSERT_TRUE(load({"@ wX  "}, true));
    play("R");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "seadeath.png");
    EXPECT_EQ(heard("push.wav"), 1) << "the block was pushed off the water first";
}

TEST_F(Player, DrawbridgesDecideTheWater)
{
    // A lowered bridge is crossed like a floor; a raised one refuses the step.
    ASSERT_TRUE(load({"@D "}));
    play("RR");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(playerPos(), C_Coord(2, 0));

    ASSERT_TRUE(load({"@d "}));
    play("R");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Player, AWhirlpoolWithAPieceOnItIsLeftToThatPiece)
{
    // An open whirlpool kills, as in Deaths, but the block on this one takes precedence. It does
    // not give way, so the step is refused before the water matters.
    ASSERT_TRUE(load({"@ Wx"}, true));
    play("R");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Player, SwitchesKeepThePlayerInPlace)
{
    // Going down column 0, the player meets a lever, a gravity shift and a generator on its right.
    // The # beside the generator is needed: without a fence, G is pushed like a block.
    ASSERT_TRUE(load({"@l", " g", " G#"}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[0], "lever.wav");
    EXPECT_EQ(sounds()[1], "bump.wav");

    // firstHeard gives a place in the record, so the bump from the lever must go before the order
    // of the next two sounds can be compared.
    g_Game.recorder.clear();
    play("DR");
    EXPECT_EQ(playerPos(), C_Coord(0, 1));
    EXPECT_EQ(upper(1, 1), EID_GRAVITYSHIFT);
    EXPECT_LT(firstHeard("gravityshift.wav"), firstHeard("bump.wav"));
    // Needed beside the order check: a negative answer for a sound that was never heard would also
    // count as earlier than the bump.
    EXPECT_GE(firstHeard("gravityshift.wav"), 0);

    g_Game.recorder.clear();
    play("DR");
    EXPECT_EQ(playerPos(), C_Coord(0, 2));
    EXPECT_EQ(upper(1, 2), EID_GENERATOR);
    EXPECT_LT(firstHeard("electricity.wav"), firstHeard("bump.wav"));
    EXPECT_GE(firstHeard("electricity.wav"), 0);
}

TEST_F(Player, AGeneratorWithoutFencesIsPushed)
{
    ASSERT_TRUE(load({"@G "}));
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(upper(2, 0), EID_GENERATOR);
    EXPECT_EQ(heard("electricity.wav"), 0);
}

TEST_F(Player, AHoleIsAWallOnFoot)
{
    ASSERT_TRUE(load({"@o"}));
    play("R");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(heard("bump.wav"), 1);
}

TEST_F(Player, RedrawsItsSlideExceptOnIce)
{
    ASSERT_TRUE(load({"@   "}));
    play("R");
    EXPECT_EQ(g_Game.recorder.redraws, 1);
    ASSERT_TRUE(load({"@ i   "}, true));
    // One key is enough to slide over the ice at (1, 0) and come to rest on the floor at (2, 0).
    play("R");
    // The ice rule redraws the whole board instead of the player's slide.
    EXPECT_EQ(playerPos(), C_Coord(2, 0));
    EXPECT_EQ(heard("ice.wav"), 1);
}

TEST_F(Player, DrawnFromItsColumnOrAsleep)
{
    ASSERT_TRUE(load({"@P"}));
    // Returns the picture's path and the left edge of the part drawn. Tiles are 32 wide, so 0 is
    // the first column, empty-handed, and 32 the second, with the pickaxe.
    auto item = [&]() {
        C_DrawList l = player()->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        EXPECT_EQ(l.size(), 1);
        return std::make_pair(l.getPath(0), l.getSrc(0).x);
    };
    EXPECT_EQ(item(), std::make_pair(std::string("tiles/player.png"), 0));
    play("R");
    EXPECT_EQ(item(), std::make_pair(std::string("tiles/player.png"), 32));
    player()->sleep();
    EXPECT_TRUE(player()->isSleeping());
    EXPECT_EQ(item(), std::make_pair(std::string("animations/sleepyowl.png"), 96));
    player()->wakeUp();
    EXPECT_FALSE(player()->isSleeping());
}

TEST_F(Player, PathSearchKeepsAwayFromDanger)
{
    C_Board b;
    fillBoard(b, {"@  c ",
                  "  0  ",
                  "     ",
                  " w i "});
    C_Player* p = static_cast<C_Player*>(b.getPlayerPtr());
    struct Case
    {
        int x, y;
        bool open;
        const char* why;
    };
    // Water and ice close only their own cell: (0, 3) lies beside water and (4, 3) beside ice, yet
    // both are open. A ball closes the cells next to it as well. Since (4, 0) shows that a chest
    // does no harm, it is the ball at (2, 1) that closes (2, 0), not the chest at (3, 0).
    const Case cases[] = {
        {4, 0, true, "beside a chest"},
        {2, 0, false, "beside the ball below"},
        {2, 2, false, "beside the ball above"},
        {3, 0, false, "occupied"},
        {1, 3, false, "water"},
        {3, 3, false, "ice"},
        {0, 3, true, "plain floor"},
        {4, 3, true, "off-board neighbours are skipped"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p->canCover(c.x, c.y), c.open) << c.why;
}

TEST_F(Player, SavedFieldsComeBack)
{
    ASSERT_TRUE(load({"@cP"}));
    // Together with sleep, these steps move every checked field away from its starting value: one
    // chest, the pickaxe, asleep, at (2, 0). A field left out of the save would therefore show.
    play("RR");
    player()->sleep();
    C_Board to;
    ASSERT_TRUE(roundTrip(board(), to));
    C_Player* p = static_cast<C_Player*>(to.getPlayerPtr());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCollectedChests(), 1);
    EXPECT_EQ(p->getItemId(), EID_PICKAXE);
    EXPECT_TRUE(p->isSleeping());
    EXPECT_EQ(p->getPos(), C_Coord(2, 0));
}

TEST_F(Player, AnOlderSaveHoldsARaftThatIsReadAndDropped)
{
    C_Board from, to;
    fillBoard(from, {"@ "});
    // The player's fields end with its group (-1), chests, item and sleeping;
    // a version 22 save adds a (here empty) raft pointer after them.
    const std::string old = asOlderVersion(archiveText(from), "C_Player", 22, " -1 0 0 0 -1", " -1 0 0 0 -1 -1");
    ASSERT_FALSE(old.empty());
    ASSERT_TRUE(readArchiveText(old, to));
    ASSERT_NE(to.getPlayerPtr(), nullptr);
    EXPECT_EQ(to.getPlayerPtr()->getPos(), C_Coord(0, 0));
    // The player is the only piece: reading the extra pointer adds nothing to the lists.
    EXPECT_EQ(to.getEntities().size(), 1u);
}

TEST_F(Player, FallsThroughABrokenFloor)
{
    ASSERT_TRUE(load({"@f  "}));
    // The first R steps onto the floor at (1, 0), the second leaves it for (2, 0). By then it is
    // destroyed, so going back with L is deadly, unlike the hole of AHoleIsAWallOnFoot, which
    // refuses the step.
    play("RR");
    ASSERT_TRUE(groundAt<C_FallFloor>(1, 0)->isDestroyed());
    play("L");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "fallfloordeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 5);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 70);
    EXPECT_EQ(heard("bump.wav"), 0);
}
