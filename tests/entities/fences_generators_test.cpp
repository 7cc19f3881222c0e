// Electric fences and generators: how power floods a network, what pushing
// fences and generators around does, and who dies beside a live fence.
#include "tests/entities/wiring_fixture.h"

class FenceTest : public WiringTest
{
protected:
    // A missing fence already fails in here with the board printed, and the false returned then
    // lets the test go on. A test that expects a dead fence therefore cannot pass on an empty
    // cell.
    bool live(int x, int y)
    {
        C_Fence* f = upper<C_Fence>(x, y);
        EXPECT_NE(f, nullptr) << "no fence at " << x << "," << y << "\n" << rows();
        return f != nullptr && f->isElectric();
    }
};

TEST_F(FenceTest, LiveNetworkWakesAnIdleGeneratorAtTheStart)
{
    // The generator G at (1, 2) powers the fences at (2, 2) and (3, 2). The idle one at (4, 2)
    // touches that live network, switches on and floods the fences to its right and below it.
    build({"@", "", " G##6#", "    #", "", " #"});
    EXPECT_TRUE(live(2, 2));
    EXPECT_TRUE(live(3, 2));
    EXPECT_EQ(upper<C_Generator>(4, 2)->getSides(), 2);
    EXPECT_TRUE(live(5, 2)) << "the woken generator powers its other sides";
    EXPECT_TRUE(live(4, 3));
    EXPECT_FALSE(live(1, 5)) << "a fence no generator reaches stays dead";
}

TEST_F(FenceTest, OneSidedGeneratorSwitchesAllItsNetworks)
{
    // Two separate networks hang on this generator, one to the right and one below. getSides() is
    // 2 while a one-sided generator is on and 3 while it is off, and each toggle must reach the
    // far end of both networks.
    build({"@", "", " G##", " #", " #"});
    C_Generator* gen = upper<C_Generator>(1, 2);
    for (const C_Coord& f : {C_Coord(2, 2), C_Coord(3, 2), C_Coord(1, 3), C_Coord(1, 4)})
        EXPECT_TRUE(live(f.x, f.y));
    gen->toggle(nullptr);
    EXPECT_EQ(gen->getSides(), 3);
    for (const C_Coord& f : {C_Coord(2, 2), C_Coord(3, 2), C_Coord(1, 3), C_Coord(1, 4)})
        EXPECT_FALSE(live(f.x, f.y));
    gen->toggle(nullptr);
    EXPECT_EQ(gen->getSides(), 2);
    for (const C_Coord& f : {C_Coord(2, 2), C_Coord(3, 2), C_Coord(1, 3), C_Coord(1, 4)})
        EXPECT_TRUE(live(f.x, f.y));
    EXPECT_TRUE(g_Game.recorder.sounds.empty()) << "a generator's toggle is silent";
}

TEST_F(FenceTest, TwoSidedGeneratorSwapsWhichNetworkIsLive)
{
    // Toggled through a lever group, as a level would wire it.
    build({"@l", "", "##V##"}, {{{'u', {1, 0}}, {'u', {2, 2}}}});
    // For a two-sided generator getSides() 0 powers right and above, 1 left and below, and a
    // toggle swaps the two instead of switching off. V starts at 0, so the right-hand pair is live
    // first.
    C_Generator* gen = upper<C_Generator>(2, 2);
    EXPECT_TRUE(gen->isTwoSided());
    EXPECT_TRUE(live(3, 2) && live(4, 2));
    EXPECT_FALSE(live(0, 2) || live(1, 2));

    upper<C_Lever>(1, 0)->activate(nullptr);
    EXPECT_EQ(gen->getSides(), 1);
    EXPECT_TRUE(live(0, 2) && live(1, 2));
    EXPECT_FALSE(live(3, 2) || live(4, 2));

    gen->toggle(nullptr);
    EXPECT_EQ(gen->getSides(), 0);
    EXPECT_TRUE(live(3, 2) && live(4, 2));
    EXPECT_FALSE(live(0, 2) || live(1, 2));
}

TEST_F(FenceTest, SwitchFlipsOneFenceWithoutFlooding)
{
    build({"@", "", " ##"});
    C_Fence* fence = upper<C_Fence>(1, 2);
    // Toggling a fence directly changes that one cell and marks it as moved. Power is not spread,
    // so its neighbour at (2, 2) stays dead.
    fence->toggle(nullptr);
    EXPECT_TRUE(fence->isElectric());
    EXPECT_TRUE(fence->getMovedThisTurn());
    EXPECT_FALSE(live(2, 2));
}

TEST_F(FenceTest, PlayerBesideALiveFenceDiesBeforeAnySpiderIsElectrocuted)
{
    provideLevelForReload();
    build({"@ #G", " xmx", "  x"}); // the spider is walled in below the fence
    ASSERT_TRUE(live(2, 0));
    // One step right puts the player at (1, 0), next to the live fence at (2, 0), while the spider
    // sits below that same fence. The player's death ends the game first, so the spider's sound is
    // not heard.
    ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
    turn();
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);
    ASSERT_EQ(g_Game.recorder.deaths.size(), 1u);
    EXPECT_EQ(g_Game.recorder.deaths[0].image, "electricdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 4);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 100);
    EXPECT_EQ(heard("spiderelectrocution.wav"), 0);
}

namespace
{
// The four sides of a cell, by name, and the diagonal that is no side.
const struct Side
{
    const char* name;
    // Offset from the cell in the middle. y grows downward, so below is (0, 1).
    C_Coord d;
} SIDES[] = {{"right", C_Coord(1, 0)}, {"left", C_Coord(-1, 0)}, {"below", C_Coord(0, 1)}, {"above", C_Coord(0, -1)}};

// Rows of width 12 with one character at each of the given cells.
std::vector<std::string> rowsWith(const std::vector<std::pair<C_Coord, char>>& cells)
{
    // Rows are indexed directly, y first and then x, so coordinates must lie in 0 to 11. A later
    // entry replaces an earlier one at the same cell.
    std::vector<std::string> rows(12, std::string(12, ' '));
    for (const auto& c : cells)
        rows[c.first.y][c.first.x] = c.second;
    return rows;
}
} // namespace

TEST_F(FenceTest, ALiveFenceKillsThePlayerOnEachOfItsSidesButNotOnADiagonal)
{
    const C_Coord fence(5, 5);
    provideLevelForReload();
    for (const Side& side : SIDES)
    {
        // The previous pass ended in game over, so play must be resumed before the next board is
        // built.
        g_Game.setState(STATE_PLAYING);
        build(rowsWith({{fence, '#'}, {fence + side.d, '@'}}));
        upper<C_Fence>(fence.x, fence.y)->toggle(nullptr); // live, through a switch
        turn();
        EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER) << "player " << side.name;
        ASSERT_EQ(g_Game.recorder.deaths.size(), 1u) << "player " << side.name;
        EXPECT_EQ(g_Game.recorder.deaths[0].image, "electricdeath.png");
        g_Game.recorder.clear();
    }
    g_Game.setState(STATE_PLAYING);
    build(rowsWith({{fence, '#'}, {fence + C_Coord(1, 1), '@'}}));
    upper<C_Fence>(fence.x, fence.y)->toggle(nullptr);
    turn();
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING) << "a corner is no side";

    build(rowsWith({{fence, '#'}, {fence + C_Coord(1, 0), '@'}}));
    turn();
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING) << "a dead fence kills nobody";
}

TEST_F(FenceTest, ALiveFenceElectrocutesASpiderOnEachOfItsSides)
{
    const C_Coord spiderAt(5, 5);
    for (const Side& side : SIDES)
    {
        // The spider is walled in on every other side, so it stays by the fence.
        std::vector<std::pair<C_Coord, char>> cells = {{C_Coord(0, 0), '@'}, {spiderAt, 'm'}};
        // Fills the 3 by 3 block round the spider except its centre and the fence's cell, which
        // makes seven walls. With the fence on the right, (6, 5) is left out.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((dx != 0 || dy != 0) && !(C_Coord(dx, dy) == side.d))
                    cells.push_back({spiderAt + C_Coord(dx, dy), 'x'});
        const C_Coord fence = spiderAt + side.d; // the spider lies on the fence's opposite side
        cells.push_back({fence, '#'});
        build(rowsWith(cells));
        upper<C_Fence>(fence.x, fence.y)->toggle(nullptr);
        C_Entity* spider = board.getEntityPtr(spiderAt.x, spiderAt.y);
        ASSERT_NE(spider, nullptr);
        turn();
        EXPECT_EQ(heard("spiderelectrocution.wav"), 1) << "fence " << side.name << " of the spider";
        EXPECT_FALSE(board.isListed(spider)) << "fence " << side.name << " of the spider";
    }
}

TEST_F(FenceTest, EachGeneratorPowersExactlyItsSides)
{
    // A generator with a fence of its own on each side (four separate networks).
    const C_Coord at(5, 5);
    // G and 6 are the one-sided generator switched on and off, V and 5 the two-sided one in its
    // two positions, so each pair lists the same sides in swapped order.
    const struct
    {
        char kind;
        std::vector<const char*> live;      // at the start
        std::vector<const char*> toggled;   // after one toggle
    } cases[] = {
        {'G', {"right", "left", "below", "above"}, {}},
        {'6', {}, {"right", "left", "below", "above"}},
        {'V', {"right", "above"}, {"left", "below"}},
        {'5', {"left", "below"}, {"right", "above"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<C_Coord, char>> cells = {{C_Coord(0, 0), '@'}, {at, c.kind}};
        // The four fences touch one another only at corners, so no power passes between them and
        // each shows just its own side of the generator.
        for (const Side& side : SIDES)
            cells.push_back({at + side.d, '#'});
        build(rowsWith(cells));
        for (int round = 0; round < 2; ++round)
        {
            const std::vector<const char*>& want = round == 0 ? c.live : c.toggled;
            for (const Side& side : SIDES)
            {
                // Names are compared as std::string, because == on two const char pointers would
                // compare addresses instead of text.
                const bool expected = std::find_if(want.begin(), want.end(), [&](const char* n) {
                                          return std::string(n) == side.name;
                                      }) != want.end();
                EXPECT_EQ(live(at.x + side.d.x, at.y + side.d.y), expected)
                    << c.kind << (round == 0 ? " at the start" : " toggled") << ", fence " << side.name;
            }
            upper<C_Generator>(at.x, at.y)->toggle(nullptr);
        }
    }
}

TEST_F(FenceTest, SpiderBesideALiveFenceIsElectrocuted)
{
    // Walled in, the spider cannot walk away before the fences act.
    build({"@", "x", "m#G", "x"});
    C_Entity* spider = board.getEntityPtr(0, 2);
    ASSERT_NE(spider, nullptr);
    turn();
    EXPECT_EQ(g_Game.getState(), STATE_PLAYING);
    EXPECT_EQ(heard("spiderelectrocution.wav"), 1);
    const std::vector<C_GameRecorder::Animation> zap = animationsOf("animations/spiderelectrocution.png");
    ASSERT_EQ(zap.size(), 1u);
    EXPECT_EQ(zap[0].steps, 6);
    EXPECT_EQ(zap[0].ms, 120);
    EXPECT_EQ(zap[0].entity, spider);
    // The spider must be gone from its cell, from the board's list and from the lookup by type, so
    // all three are checked.
    EXPECT_EQ(board.getEntityPtr(0, 2), nullptr);
    EXPECT_FALSE(board.isListed(spider));
    EXPECT_TRUE(board.getEntities(EID_SPIDER).empty());
}

TEST_F(FenceTest, DeadFencePushedAgainstALiveOneJoinsAndPassesPowerOn)
{
    build({"@# #G", "  #"});
    ASSERT_TRUE(live(3, 0));
    ASSERT_FALSE(live(2, 1));
    // The push moves the fence from (1, 0) to (2, 0), between the live fence at (3, 0) and the
    // dead one at (2, 1). Meeting a live fence makes it live and sends power onward.
    ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_TRUE(live(2, 0));
    EXPECT_TRUE(live(2, 1)) << "power passed on to the fence below";
    EXPECT_EQ(heard("push.wav"), 1);
}

TEST_F(FenceTest, DeadFencePushedAgainstAPoweredGeneratorTurnsLiveOnly)
{
    build({"@# G", "  #"});
    // Here the pushed fence lands at (2, 0) beside the generator at (3, 0), with no live fence
    // near. It goes live alone, unlike a fence that joins a live network.
    ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_TRUE(live(2, 0));
    EXPECT_FALSE(live(2, 1)) << "no power is passed on";
}

TEST_F(FenceTest, PushedFenceNeverEndsDeadBesidePower)
{
    // Each board gives the landing cell (2, 0) two sources of power. If each source flipped the
    // fence, the second would turn it dead again, so landing must leave it live however many
    // sources it meets.
    const struct
    {
        const char* why;
        std::vector<std::string> rows;
    } cases[] = {
        // It joins the live fence below, then meets the powered generator.
        {"live fence and powered generator", {"@# G", "  #", "  G"}},
        // Both two-sided generators power the cell it lands on.
        {"two two-sided generators", {"@# 5", "  V"}},
    };
    for (const auto& c : cases)
    {
        build(c.rows);
        ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false)) << c.why;
        EXPECT_TRUE(live(2, 0)) << c.why;
    }
}

TEST_F(FenceTest, IdleGeneratorPushedAgainstAFenceSwitchesOn)
{
    build({"@6 #"});
    C_Generator* gen = upper<C_Generator>(1, 0);
    // Pushed from (1, 0) to (2, 0), the generator meets the dead fence at (3, 0). That contact
    // alone switches it on, to 2, and powers the fence; no live network is needed to wake it.
    ASSERT_TRUE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_EQ(upper<C_Generator>(2, 0), gen);
    EXPECT_EQ(heard("push.wav"), 1);
    EXPECT_EQ(heard("electricity.wav"), 1);
    EXPECT_EQ(gen->getSides(), 2);
    EXPECT_TRUE(live(3, 0));

    // Wired in now: it cannot be pushed away from its fence.
    board.getPlayerPtr()->endTurn();
    EXPECT_FALSE(gen->canMove(1, 0));
    EXPECT_FALSE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_EQ(upper<C_Generator>(2, 0), gen);
}

TEST_F(FenceTest, LiveFenceCannotBePushed)
{
    build({"@#G", "", " #"});
    EXPECT_FALSE(board.getPlayerPtr()->move(1, 0, 0, false));
    EXPECT_TRUE(live(1, 0));
    EXPECT_TRUE(upper<C_Fence>(1, 2)->canMove(1, 0)) << "a dead fence can";
}

TEST_F(FenceTest, PicturesShowPowerAndSides)
{
    build({"@", "#G  V", "", "6#  5#", "", "V#"});
    const C_Rect src(0, 0, 32, 32), dst(0, 0, 32, 32);

    C_DrawList liveFence = upper<C_Fence>(0, 1)->getDrawList(src, dst);
    ASSERT_EQ(liveFence.size(), 2);
    EXPECT_EQ(liveFence.getSrc(0), liveFence.getSrc(1));
    // Both layers of a live fence share one source rectangle in column 0 or 1. Column 2, at x 64,
    // is the dead fence's picture.
    EXPECT_LT(liveFence.getSrc(0).x, 64);
    const int frame = C_Fence::getAnimationS()->getSteps();
    C_DrawList deadFence = upper<C_Fence>(1, 3)->getDrawList(src, dst);
    ASSERT_EQ(deadFence.size(), 1);
    EXPECT_EQ(deadFence.getSrc(0).x, 64);
    EXPECT_EQ(C_Fence::getAnimationS()->getSteps(), frame) << "a dead fence does not advance the sparks";

    const struct
    {
        C_Coord cell;
        int column; // -1: the generator's own frame
        int row;
        const char* image;
    } cases[] = {
        {C_Coord(4, 1), 2, 0, "tiles/generator2.png"}, // two-sided, no fence
        {C_Coord(0, 3), 0, 1, "tiles/generator.png"},  // one-sided off, fenced
        {C_Coord(4, 3), -1, 1, "tiles/generator2.png"},// left and down, fenced
        {C_Coord(0, 5), -1, 0, "tiles/generator2.png"},// right and up, fenced
        {C_Coord(1, 1), -1, 0, "tiles/generator.png"}, // one-sided on, fenced
    };
    for (const auto& c : cases)
    {
        C_Generator* gen = upper<C_Generator>(c.cell.x, c.cell.y);
        ASSERT_NE(gen, nullptr);
        const int ownFrame = gen->getAnimation()->getSteps();
        C_DrawList list = gen->getDrawList(src, dst);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.getPath(0), c.image);
        // A column of -1 takes the frame read before drawing: frame 1 gives x 32, while a fixed
        // column 2 gives x 64.
        EXPECT_EQ(list.getSrc(0).x, (c.column < 0 ? ownFrame : c.column) * 32) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(list.getSrc(0).y, c.row * 32) << c.cell.x << "," << c.cell.y;
    }
    build({"@", " G"});
    // No fence touches this generator, so it shows the fixed picture in column 1 of row 1 although
    // it is switched on.
    C_DrawList lone = upper<C_Generator>(1, 1)->getDrawList(src, dst);
    EXPECT_EQ(lone.getSrc(0), C_Rect(32, 32, 32, 32)); // one-sided without fences
    EXPECT_EQ(upper<C_Generator>(1, 1)->getAnimation()->getNumSteps(), 4);
}

TEST_F(FenceTest, FencesAndGeneratorsKeepTheirPowerInASavedGame)
{
    build({"@", " 5#", "", " #"});
    C_Generator* gen = upper<C_Generator>(1, 1);
    // The toggle moves the generator from its starting position 1 to 0 before saving, so a load
    // that merely restored the starting position would fail the checks below.
    gen->toggle(nullptr); // right and up now: the fence right goes live
    ASSERT_TRUE(live(2, 1));
    const int frame = gen->getAnimation()->getSteps();

    C_Board scratch;
    roundTrip(board, scratch);
    C_Generator* gen2 = dynamic_cast<C_Generator*>(scratch.getEntityPtr(1, 1));
    ASSERT_NE(gen2, nullptr);
    EXPECT_TRUE(gen2->isTwoSided());
    EXPECT_EQ(gen2->getSides(), 0);
    EXPECT_EQ(gen2->getAnimation()->getNumSteps(), 2);
    EXPECT_EQ(gen2->getAnimation()->getSteps(), frame);
    C_Fence* on = dynamic_cast<C_Fence*>(scratch.getEntityPtr(2, 1));
    C_Fence* off = dynamic_cast<C_Fence*>(scratch.getEntityPtr(1, 3));
    ASSERT_TRUE(on != nullptr && off != nullptr);
    EXPECT_TRUE(on->isElectric());
    EXPECT_FALSE(off->isElectric());
}
