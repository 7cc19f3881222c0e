/*
 * Plays moves on small boards drawn as rows of characters and checks how chests, goals, stairs,
 * ice and fire behave, are drawn and are saved. Goals and ice lie in the ground layer, chests and
 * fire in the upper one, and secret stairs in either. Some tests play a loaded level; others fill
 * a C_Board of their own and only draw or save it. The global g_Game holds the level number and
 * state, which must be set before a board is filled because they decide where secret stairs go.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Items : public PieceTest
{
};

int srcColumn(C_Entity* e, int size = 32)
{
    return e->getDrawList(C_Rect(0, 0, size, size), C_Rect(0, 0, size, size)).getSrc(0).x / size;
}
}

TEST_F(Items, GoalsOpenEveryClosedChestOnceAllAreFilled)
{
    ASSERT_TRUE(load({"@C* ",
                      "    ",
                      " C* "}));
    play("R");
    EXPECT_EQ(upper(2, 0), EID_CHEST);
    EXPECT_EQ(heard("pushbutton0.wav"), 0);
    EXPECT_FALSE(upperAt<C_Chest>(2, 0)->isOpen());
    EXPECT_EQ(srcColumn(upperAt<C_Chest>(2, 0)), 1) << "closed on a goal";
    EXPECT_EQ(srcColumn(upperAt<C_Chest>(1, 2)), 2) << "closed elsewhere";

    // The player walks round by (1, 1), (0, 1) and (0, 2), then pushes the second chest from (1,
    // 2) to (2, 2). That fills the last goal: both chests open with a single sound and the goals
    // leave the ground layer.
    play("DLDR");
    EXPECT_EQ(heard("pushbutton0.wav"), 1);
    EXPECT_TRUE(upperAt<C_Chest>(2, 0)->isOpen());
    EXPECT_TRUE(upperAt<C_Chest>(2, 2)->isOpen());
    EXPECT_EQ(ground(2, 0), EID_NONE);
    EXPECT_EQ(ground(2, 2), EID_NONE);
    EXPECT_TRUE(board().getEntities(EID_GOAL).empty());
    EXPECT_EQ(srcColumn(upperAt<C_Chest>(2, 0)), 0);

    // Open now, so the player collects them.
    play("URU");
    EXPECT_EQ(player()->getCollectedChests(), 1) << rows();
}

TEST_F(Items, AClosedChestElsewhereOpensAndItsIceStays)
{
    // Wide: (0,0) player, (1,0) closed chest, (2,0) goal; (2,1) ice with a closed chest.
    ASSERT_TRUE(load({"@ C *     ",
                      "    iC"}, true));
    // The push fills the only goal, which also opens the unmoved chest at (2, 1). Unlike a goal,
    // the ice under it is not removed.
    play("R");
    EXPECT_EQ(heard("pushbutton0.wav"), 1);
    ASSERT_EQ(upper(2, 1), EID_CHEST);
    EXPECT_TRUE(upperAt<C_Chest>(2, 1)->isOpen());
    EXPECT_EQ(ground(2, 1), EID_ICE);
}

TEST_F(Items, ABoardWithoutGoalsNeverOpensChests)
{
    ASSERT_TRUE(load({"@C  "}));
    // Two pushes take the chest from column 1 to 3. Having zero goals must not count as having all
    // goals filled.
    play("R R");
    EXPECT_EQ(heard("pushbutton0.wav"), 0);
    EXPECT_FALSE(upperAt<C_Chest>(3, 0)->isOpen());
}

TEST_F(Items, SecretStairsLieInTheGroundOnlyInLevel14OrOnTheLevelSelectScreen)
{
    ASSERT_TRUE(load({"@\""}, false, 3));
    EXPECT_EQ(upper(1, 0), EID_STAIRS);
    EXPECT_EQ(ground(1, 0), EID_NONE);

    ASSERT_TRUE(load({"@\""}, false, 14));
    EXPECT_EQ(ground(1, 0), EID_STAIRS);
    EXPECT_EQ(upper(1, 0), EID_NONE);

    C_Board preview;
    // Level 2 alone would leave secret stairs in the upper layer, so finding them in the ground
    // must come from the level-select state.
    g_Game.currentLevel = 2;
    g_Game.setState(STATE_LEVEL_SELECT);
    fillBoard(preview, {"@\"H"});
    EXPECT_EQ(preview.getEntityTypeG(1, 0), EID_STAIRS);
    EXPECT_EQ(preview.getEntityType(2, 0), EID_STAIRS) << "ordinary stairs stay upstairs";
    g_Game.setState(STATE_PLAYING);
}

TEST_F(Items, StairsShowTheOwlOnceTheLevelIsComplete)
{
    ASSERT_TRUE(load({"@HH"}));
    C_Entity* far = board().getEntityPtr(2, 0);
    C_DrawList before = far->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 0, 32, 32));
    EXPECT_EQ(before.getPath(0), "tiles/stairs.png");
    // Only the near stairs are stepped on. The far ones change their picture through the game
    // state, with the same pointer and rectangles as before.
    play("R");
    ASSERT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);
    C_DrawList after = far->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(64, 0, 32, 32));
    EXPECT_EQ(after.getPath(0), "animations/owlstairs.png");
    EXPECT_EQ(after.getSrc(0).x, 96);
}

TEST_F(Items, IceDrawsAnEdgeOnEverySideWithoutIce)
{
    C_Board b;
    fillBoard(b, {"i    ",
                  "  iii",
                  "  iii",
                  "  iii"});
    // Layer 0 is the ice itself; each further layer is one edge, whose source column numbers the
    // side. The cases below tie 0 and 3 to above and left, 1 and 2 to right and below.
    auto edges = [&](int x, int y) {
        C_DrawList l = b.getEntityPtrG(x, y)->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        std::vector<int> sides;
        EXPECT_EQ(l.getPath(0), "tiles/ice.png");
        EXPECT_EQ(l.getSrc(0).y, 0);
        for (int i = 1; i < l.size(); ++i)
        {
            EXPECT_EQ(l.getSrc(i).y, 32);
            sides.push_back(l.getSrc(i).x / 32);
        }
        return sides;
    };
    EXPECT_EQ(edges(3, 2), std::vector<int>{}) << "surrounded";
    EXPECT_EQ(edges(0, 0), (std::vector<int>{0, 1, 2, 3})) << "alone, and the top row and left column";
    EXPECT_EQ(edges(2, 1), (std::vector<int>{0, 3}));
    EXPECT_EQ(edges(4, 3), (std::vector<int>{1, 2})) << "beside nothing off the board counts as no ice";
}

TEST_F(Items, FireAndIceFramesComeFromTheirSharedCounters)
{
    C_Board b;
    fillBoard(b, {"Fi"});
    C_Entity* fire = b.getEntityPtr(0, 0);
    C_Entity* ice = b.getEntityPtrG(1, 0);
    for (C_Entity* e : {fire, ice})
    {
        C_Animation* a = e->getAnimation();
        ASSERT_NE(a, nullptr);
        // Read before drawing, because drawing uses the current frame and then advances it: frame
        // 1 draws at x 32 and leaves the counter at 0.
        const int frame = a->getSteps();
        C_DrawList l = e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        EXPECT_EQ(l.getSrc(0).x, frame * 32);
        EXPECT_EQ(a->getSteps(), (frame + 1) % 2);
    }
    EXPECT_EQ(fire->getAnimation(), C_Fire::getAnimationS());
    EXPECT_EQ(ice->getAnimation(), C_Ice::getAnimationS());
}

TEST_F(Items, SavedFieldsComeBack)
{
    C_Board from, to;
    fillBoard(from, {"@cC\"H*oPFi"});
    ASSERT_TRUE(roundTrip(from, to));
    EXPECT_TRUE(static_cast<C_Chest*>(to.getEntityPtr(1, 0))->isOpen());
    EXPECT_FALSE(static_cast<C_Chest*>(to.getEntityPtr(2, 0))->isOpen());
    EXPECT_TRUE(static_cast<C_Stairs*>(to.getEntityPtr(3, 0))->isSecret());
    EXPECT_FALSE(static_cast<C_Stairs*>(to.getEntityPtr(4, 0))->isSecret());
    EXPECT_EQ(to.getEntityTypeG(5, 0), EID_GOAL);
    EXPECT_EQ(to.getEntityType(6, 0), EID_HOLE);
    EXPECT_EQ(to.getEntityType(7, 0), EID_PICKAXE);
    EXPECT_EQ(to.getEntityType(8, 0), EID_FIRE);
    EXPECT_EQ(to.getEntityTypeG(9, 0), EID_ICE);
}

TEST_F(Items, AChestFromAnArchiveOlderThanVersion10IsOpen)
{
    C_Board from, to;
    fillBoard(from, {"C"});
    // The closed chest's fields end with its group (-1) and its open flag (0).
    const std::string old = asOlderVersion(archiveText(from), "C_Chest", 9, " -1 0 -1", " -1 -1");
    ASSERT_FALSE(old.empty());
    ASSERT_TRUE(readArchiveText(old, to));
    ASSERT_EQ(to.getEntityType(0, 0), EID_CHEST);
    // The chest was saved closed, so being open here comes from how version 9 is read and not from
    // the archived data.
    EXPECT_TRUE(static_cast<C_Chest*>(to.getEntityPtr(0, 0))->isOpen());
}
