/*
 * Plays small levels turn by turn and checks how the smart monsters, hawk, hand, evil block and
 * sea kind, hunt the player, and how they are drawn and saved. Each character given to play is one
 * turn, with a space letting the player wait while the monsters act. Results are read from the
 * board and from g_Game.recorder, which collects sounds, deaths, delays and animations. Where a
 * cell must be inspected after a kill, the test fills a second board and calls move on the monster
 * itself. Layered levels use two characters for each cell, ground before upper.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Chasers : public PieceTest
{
protected:
    // Takes the first smart monster in the board's list, or null when there is none. Tests fetch
    // the pointer again after each load.
    C_SmartMonster* monster()
    {
        const std::vector<C_Entity*>& all = board().getEntities(EID_SMARTMONSTER);
        return all.empty() ? nullptr : static_cast<C_SmartMonster*>(all.front());
    }
    C_Coord monsterPos()
    {
        C_SmartMonster* m = monster();
        // (-1, -1) lies off the board, so a monster that is gone fails a position check instead of
        // crashing the test.
        return m != nullptr ? m->getPos() : C_Coord(-1, -1);
    }
};

// One row of a wide level from its ground row and its upper row.
std::string layers(std::string ground, std::string upper)
{
    const size_t n = std::max(ground.size(), upper.size());
    // Both layers are padded to the longer one so that no cell lacks a character. From "  ww" and
    // " @rS" the loop makes "   @wrwS": an empty cell, the player on plain ground, then a raft and
    // a monster on water.
    ground.resize(n, ' ');
    upper.resize(n, ' ');
    std::string row;
    for (size_t i = 0; i < n; i++)
    {
        row += ground[i];
        row += upper[i];
    }
    return row;
}

const std::string WALL = layers("", "xxxxxxxxxx");

// Gives the source rectangle of the first drawn item. Drawing also moves an animation on, so two
// calls in a row on the same piece can differ.
C_Rect srcOf(C_Entity* e)
{
    return e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32)).getSrc(0);
}
}

TEST_F(Chasers, AMonsterWithNoPathStaysSilentAndKeepsItsFacing)
{
    ASSERT_TRUE(load({"@ x  ",
                      "  x S",
                      "xxx  "}));
    play("  ");
    EXPECT_EQ(monsterPos(), C_Coord(4, 1));
    EXPECT_EQ(monster()->getDirection(), C_Coord(0, 0));
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(monster()->hasSeenPlayer());
}

TEST_F(Chasers, AHawkStepsAlongAShortestPathAndKills)
{
    ASSERT_TRUE(load({"xxxxxx",
                      "x@   S",
                      "xxxxxx"}));
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(4, 1));
    EXPECT_EQ(monster()->getDirection(), C_Coord(-1, 0));
    EXPECT_EQ(sounds(), std::vector<std::string>{"hawksees.wav"}) << "one step a turn, one cry";
    EXPECT_TRUE(monster()->hasSeenPlayer());
    // The hawk starts at (5, 1), is at column 4 after one turn and at 2 after three. The fourth
    // turn would enter the player's cell (1, 1), which is the kill.
    play("  ");
    EXPECT_EQ(monsterPos(), C_Coord(2, 1));
    EXPECT_EQ(heard("hawksees.wav"), 1) << "it cries only until its first step";
    play(" ");
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.recorder.deaths[0].image, "hawkdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 7);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 130);
}

TEST_F(Chasers, TheKillersPauseAndTheirPictures)
{
    const struct
    {
        char ch;
        const char* death;
        int steps, ms;
        const char* cry;
    } cases[] = {{'S', "hawkdeath.png", 7, 130, "hawksees.wav"}, {'Q', "firedeath.png", 4, 100, "blocksees.wav"}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(load({std::string("@") + c.ch}));
        play(" ");
        ASSERT_EQ(g_Game.recorder.deaths.size(), 1u) << c.ch;
        EXPECT_EQ(g_Game.recorder.deaths[0].image, c.death);
        EXPECT_EQ(g_Game.recorder.deaths[0].steps, c.steps);
        EXPECT_EQ(g_Game.recorder.deaths[0].ms, c.ms);
        EXPECT_EQ(firstHeard(c.cry), 0);
        const std::vector<std::string>& ev = g_Game.recorder.events;
        const auto pause = std::find(ev.begin(), ev.end(), "delay 150");
        const auto death = std::find(ev.begin(), ev.end(), std::string("death ") + c.death);
        EXPECT_TRUE(pause != ev.end() && pause < death) << "a pause before the kill";
    }
}

TEST_F(Chasers, TheHawkLeavesItsCellForTheDeathPictureTheEvilBlockStays)
{
    ASSERT_TRUE(load({"@"}));
    for (const char* rows : {"@S", "@Q"})
    {
        // The pass before ended in STATE_GAME_OVER, so the state is put back before the next kill.
        g_Game.setState(STATE_PLAYING);
        // A death reloads the played level; a separate board keeps its cells as the kill left
        // them.
        C_Board side;
        fillBoard(side, {rows});
        C_Entity* m = side.getEntityPtr(1, 0);
        EXPECT_FALSE(m->move(-1, 0, 0, false));
        EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
        EXPECT_EQ(side.getEntityPtr(1, 0), rows[1] == 'S' ? nullptr : m) << rows;
        // Leaving the cell does not take the monster off the board's list, so m is found there in
        // both cases.
        EXPECT_TRUE(side.isListed(m));
    }
}

TEST_F(Chasers, AHandBlocksThePlayerAndNeverKills)
{
    ASSERT_TRUE(load({"xxxxx",
                      "x@  s",
                      "xxxxx"}));
    play("    ");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(monsterPos(), C_Coord(2, 1));
    EXPECT_EQ(heard("handsees.wav"), 1);
    play("R");
    EXPECT_EQ(playerPos(), C_Coord(1, 1)) << "the hand stands in the way";
}

TEST_F(Chasers, AMonsterThatCannotTakeItsFirstStepCriesEveryTurn)
{
    // The hand in front of it counts as free to the path search but blocks the step.
    ASSERT_TRUE(load({"xxxxx",
                      "x@sSx",
                      "xxxxx"}));
    play("   ");
    // The cry ends with the first step, and neither monster gets one: the hand is already against
    // the player and the hawk stands behind the hand. Three turns therefore give three cries of
    // each.
    EXPECT_EQ(heard("hawksees.wav"), 3);
    EXPECT_EQ(heard("handsees.wav"), 3);
    EXPECT_TRUE(deaths().empty());
}

TEST_F(Chasers, AnEvilBlockEatsAWallOfBlocksOneATurnAndStepsIn)
{
    // Blocks fill columns 2 and 3 between the player at 1 and the evil block at 4. Each of the
    // first two turns eats one block and enters its cell, and the third reaches the player.
    ASSERT_TRUE(load({"xxxxxx",
                      "x@xxQx",
                      "xxxxxx"}));
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(3, 1)) << rows();
    EXPECT_EQ(upper(2, 1), EID_STATICBLOCK);
    EXPECT_EQ(heard("hole.wav"), 1);
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(2, 1)) << rows();
    EXPECT_EQ(heard("hole.wav"), 2);
    play(" ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"firedeath.png"});
}

TEST_F(Chasers, AnEvilBlockEatsASpiderAndOthersDoNot)
{
    C_Board side;
    fillBoard(side, {"Qm", "Sm"});
    C_Entity* spider = side.getEntityPtr(1, 0);
    // move returns false although the spider is eaten. Unlike a monster that has killed, the
    // spider goes from the board's list as well as from its cell.
    EXPECT_FALSE(side.getEntityPtr(0, 0)->move(1, 0, 0, false));
    EXPECT_FALSE(side.isListed(spider));
    EXPECT_EQ(side.getEntityPtr(1, 0), nullptr);
    EXPECT_EQ(heard("hole.wav"), 1);
    EXPECT_TRUE(animated("animations/spiderelectrocution.png"));

    EXPECT_FALSE(side.getEntityPtr(0, 1)->move(1, 0, 0, false));
    EXPECT_EQ(side.getEntityType(1, 1), EID_SPIDER) << "a hawk does not eat";
    EXPECT_EQ(side.getEntityType(1, 0), EID_NONE);
}

TEST_F(Chasers, OnIceItSlidesOnlyWhileThePathKeepsItsWay)
{
    ASSERT_TRUE(load({"xxxxxxxxx",
                      "xxxxxxxxx",
                      "xxxiiiiSx",
                      "xxxx xxxx",
                      "xxxx@xxxx",
                      "xxxxxxxxx"}));
    play(" ");
    // One turn carries it from column 7 over the ice to column 4. Column 3 is ice too, but the
    // path turns down at 4, so the slide ends there.
    EXPECT_EQ(monsterPos(), C_Coord(4, 2)) << rows(9, 6);
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(4, 3));
    play(" ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"hawkdeath.png"});
}

TEST_F(Chasers, AnyKindPlacedOnWaterIsTheSeaKind)
{
    ASSERT_TRUE(load({layers("", "@"), "", layers(" w w w", " S Q s  S")}, true));
    const int xs[] = {1, 3, 5};
    // The letters at these columns are those of a hawk, an evil block and a hand, but the water
    // below decides the picture and clears the evil flag, while the dangerous flag of the hawk
    // remains.
    for (int x : xs)
    {
        C_SmartMonster* m = upperAt<C_SmartMonster>(x, 2);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isSeaMonster()) << x;
        EXPECT_FALSE(m->isEvil()) << x;
        EXPECT_EQ(m->getImage(), "tiles/seamonster.png");
    }
    EXPECT_TRUE(upperAt<C_SmartMonster>(1, 2)->isDangerous()) << "keeps its hawk flag";
    EXPECT_FALSE(upperAt<C_SmartMonster>(8, 2)->isSeaMonster());
    EXPECT_EQ(upperAt<C_SmartMonster>(8, 2)->getImage(), "tiles/hawk.png");
}

TEST_F(Chasers, TheSeaKindReachesOnlyAPlayerAfloatOnOpenWater)
{
    // The player on land: no path over the water's edge.
    ASSERT_TRUE(load({WALL, layers(" wwww", "x S   @x"), WALL}, true));
    play("  ");
    EXPECT_EQ(monsterPos(), C_Coord(2, 1));
    EXPECT_TRUE(sounds().empty());

    // A player afloat on the same lake is hunted.
    ASSERT_TRUE(load({WALL, layers(" wwwww", "x S  @x"), WALL}, true));
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(3, 1));
    EXPECT_EQ(heard("seamonstersees.wav"), 1);
}

TEST_F(Chasers, TheSeaKindNeverCrossesALoweredBridge)
{
    ASSERT_TRUE(load({WALL, layers(" wwDww", "xS   @x"), WALL}, true));
    play("  ");
    EXPECT_EQ(monsterPos(), C_Coord(1, 1));
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Chasers, LandKindsCrossWaterOverALoweredBridgeOnly)
{
    ASSERT_TRUE(load({WALL, layers("   D", "  S    @"), WALL}, true));
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(3, 1)) << "on the bridge";

    ASSERT_TRUE(load({WALL, layers("   w", "  S    @"), WALL}, true));
    play("  ");
    EXPECT_EQ(monsterPos(), C_Coord(2, 1)) << "open water is no way";
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Chasers, AHawkThatCanReachARaftPlansAcrossItsLake)
{
    ASSERT_TRUE(load({WALL, layers("  wwww", " Sr     @"), WALL}, true));
    C_SmartMonster* hawk = monster();
    // getCoverage fills the map that getCoverageAt reads, so it comes first. A 0 marks a cell open
    // to the search and a 1 a closed one.
    hawk->getCoverage(EID_PLAYER, C_Coord(0, 0));
    EXPECT_EQ(hawk->getCoverageAt(4, 1), 0) << "the whole lake is open";
    EXPECT_EQ(hawk->getCoverageAt(3, 1), 0);
    // bfs gives the first step of the path as an offset, here one cell right onto the raft; (0, 0)
    // means there is no path.
    EXPECT_EQ(hawk->bfs(EID_PLAYER), C_Coord(1, 0));

    // The same lake with its raft cut off from the hawk stays closed.
    ASSERT_TRUE(load({WALL, layers("  wwww", "Sxr     @"), WALL}, true));
    hawk = monster();
    hawk->getCoverage(EID_PLAYER, C_Coord(0, 0));
    EXPECT_EQ(hawk->getCoverageAt(3, 1), 1);
    EXPECT_EQ(hawk->bfs(EID_PLAYER), C_Coord(0, 0));
    play(" ");
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Chasers, AHawkRidesTheRaftAcrossTheLake)
{
    ASSERT_TRUE(load({WALL, layers("  wwww", " Sr     @"), WALL}, true));
    // The raft is at column 2, the water ends at 5 and the player is at 8. Boarding takes one
    // turn, the crossing to 5 three more, the landing at 6 a fifth, and the seventh turn kills.
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(2, 1)) << "aboard";
    play(" ");
    EXPECT_EQ(monsterPos(), C_Coord(3, 1));
    EXPECT_EQ(board().getEntityTypeG(3, 1), EID_SEA);
    EXPECT_NE(groundAt<C_Sea>(3, 1)->getRaft(), nullptr) << "the raft travels under it";
    // Ashore on the far side, then at the player.
    play("   ");
    EXPECT_EQ(monsterPos(), C_Coord(6, 1));
    play("  ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"hawkdeath.png"});
}

TEST_F(Chasers, TheRaftRuleIsOnlyForHandsAndHawks)
{
    // Walls of push blocks: an evil block eats walls of static blocks.
    const std::string pushWall = layers("", "pppppppppp");
    // The lake is laid out as in the hawk's test, with the raft beside the monster, so the closed
    // cells come from the monster's kind.
    ASSERT_TRUE(load({pushWall, layers("  wwww", " Qr     @"), pushWall}, true));
    C_SmartMonster* block = monster();
    block->getCoverage(EID_PLAYER, C_Coord(0, 0));
    EXPECT_EQ(block->getCoverageAt(3, 1), 1);
    EXPECT_EQ(block->bfs(EID_PLAYER), C_Coord(0, 0));
}

TEST_F(Chasers, SeaKindKillsAPlayerOnARaftAndTheRaftStaysHeld)
{
    ASSERT_TRUE(load({"@"}));
    C_Board side;
    fillBoard(side, {WALL, layers("  ww", " @rS"), WALL}, true);
    // The player boards the raft from the shore.
    C_Player* p = static_cast<C_Player*>(side.getEntityPtr(1, 1));
    ASSERT_TRUE(p->move(1, 0, 0, false));
    C_Sea* sea = static_cast<C_Sea*>(side.getEntityPtrG(2, 1));
    ASSERT_EQ(side.getEntityPtr(2, 1), p);
    ASSERT_NE(sea->getRaft(), nullptr) << "the sea cell holds the raft under the player";
    g_Game.recorder.clear();
    C_Entity* m = side.getEntityPtr(3, 1);
    EXPECT_FALSE(m->move(-1, 0, 0, false));
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.recorder.deaths[0].image, "seamonsterdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 11);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 130);
    EXPECT_EQ(side.getEntityPtr(2, 1), p) << "the player keeps its cell";
    // The sea cell, not the upper layer, holds the raft, so it must outlast the kill under the
    // player.
    EXPECT_NE(sea->getRaft(), nullptr);
    EXPECT_EQ(side.getEntityPtr(3, 1), nullptr) << "the monster left its cell for the picture";
}

TEST_F(Chasers, DrawingFollowsTheKind)
{
    ASSERT_TRUE(load({"",
                      " s @ s",
                      "",
                      " Q",
                      " S",
                      "",
                      " wS"}, false));
    // Hands look towards the player.
    EXPECT_EQ(srcOf(upperAt<C_Entity>(1, 1)).x, 0);
    EXPECT_EQ(srcOf(upperAt<C_Entity>(5, 1)).x, 32);
    // The evil block wakes when it sees the player.
    C_SmartMonster* evil = upperAt<C_SmartMonster>(1, 3);
    EXPECT_EQ(evil->getImage(), "tiles/evilblock.png");
    EXPECT_EQ(srcOf(evil).x, 0);
    // The hawk flaps through four frames.
    C_Entity* hawk = upperAt<C_Entity>(1, 4);
    std::vector<int> frames;
    for (int i = 0; i < 4; i++)
        frames.push_back(srcOf(hawk).x);
    // The test does not depend on the frame the hawk starts with, so the four positions are sorted
    // before they are compared.
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<int>{0, 32, 64, 96}));
}

TEST_F(Chasers, TheSeaKindFacesThePlayerUntilItHasSeenItThenItsWay)
{
    ASSERT_TRUE(load({WALL, layers(" wwwww", "x S  @x"), WALL}, true));
    C_SmartMonster* m = monster();
    C_Rect a = srcOf(m);
    C_Rect b = srcOf(m);
    EXPECT_EQ(a.x, 32) << "the player is to its right";
    EXPECT_TRUE(a.y == 64 || a.y == 96);
    EXPECT_NE(a.y, b.y) << "it bobs between rows 2 and 3";
    play(" ");
    ASSERT_TRUE(m->hasSeenPlayer());
    const std::pair<C_Coord, int> columns[] = {
        {C_Coord(-1, 0), 0}, {C_Coord(1, 0), 32}, {C_Coord(0, 1), 64}, {C_Coord(0, -1), 96}};
    for (const auto& c : columns)
    {
        // Once it has seen the player the direction picks the column, so setting it by hand covers
        // all four without moving the monster.
        m->setDirection(c.first);
        EXPECT_EQ(srcOf(m).x, c.second) << c.first.x << "," << c.first.y;
    }
}

TEST_F(Chasers, TheFourFlagsAreSaved)
{
    std::vector<std::string> level = {"xxxxxx", "x@   S", "xxxxxx"};
    level.resize(24);
    // Walled in by push blocks, which it cannot eat.
    level[22] = "p";
    // The evil block sits in the bottom left corner, with push blocks above it and to its right
    // and the board's edge on the other sides, so it does not see the player while the hawk does.
    level[23] = "Qp";
    ASSERT_TRUE(load(level));
    play(" ");
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    const struct
    {
        C_Coord at;
        bool dangerous, evil, sea, seen;
    } cases[] = {{C_Coord(4, 1), true, false, false, true}, {C_Coord(0, 23), false, true, false, false}};
    for (const auto& c : cases)
    {
        C_Entity* e = copy.getEntityPtr(c.at);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->getId(), EID_SMARTMONSTER);
        C_SmartMonster* m = static_cast<C_SmartMonster*>(e);
        EXPECT_EQ(m->isDangerous(), c.dangerous);
        EXPECT_EQ(m->isEvil(), c.evil);
        EXPECT_EQ(m->isSeaMonster(), c.sea);
        EXPECT_EQ(m->hasSeenPlayer(), c.seen);
    }
    EXPECT_EQ(static_cast<C_SmartMonster*>(copy.getEntityPtr(4, 1))->getDirection(), C_Coord(-1, 0));
}
