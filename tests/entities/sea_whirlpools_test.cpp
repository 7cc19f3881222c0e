// Sea cells and whirlpools: which way the water flows and how far from its
// whirlpool each cell lies, what the current carries and what it leaves alone,
// a ball plugging a whirlpool, the pictures of water, and saved water.
#include "tests/entities/water_fixture.h"

namespace
{
const C_Coord STILL(0, 0), LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1);
const C_Rect TILE(0, 0, 32, 32);

struct Flow
{
    C_Coord cell;
    C_Coord current;
    int dist;
};

struct CurrentCase
{
    const char* name;
    std::vector<std::string> rows;
    bool wide;
    std::vector<Flow> expected;
};
}

TEST_F(WaterTest, CurrentsRunAlongTheShortestWaterPathToAnOpenWhirlpool)
{
    // The player stands on land below every layout.
    const std::vector<CurrentCase> cases = {
        {"a straight channel", {"Wwww", "", "", "@"}, false,
         {{{1, 0}, LEFT, 1}, {{2, 0}, LEFT, 2}, {{3, 0}, LEFT, 3}}},
        {"between two whirlpools the first listed wins", {"WwW", "", "", "@"}, false, {{{1, 0}, LEFT, 1}}},
        {"an equal path from another side: the first written wins", {"Ww", "ww", "", "@"}, false,
         {{{1, 0}, LEFT, 1}, {{0, 1}, UP, 1}, {{1, 1}, UP, 2}}},
        {"a ball plugs the whirlpool", {"W0w w ", "", "", "@ "}, true, {{{1, 0}, STILL, 0}, {{2, 0}, STILL, 0}}},
        {"a plugged whirlpool leaves the water to another one", {"W0w w W ", "", "", "@ "}, true,
         {{{1, 0}, RIGHT, 2}, {{2, 0}, RIGHT, 1}}},
        {"a block in a narrow channel cuts the flow", {"W w wxw ", "", "", "@ "}, true,
         {{{1, 0}, LEFT, 1}, {{2, 0}, STILL, 0}, {{3, 0}, STILL, 0}}},
        {"a lowered bridge cuts the flow", {"WwDw", "", "", "@"}, false,
         {{{1, 0}, LEFT, 1}, {{2, 0}, STILL, 0}, {{3, 0}, STILL, 0}}},
        {"a raised bridge lets it pass", {"Wwdw", "", "", "@"}, false, {{{2, 0}, LEFT, 2}, {{3, 0}, LEFT, 3}}},
        // Depth first, the bottom row is first reached the long way round (the
        // cell at (1, 2) at distance 7); the shorter path down the left side
        // replaces it. At (3, 2) two paths of length 5 meet: the first one stays.
        {"a shorter path replaces a longer one", {"Wwww", " w w", " www", "", "@"}, false,
         {{{1, 1}, UP, 2}, {{1, 2}, UP, 3}, {{2, 2}, LEFT, 4}, {{3, 1}, UP, 4}, {{3, 2}, UP, 5}}},
        {"water not joined to a whirlpool stays still", {"Ww ww", "", "", "@"}, false,
         {{{1, 0}, LEFT, 1}, {{3, 0}, STILL, 0}, {{4, 0}, STILL, 0}}},
    };
    for (const CurrentCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadLevel(c.rows, {}, c.wide));
        for (const Flow& f : c.expected)
        {
            C_Sea* s = sea(f.cell.x, f.cell.y);
            ASSERT_NE(s, nullptr) << f.cell;
            EXPECT_EQ(s->getCurrent(), f.current) << f.cell;
            EXPECT_EQ(s->getCurrentDist(), f.dist) << f.cell;
        }
    }
}

TEST_F(WaterTest, TheBoardsEdgeCountsAsWaterAndLandGetsAShore)
{
    ASSERT_TRUE(loadLevel({"wW", "w", "", "@"}));
    C_Sea* corner = sea(0, 0);
    // Up and left are off the board, right is a whirlpool, down is sea.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(corner->getFlowType(i)) << i;
    C_Sea* below = sea(0, 1);
    EXPECT_TRUE(below->getFlowType(0));
    EXPECT_FALSE(below->getFlowType(1));
    EXPECT_FALSE(below->getFlowType(2));
    EXPECT_TRUE(below->getFlowType(3));
    C_Whirlpool* pool = groundAt<C_Whirlpool>(1, 0);
    EXPECT_TRUE(pool->getFlowType(0));
    EXPECT_TRUE(pool->getFlowType(1) == false && pool->getFlowType(2) == false && pool->getFlowType(3));

    // Still water, the waves, then one shore edge per side without water.
    C_DrawList list = below->getDrawList(TILE, TILE);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.getSrc(0), TILE);
    EXPECT_EQ(list.getPath(1), "tiles/sea.png");
    EXPECT_EQ(list.getSrc(2), C_Rect(32, 32, 32, 32));
    EXPECT_EQ(list.getSrc(3), C_Rect(64, 32, 32, 32));
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.getPath(i), "tiles/sea.png");
    EXPECT_EQ(corner->getDrawList(TILE, TILE).size(), 2);
}

TEST_F(WaterTest, TheFarEdgesCountAsWaterToo)
{
    // The bottom-right corner: right and down are off the board, up and left
    // are land.
    std::vector<std::string> rows(24);
    rows[0] = "@";
    rows[23] = std::string(31, ' ') + "w";
    ASSERT_TRUE(loadLevel(rows));
    C_Sea* corner = sea(31, 23);
    EXPECT_FALSE(corner->getFlowType(0));
    EXPECT_TRUE(corner->getFlowType(1));
    EXPECT_TRUE(corner->getFlowType(2));
    EXPECT_FALSE(corner->getFlowType(3));
    EXPECT_EQ(corner->getDrawList(TILE, TILE).size(), 4) << "water, waves and the shores above and to the left";
}

TEST_F(WaterTest, WavesAlternateFromCellToCellAndAPluggedWhirlpoolStandsStill)
{
    ASSERT_TRUE(loadLevel({"W w W0", "", "", "@ "}, {}, true));
    C_Whirlpool* open = groundAt<C_Whirlpool>(0, 0);
    C_Whirlpool* plugged = groundAt<C_Whirlpool>(2, 0);
    const C_Rect first = sea(1, 0)->getDrawList(TILE, TILE).getSrc(1);
    const C_Rect second = sea(1, 0)->getDrawList(TILE, TILE).getSrc(1);
    EXPECT_NE(first.x, second.x);
    EXPECT_TRUE(first.x == 32 || first.x == 64);
    EXPECT_TRUE(second.x == 32 || second.x == 64);

    for (int n = 0; n < 2; ++n)
    {
        C_DrawList list = open->getDrawList(TILE, TILE);
        ASSERT_GE(list.size(), 3);
        EXPECT_EQ(list.getPath(2), "tiles/whirlpool.png");
        EXPECT_EQ(list.getSrc(2).x, list.getSrc(1).x); // the swirl turns with the waves
        C_DrawList still = plugged->getDrawList(TILE, TILE);
        EXPECT_EQ(still.getPath(2), "tiles/whirlpool.png");
        EXPECT_EQ(still.getSrc(2), C_Rect(32, 0, 32, 32));
    }
}

TEST_F(WaterTest, TheCurrentCarriesAFloatingChestIntoTheWhirlpool)
{
    ASSERT_TRUE(loadLevel({"W w w wc", "", "", "@ "}, {}, true));
    play(" ");
    EXPECT_EQ(upper(2, 0), EID_CHEST) << rows();
    EXPECT_EQ(upper(3, 0), EID_NONE);
    play("  ");
    EXPECT_EQ(upper(0, 0), EID_CHEST) << rows();
    // Nothing leaves a whirlpool.
    play("  ");
    EXPECT_EQ(upper(0, 0), EID_CHEST) << rows();
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
}

TEST_F(WaterTest, AStepIntoAWhirlpoolIsMadeButReportedAsFailed)
{
    // The mover's own rules would judge the cell beyond the whirlpool: the
    // step is made and the move answers false.
    ASSERT_TRUE(loadLevel({" Wc", "", "", "@"}));
    C_Entity* chest = board().getEntityPtr(2, 0);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->move(-1, 0, 0, false));
    EXPECT_EQ(chest->getPos(), C_Coord(1, 0));
    EXPECT_EQ(board().getEntityPtr(1, 0), chest);

    // The player drowns there: the move that ended the game answers false too.
    ASSERT_TRUE(loadLevel({" W@"}));
    EXPECT_FALSE(g_Game.getPlayerPtr()->move(-1, 0, 0, false));
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
}

TEST_F(WaterTest, BeamsSeaMonstersAndPiecesThatMovedAreNotCarried)
{
    // A beam cell and a sea monster (boxed in: the whirlpool is no water for it)
    // lie on flowing water.
    ASSERT_TRUE(loadLevel({"W w:", "", "W wM", "", "@ "}, {}, true));
    ASSERT_EQ(currentAt(1, 0), LEFT);
    ASSERT_EQ(currentAt(1, 2), LEFT);
    play("  ");
    EXPECT_EQ(upper(1, 0), EID_LASERBEAM) << rows();
    EXPECT_EQ(upper(1, 2), EID_SEAMONSTER) << rows();

    // A chest pushed onto flowing water in this turn waits for the next one.
    ASSERT_TRUE(loadLevel({"W w w w ", "      C ", "      @ "}, {}, true));
    ASSERT_EQ(currentAt(3, 0), LEFT);
    play("U");
    EXPECT_EQ(upper(3, 0), EID_CHEST) << rows();
    play(" ");
    EXPECT_EQ(upper(2, 0), EID_CHEST) << rows();
}

TEST_F(WaterTest, ABallCarriedIntoAWhirlpoolPlugsItWithinTheSameTurn)
{
    // The sea cells act in the order they were made: the ball's cell first.
    ASSERT_TRUE(loadLevel({"W w0wc", "", "", "@ "}, {}, true));
    ASSERT_EQ(currentAt(2, 0), LEFT);
    play(" ");
    EXPECT_EQ(upper(0, 0), EID_BLACKBALL) << rows();
    EXPECT_EQ(currentAt(1, 0), STILL);
    EXPECT_EQ(currentAt(2, 0), STILL);
    // The water behind went still before the chest's cell acted.
    EXPECT_EQ(upper(2, 0), EID_CHEST) << rows();
    play("  ");
    EXPECT_EQ(upper(2, 0), EID_CHEST) << rows();
}

TEST_F(WaterTest, SavedWaterKeepsItsShoresBridgeAndHeldRaft)
{
    ASSERT_TRUE(loadLevel({"wDwr", "", "", "@"}));
    C_Raft* raft = upperAt<C_Raft>(3, 0);
    sea(2, 0)->pickUpRaft(raft);
    ASSERT_EQ(upper(3, 0), EID_NONE);

    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Sea* bridged = static_cast<C_Sea*>(copy.getEntityPtrG(1, 0));
    ASSERT_NE(bridged, nullptr);
    ASSERT_NE(bridged->getDrawbridge(), nullptr);
    EXPECT_TRUE(bridged->isBlocked());
    EXPECT_EQ(bridged->getDrawbridge()->getDirection(), DOWN);
    // The bridge is one piece: the one the cell holds is the one switches find.
    EXPECT_EQ(copy.getEntities(EID_DRAWBRIDGE).size(), 1u);
    EXPECT_EQ(copy.getEntities(EID_DRAWBRIDGE)[0], bridged->getDrawbridge());
    C_Sea* holder = static_cast<C_Sea*>(copy.getEntityPtrG(2, 0));
    ASSERT_NE(holder->getRaft(), nullptr);
    EXPECT_EQ(copy.getEntities(EID_RAFT).size(), 1u);
    EXPECT_EQ(copy.getEntities(EID_RAFT)[0], holder->getRaft());
    EXPECT_EQ(holder->getRaft()->getPos(), C_Coord(2, 0));
    EXPECT_EQ(copy.getEntityPtr(3, 0), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(holder->getFlowType(i), sea(2, 0)->getFlowType(i)) << i;
        EXPECT_EQ(static_cast<C_Sea*>(copy.getEntityPtrG(0, 0))->getFlowType(i), sea(0, 0)->getFlowType(i)) << i;
    }
    copy.clear();
}

TEST_F(WaterTest, CurrentsAreNotSavedButWorkedOutAgain)
{
    ASSERT_TRUE(loadLevel({"Www ", "", "", "@"}));
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Sea* far = static_cast<C_Sea*>(copy.getEntityPtrG(2, 0));
    EXPECT_EQ(far->getCurrent(), STILL);
    C_Sea::updateCurrents(&copy);
    EXPECT_EQ(far->getCurrent(), LEFT);
    EXPECT_EQ(far->getCurrentDist(), 2);
    C_Whirlpool* pool = static_cast<C_Whirlpool*>(copy.getEntityPtrG(0, 0));
    EXPECT_TRUE(pool->getFlowType(1));
    EXPECT_FALSE(pool->getFlowType(2));
    copy.clear();
}

TEST_F(WaterTest, AnOlderSaveHasNoHeldRaft)
{
    // A cell on its own: the raft pointer is the last thing it writes.
    std::stringstream file;
    {
        boost::archive::text_oarchive out(file);
        const C_Sea cell(1, 2, 'w', nullptr);
        out << cell;
    }
    std::string text = file.str();
    const std::string header = "archive 18 1 23";
    const size_t at = text.find(header);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t raft = text.rfind(" -1");
    ASSERT_NE(raft, std::string::npos);
    text.erase(raft, 3);

    // The current version misses the raft; a version-22 cell never had one.
    for (const char* version : {"23", "22"})
    {
        std::string older = text;
        older.replace(at, header.size(), std::string("archive 18 1 ") + version);
        std::stringstream in(older);
        C_Sea cell;
        bool read = true;
        try
        {
            boost::archive::text_iarchive ar(in);
            ar >> cell;
        }
        catch (const std::exception&)
        {
            read = false;
        }
        EXPECT_EQ(read, std::string(version) == "22") << version;
        if (read)
        {
            EXPECT_EQ(cell.getPos(), C_Coord(1, 2));
            EXPECT_EQ(cell.getRaft(), nullptr);
            EXPECT_EQ(cell.getDrawbridge(), nullptr);
        }
    }
}
