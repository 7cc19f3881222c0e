// Rafts and sea monsters: boarding and riding a raft on still and flowing
// water, rafts swallowed by whirlpools and refused where they cannot go, and
// sea monsters that swim straight on, turn when blocked and kill the player.
#include "tests/entities/water_fixture.h"

namespace
{
const C_Coord LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1);
const C_Rect TILE(0, 0, 32, 32);

class SeaMonsterTest : public WaterTest
{
protected:
    C_SeaMonster* monster()
    {
        const std::vector<C_Entity*>& all = board().getEntities(EID_SEAMONSTER);
        return all.empty() ? nullptr : static_cast<C_SeaMonster*>(all.front());
    }
};

class RaftTest : public WaterTest
{
};
}

TEST_F(RaftTest, ARaftCarriesItsRiderOverStillWaterAndComesUpWhenLeft)
{
    ASSERT_TRUE(loadLevel({"@ wrw w   "}, {}, true));
    C_Raft* raft = upperAt<C_Raft>(1, 0);
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_EQ(sea(1, 0)->getRaft(), raft);
    EXPECT_EQ(upper(1, 0), EID_PLAYER);
    // Drawn by its sea cell under the rider.
    C_DrawList list = sea(1, 0)->getDrawList(TILE, TILE);
    EXPECT_EQ(list.getPath(list.size() - 1), "tiles/raft.png");
    EXPECT_EQ(list.getSrc(list.size() - 1), TILE);

    play("RR");
    EXPECT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_EQ(sea(1, 0)->getRaft(), nullptr);
    EXPECT_EQ(sea(3, 0)->getRaft(), raft);
    EXPECT_EQ(raft->getPos(), C_Coord(3, 0));

    // Onto the bank: the empty raft floats up again in the same turn.
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(4, 0));
    EXPECT_EQ(sea(3, 0)->getRaft(), nullptr);
    EXPECT_EQ(board().getEntityPtr(3, 0), raft);
    EXPECT_EQ(raft->getPos(), C_Coord(3, 0));
    play("L");
    EXPECT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_EQ(sea(3, 0)->getRaft(), raft);
    EXPECT_TRUE(deaths().empty());
}

TEST_F(RaftTest, OnFlowingWaterTheRaftDriftsWithItsRiderIntoTheWhirlpool)
{
    // Boarded from the bank on the right; the step itself is the turn's move.
    ASSERT_TRUE(loadLevel({"W w w wr@ "}, {}, true));
    play("L");
    ASSERT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_NE(sea(3, 0)->getRaft(), nullptr);

    // Waiting, the raft goes ahead and the rider is pushed after it.
    play(" ");
    EXPECT_EQ(playerPos(), C_Coord(2, 0));
    EXPECT_NE(sea(2, 0)->getRaft(), nullptr);
    EXPECT_EQ(sea(3, 0)->getRaft(), nullptr);

    // No step back onto open water against the current, none along it either;
    // a refused step is no move, so the current carries the rider on.
    g_Game.recorder.clear();
    play("R");
    EXPECT_EQ(heard("bump.wav"), 1);
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    EXPECT_NE(sea(1, 0)->getRaft(), nullptr);

    play(" ");
    ASSERT_EQ(g_Game.getState(), STATE_GAME_OVER);
    EXPECT_EQ(deaths(), std::vector<std::string>{"whirlpooldeath.png"});
}

TEST_F(RaftTest, ARaftLeftOnFlowingWaterComesUpAndDriftsOnAtOnce)
{
    ASSERT_TRUE(loadLevel({"W w wr@ "}, {}, true));
    C_Raft* raft = upperAt<C_Raft>(2, 0);
    ASSERT_NE(raft, nullptr);
    play("L");
    ASSERT_EQ(sea(2, 0)->getRaft(), raft);
    g_Game.recorder.clear();
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_EQ(board().getEntityPtr(1, 0), raft) << rows();
    EXPECT_EQ(sea(2, 0)->getRaft(), nullptr);
    EXPECT_EQ(heard("push.wav"), 1);
}

TEST_F(RaftTest, WithAPieceAheadTheRaftWaitsAndOnlyTheRiderIsPushed)
{
    // An arrow lies ahead on the water; currents leave arrows alone.
    ASSERT_TRUE(loadLevel({"W w w^wr@ "}, {}, true));
    play("L");
    ASSERT_EQ(playerPos(), C_Coord(3, 0));
    g_Game.recorder.clear();
    play(" ");
    // A rider cannot step along the current off its raft: nothing moves.
    EXPECT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_NE(sea(3, 0)->getRaft(), nullptr);
    EXPECT_EQ(sea(2, 0)->getRaft(), nullptr);
    EXPECT_EQ(upper(2, 0), EID_ARROW);
    EXPECT_EQ(heard("bump.wav"), 1);
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
}

TEST_F(RaftTest, AnEmptyRaftDriftsAndIsSwallowed)
{
    ASSERT_TRUE(loadLevel({"W w wr", "", "", "@ "}, {}, true));
    C_Raft* raft = upperAt<C_Raft>(2, 0);
    play(" ");
    EXPECT_EQ(board().getEntityPtr(1, 0), raft);
    EXPECT_EQ(heard("push.wav"), 1);
    EXPECT_EQ(heard("whirlpool.wav"), 0);

    g_Game.recorder.clear();
    play(" ");
    EXPECT_FALSE(board().isListed(raft));
    EXPECT_EQ(upper(0, 0), EID_NONE);
    EXPECT_EQ(upper(1, 0), EID_NONE);
    EXPECT_EQ(heard("whirlpool.wav"), 1);
    expectOneAnimation("animations/raftwhirlpool.png", 5, 100, false, raft);
    // The whirlpool stays open.
    EXPECT_EQ(currentAt(1, 0), LEFT);
    EXPECT_EQ(currentAt(2, 0), LEFT);
}

TEST_F(RaftTest, WhereARaftCannotGo)
{
    // Beside a raft held under a rider, beside the player, and into a whirlpool
    // that a ball plugs: the raft stays, and nothing else happens.
    ASSERT_TRUE(loadLevel({"W0wrwrD@", "", "", ""}, {}, true));
    C_Raft* first = upperAt<C_Raft>(1, 0);
    C_Raft* second = upperAt<C_Raft>(2, 0);
    sea(1, 0)->pickUpRaft(first);
    EXPECT_FALSE(second->push(-1, 0, 0));
    EXPECT_EQ(second->getPos(), C_Coord(2, 0));
    EXPECT_EQ(sea(1, 0)->getRaft(), first);

    // The player stands on the lowered bridge at (3, 0).
    ASSERT_EQ(playerPos(), C_Coord(3, 0));
    EXPECT_FALSE(second->push(1, 0, 0));
    EXPECT_EQ(second->getPos(), C_Coord(2, 0));
    EXPECT_EQ(playerPos(), C_Coord(3, 0));

    // Let go by its sea cell, the first raft faces the plugged whirlpool.
    C_Raft* back = sea(1, 0)->dropRaft();
    ASSERT_EQ(back, first);
    g_Game.recorder.clear();
    EXPECT_FALSE(first->push(-1, 0, 0));
    EXPECT_TRUE(board().isListed(first));
    EXPECT_EQ(board().getEntityPtr(1, 0), first);
    EXPECT_EQ(upper(0, 0), EID_BLACKBALL);
    EXPECT_EQ(heard("whirlpool.wav"), 0);
    EXPECT_TRUE(g_Game.recorder.animations.empty());
}

TEST_F(SeaMonsterTest, ItTurnsWhenBlockedInTheOrderStraightSidesBack)
{
    // Facing left with land ahead and water above: left, then up.
    ASSERT_TRUE(loadLevel({"  w ", "  wM", "", "@ "}, {}, true));
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(1, 0));
    EXPECT_EQ(monster()->getDirection(), UP);
    EXPECT_EQ(monster()->getLastMove(), UP);

    // A dead-end channel: straight on and both sides fail before it turns back.
    ASSERT_TRUE(loadLevel({"  w w wM", "", "", "@ "}, {}, true));
    play("  ");
    EXPECT_EQ(monster()->getPos(), C_Coord(1, 0));
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(2, 0));
    EXPECT_EQ(monster()->getDirection(), RIGHT);
    EXPECT_EQ(monster()->getLastMove(), RIGHT);
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(3, 0));
}

TEST_F(SeaMonsterTest, ALoweredBridgeKeepsItBackUntilRaised)
{
    ASSERT_TRUE(loadLevel({"w wDw wM", "", "", "@ "}, {}, true));
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(2, 0));
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(3, 0)); // turned back at the bridge
    sea(1, 0)->getDrawbridge()->toggle(nullptr);
    play("  ");
    EXPECT_EQ(monster()->getPos(), C_Coord(1, 0));
    play(" ");
    EXPECT_EQ(monster()->getPos(), C_Coord(0, 0));
}

TEST_F(SeaMonsterTest, ItKillsAPlayerOnARaft)
{
    ASSERT_TRUE(loadLevel({"@ wrw wM"}, {}, true));
    play("R");
    ASSERT_EQ(playerPos(), C_Coord(1, 0));
    ASSERT_EQ(monster()->getPos(), C_Coord(2, 0));
    play(" ");
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.recorder.deaths[0].image, "seamonsterdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 11);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 120);
    // The level was loaded afresh.
    EXPECT_EQ(playerPos(), C_Coord(0, 0));
    EXPECT_EQ(monster()->getPos(), C_Coord(3, 0));
}

TEST_F(SeaMonsterTest, ItsPictureFollowsItsFacingAndItsOwnFrames)
{
    ASSERT_TRUE(loadLevel({"wM", "", "@ "}, {}, true));
    C_SeaMonster* m = monster();
    // Each toggle is a quarter turn clockwise: left, up, right, down.
    const int columns[] = {0, 3, 1, 2};
    int lastRow = -1;
    for (int column : columns)
    {
        C_DrawList list = m->getDrawList(TILE, TILE);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.getPath(0), "tiles/seamonster.png");
        EXPECT_EQ(list.getSrc(0).x, column * 32) << m->getDirection();
        EXPECT_NE(list.getSrc(0).y, lastRow);
        EXPECT_TRUE(list.getSrc(0).y == 0 || list.getSrc(0).y == 32);
        lastRow = list.getSrc(0).y;
        m->toggle(nullptr);
    }
}

TEST_F(SeaMonsterTest, ItsLastStepIsSaved)
{
    ASSERT_TRUE(loadLevel({"  w ", "  wM", "", "@ "}, {}, true));
    play(" ");
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    ASSERT_EQ(copy.getEntities(EID_SEAMONSTER).size(), 1u);
    C_SeaMonster* m = static_cast<C_SeaMonster*>(copy.getEntities(EID_SEAMONSTER)[0]);
    EXPECT_EQ(m->getPos(), C_Coord(1, 0));
    EXPECT_EQ(m->getDirection(), UP);
    EXPECT_EQ(m->getLastMove(), UP);
    copy.clear();

    // Saves before version 23 end with the facing: the last step is unknown.
    std::stringstream file;
    {
        boost::archive::text_oarchive out(file);
        const C_SeaMonster lone(3, 4, 'M', nullptr);
        out << lone;
    }
    std::string text = file.str();
    const size_t at = text.find("archive 18 1 23");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 15, "archive 18 1 22");
    // The last line holds the unknown last step: drop it.
    text.erase(text.find_last_of('\n', text.size() - 2) + 1);
    std::stringstream in(text);
    C_SeaMonster older;
    boost::archive::text_iarchive ar(in);
    ar >> older;
    EXPECT_EQ(older.getPos(), C_Coord(3, 4));
    EXPECT_EQ(older.getDirection(), LEFT);
    EXPECT_EQ(older.getLastMove(), C_Coord(0, 0));
}

TEST_F(RaftTest, ARaftPushedIntoABeamOverWaterCutsItAndGoesIn)
{
    // The laser's beam runs over the water of row 0; the raft below is pushed
    // up into it.
    ASSERT_TRUE(loadLevel({"K w w w   x ", "  wr", "", "@ "}, {}, true));
    ASSERT_EQ(upper(1, 0), EID_LASERBEAM);
    C_Raft* raft = upperAt<C_Raft>(1, 1);
    ASSERT_NE(raft, nullptr);
    EXPECT_TRUE(raft->push(0, -1, 0));
    EXPECT_EQ(board().getEntityPtr(1, 0), raft);
    EXPECT_EQ(upper(2, 0), EID_NONE) << "the raft stops the beam";
}
