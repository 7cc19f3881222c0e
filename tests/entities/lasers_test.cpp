// Lasers and their beams: where a beam runs and what stops, turns, breaks or
// pulls it; how a beam gives way to whatever enters its cells; a laser turned,
// pushed or saved; and the pictures of lasers and beam cells.
#include "tests/entities/water_fixture.h"
#include "tests/game/listening_presenter.h"

#include <memory>

namespace
{
const C_Rect TILE(0, 0, 32, 32);

struct Sprite
{
    int x, y;
    std::string path;
};

std::vector<Sprite> sprites(const C_DrawList& list)
{
    std::vector<Sprite> s;
    for (int i = 0; i < list.size(); ++i)
        s.push_back({list.getSrc(i).x, list.getSrc(i).y, list.getPath(i)});
    return s;
}
}

class LaserTest : public WaterTest
{
protected:
    C_Laser* laser(int x, int y) { return upperAt<C_Laser>(x, y); }
    C_LaserBeam* beam(int x, int y)
    {
        return upper(x, y) == EID_LASERBEAM ? upperAt<C_LaserBeam>(x, y) : nullptr;
    }
    // The cells of row y (from x0 to x1) that hold a beam, as a string of '#'/'.'.
    std::string beamRow(int y, int x0, int x1)
    {
        std::string s;
        for (int x = x0; x <= x1; ++x)
            s += upper(x, y) == EID_LASERBEAM ? '#' : '.';
        return s;
    }
    std::string beamColumn(int x, int y0, int y1)
    {
        std::string s;
        for (int y = y0; y <= y1; ++y)
            s += upper(x, y) == EID_LASERBEAM ? '#' : '.';
        return s;
    }
    int beamCells() { return static_cast<int>(board().getEntities(EID_LASERBEAM).size()); }

    // The bookkeeping holds together: every cell on a laser's path stands on
    // the board and knows the laser; every listed beam cell stands in its cell
    // and is used by some laser that lists it.
    void expectConsistent()
    {
        for (C_Entity* e : board().getEntities(EID_LASER))
        {
            C_Laser* l = static_cast<C_Laser*>(e);
            for (C_LaserBeam* b : l->getBeams())
            {
                EXPECT_EQ(board().getEntityPtr(b->getPos()), b) << rows();
                EXPECT_TRUE(b->isLaserAssociated(l)) << rows();
            }
        }
        for (C_Entity* e : board().getEntities(EID_LASERBEAM))
        {
            C_LaserBeam* b = static_cast<C_LaserBeam*>(e);
            EXPECT_EQ(board().getEntityPtr(b->getPos()), b) << rows();
            EXPECT_TRUE(b->inUse()) << "unused cell at " << b->getPosX() << "," << b->getPosY() << "\n" << rows();
            for (C_Laser* l : b->getLasers())
            {
                const auto& path = l->getBeams();
                EXPECT_NE(std::find(path.begin(), path.end(), b), path.end()) << rows();
            }
        }
    }
};

// ---------------------------------------------------------------- beam cells

TEST_F(LaserTest, ABeamCellKeepsOnePassPerLaserAndLeavingDirection)
{
    ASSERT_TRUE(loadLevel({"@", "", "K   x", "", "k   x"}));
    C_Laser* a = laser(0, 2);
    C_Laser* b = laser(0, 4);
    C_LaserBeam cell(5, 5, ':', &board());
    C_LaserBeam from1(4, 5, ':', &board());
    C_LaserBeam from2(5, 4, ':', &board());

    EXPECT_FALSE(cell.inUse());
    EXPECT_EQ(cell.getDirection(a, &from1), C_Coord(0, 0)); // not recorded
    EXPECT_EQ(cell.getNextBeam(a, &from1), nullptr);

    cell.associateLaser(C_Coord(1, 0), a, &from1);
    cell.setNextBeam(&from2, a, &from1);
    EXPECT_EQ(cell.getNextBeam(a, &from1), &from2);
    // The same laser leaving the same way from another cell replaces that pass,
    // and a new pass starts with no following cell.
    cell.associateLaser(C_Coord(1, 0), a, &from2);
    EXPECT_EQ(cell.getPassCount(), 1u);
    EXPECT_EQ(cell.getDirection(a, &from1), C_Coord(0, 0));
    EXPECT_EQ(cell.getDirection(a, &from2), C_Coord(1, 0));
    EXPECT_EQ(cell.getNextBeam(a, &from2), nullptr);
    EXPECT_EQ(cell.getActiveDirs(), C_Coord(1, 0));

    // Another direction of the same laser is a second pass; another laser too.
    cell.associateLaser(C_Coord(0, 1), a, &from1);
    cell.associateLaser(C_Coord(0, -1), b, nullptr);
    EXPECT_EQ(cell.getPassCount(), 3u);
    EXPECT_EQ(cell.getActiveDirs(), C_Coord(1, 1));
    EXPECT_TRUE(cell.isLaserAssociated(a));
    EXPECT_TRUE(cell.isLaserAssociated(b));

    // One of two passes: the laser still passes.
    EXPECT_FALSE(cell.unassociateLaser(a, &from2));
    EXPECT_TRUE(cell.isLaserAssociated(a));
    // Its last pass: the laser is gone.
    EXPECT_TRUE(cell.unassociateLaser(a, &from1));
    EXPECT_FALSE(cell.isLaserAssociated(a));
    EXPECT_TRUE(cell.inUse());
    EXPECT_EQ(cell.getActiveDirs(), C_Coord(0, 1));

    // Without a previous cell every pass of the laser goes at once.
    cell.associateLaser(C_Coord(1, 0), b, &from1);
    EXPECT_TRUE(cell.unassociateLaser(b, nullptr));
    EXPECT_FALSE(cell.inUse());
    EXPECT_EQ(cell.getPassCount(), 0u);
    EXPECT_EQ(cell.getActiveDirs(), C_Coord(0, 0));
}

TEST_F(LaserTest, ABeamCellShowsItsSegmentsAndItsBendOnAMirror)
{
    ASSERT_TRUE(loadLevel({"@", "", "K   x", "   / \\"}));
    C_Laser* a = laser(0, 2);

    // A plain crossing: the vertical segment first, then the horizontal one,
    // both in the row of the current frame, which moves on with each picture.
    C_LaserBeam plain(6, 6, ':', &board());
    plain.associateLaser(C_Coord(1, 0), a, nullptr);
    plain.associateLaser(C_Coord(0, 1), a, &plain);
    const int frame = plain.getAnimation()->getSteps();
    std::vector<Sprite> s = sprites(plain.getDrawList(TILE, TILE));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].path, "tiles/beam.png");
    EXPECT_EQ(s[0].x, 0);
    EXPECT_EQ(s[0].y, frame * 32);
    EXPECT_EQ(s[1].x, 32);
    EXPECT_EQ(s[1].y, frame * 32);
    EXPECT_EQ(plain.getAnimation()->getSteps(), (frame + 1) % 2);
    s = sprites(plain.getDrawList(C_Rect(0, 0, 8, 8), C_Rect(0, 0, 8, 8)));
    EXPECT_EQ(s[0].y, ((frame + 1) % 2) * 8);
    C_LaserBeam empty(6, 7, ':', &board());
    EXPECT_TRUE(empty.getDrawList(TILE, TILE).size() == 0);

    // On a mirror: one half bend per pass, by the way it leaves; no flicker.
    struct Case
    {
        int wallX; // (3, 3) is "/" (xDir -1), (5, 3) is "\" (xDir 1)
        C_Coord leaving;
        int x, y;
    };
    const Case cases[] = {
        {3, C_Coord(0, -1), 32, 32}, {3, C_Coord(-1, 0), 32, 32}, {3, C_Coord(0, 1), 0, 0},
        {3, C_Coord(1, 0), 0, 0},    {5, C_Coord(0, -1), 0, 32},  {5, C_Coord(1, 0), 0, 32},
        {5, C_Coord(0, 1), 32, 0},   {5, C_Coord(-1, 0), 32, 0},
    };
    for (const Case& c : cases)
    {
        C_LaserBeam onWall(c.wallX, 3, ':', &board());
        onWall.associateLaser(c.leaving, a, nullptr);
        const int before = onWall.getAnimation()->getSteps();
        s = sprites(onWall.getDrawList(TILE, TILE));
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].path, "tiles/slantedlasers.png");
        EXPECT_EQ(s[0].x, c.x) << c.wallX << " " << c.leaving.x << "," << c.leaving.y;
        EXPECT_EQ(s[0].y, c.y) << c.wallX << " " << c.leaving.x << "," << c.leaving.y;
        EXPECT_EQ(onWall.getAnimation()->getSteps(), before);
    }
    C_LaserBeam twice(3, 3, ':', &board());
    twice.associateLaser(C_Coord(0, -1), a, nullptr);
    twice.associateLaser(C_Coord(1, 0), a, &twice);
    EXPECT_EQ(twice.getDrawList(TILE, TILE).size(), 2);
}

TEST_F(LaserTest, ALaserFacesItsCharacterAndIsDrawnByFacing)
{
    ASSERT_TRUE(loadLevel({"@", "", "K x", "k", "'", ","}));
    struct Case
    {
        int y;
        C_Coord dir;
        int x, row;
    };
    const Case cases[] = {{2, C_Coord(1, 0), 32, 0}, {3, C_Coord(-1, 0), 0, 0}, {4, C_Coord(0, -1), 0, 32},
                          {5, C_Coord(0, 1), 32, 32}};
    for (const Case& c : cases)
    {
        C_Laser* l = laser(0, c.y);
        ASSERT_NE(l, nullptr) << c.y;
        EXPECT_EQ(l->getDirection(), c.dir);
        std::vector<Sprite> s = sprites(l->getDrawList(TILE, TILE));
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].path, "tiles/laser.png");
        EXPECT_EQ(s[0].x, c.x) << c.y;
        EXPECT_EQ(s[0].y, c.row) << c.y;
    }
    EXPECT_TRUE(laser(0, 2)->canPass(EID_SEA));
    EXPECT_FALSE(laser(0, 2)->canPass(EID_ICE));
}

// ---------------------------------------------------------------- the trace

TEST_F(LaserTest, ABeamRunsUntilSomethingStopsIt)
{
    // Row 0: the player; the beam of each row runs right from the laser.
    ASSERT_TRUE(loadLevel({"   @", "K    x  ", "Kx", "", "      K"}));
    EXPECT_EQ(beamRow(1, 0, 7), ".####...");
    EXPECT_EQ(laser(0, 1)->getBeams().size(), 4u);
    // A block straight ahead: no beam at all.
    EXPECT_EQ(beamRow(2, 0, 3), "....");
    EXPECT_TRUE(laser(0, 2)->getBeams().empty());
    // The board's edge ends a beam.
    EXPECT_EQ(beamRow(4, 6, 31), "." + std::string(25, '#'));
    expectConsistent();

    // Every cell of the path leaves the way it runs and knows the cell after it.
    C_Laser* l = laser(0, 1);
    const auto& path = l->getBeams();
    for (size_t i = 0; i < path.size(); ++i)
    {
        C_LaserBeam* prev = i > 0 ? path[i - 1] : nullptr;
        EXPECT_EQ(path[i]->getDirection(l, prev), C_Coord(1, 0));
        if (i > 0)
        {
            EXPECT_EQ(prev->getNextBeam(l, i > 1 ? path[i - 2] : nullptr), path[i]);
        }
    }
    EXPECT_EQ(path.back()->getNextBeam(l, path[path.size() - 2]), nullptr);
}

TEST_F(LaserTest, MirrorsTurnTheBeam)
{
    ASSERT_TRUE(loadLevel({"@", "K  \\", "", "   /  x", "", "  x"}));
    // Right into "\" turns down; down into "/" turns left.
    EXPECT_EQ(beamRow(1, 0, 4), ".###.");
    EXPECT_EQ(beamColumn(3, 1, 3), "###");
    EXPECT_EQ(beamRow(3, 0, 3), "####");
    C_Laser* l = laser(0, 1);
    const auto& path = l->getBeams();
    ASSERT_EQ(path.size(), 8u);
    // The wall cells record the way the beam leaves them.
    EXPECT_EQ(path[2]->getPos(), C_Coord(3, 1));
    EXPECT_EQ(path[2]->getDirection(l, path[1]), C_Coord(0, 1));
    EXPECT_EQ(path[4]->getPos(), C_Coord(3, 3));
    EXPECT_EQ(path[4]->getDirection(l, path[3]), C_Coord(-1, 0));
    EXPECT_EQ(path[1]->getNextBeam(l, path[0]), path[2]);
    expectConsistent();
}

TEST_F(LaserTest, FloorsPassTheBeamByTheirKindAndAxis)
{
    // Each case: a laser at (0, 1) facing the way given, the floor at (2, 1)
    // (or (0, 3) for lasers shooting down), and whether the beam gets past it.
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        bool wide;
        int floorX, floorY, beyondX, beyondY;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"bare floor", {"@", "K    x"}, false, 2, 1, 3, 1, true},
        {"ice", {"@", "K i  x"}, false, 2, 1, 3, 1, true},
        {"goal", {"@", "K *  x"}, false, 2, 1, 3, 1, true},
        {"pressure plate", {"@", "K $  x"}, false, 2, 1, 3, 1, true},
        {"crumbling floor", {"@", "K f  x"}, false, 2, 1, 3, 1, true},
        {"sea", {"@", "K w  x"}, false, 2, 1, 3, 1, true},
        {"whirlpool", {"@", "K W  x"}, false, 2, 1, 3, 1, true},
        {"lowered block", {"@", "K 8  x"}, false, 2, 1, 3, 1, true},
        {"horizontal passage across", {"@", "K -  x"}, false, 2, 1, 3, 1, true},
        {"vertical passage across", {"@", "K |  x"}, false, 2, 1, 3, 1, false},
        {"crossed passage", {"@", "K +  x"}, false, 2, 1, 3, 1, false},
        {"vertical passage along", {"@", ",", "", "|", "", "x"}, false, 0, 3, 0, 4, true},
        {"horizontal belt along", {"@", "K ]  x"}, false, 2, 1, 3, 1, true},
        {"vertical belt across", {"@", "K A  x"}, false, 2, 1, 3, 1, false},
        {"vertical belt along", {"@", ",", "", "U", "", "x"}, false, 0, 3, 0, 4, true},
        {"one-way door with the beam", {"@", "K )  x"}, false, 2, 1, 3, 1, true},
        {"one-way door across", {"@", "K n  x"}, false, 2, 1, 3, 1, true},
        {"one-way door against", {"@", "K (  x"}, false, 2, 1, 3, 1, false},
        {"closed door", {"@", "K E  x"}, false, 2, 1, 3, 1, false},
        {"fire", {"@", "K F  x"}, false, 2, 1, 3, 1, false},
        {"chest", {"@", "K c  x"}, false, 2, 1, 3, 1, false},
        {"arrow", {"@", "K >  x"}, false, 2, 1, 3, 1, false},
        {"static block", {"@", "K x"}, false, 2, 1, 3, 1, false},
        {"hole", {"@", "K o  x"}, false, 2, 1, 3, 1, false},
        {"another laser", {"@", "K K   "}, false, 2, 1, 3, 1, true},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(loadLevel(c.rows, {}, c.wide)) << c.name;
        EXPECT_EQ(upper(c.beyondX, c.beyondY) == EID_LASERBEAM, c.passes) << c.name << "\n" << rows();
        expectConsistent();
    }
    // The second laser stops the first one's beam; its own beam runs on.
    EXPECT_EQ(beamRow(1, 0, 4), ".#.##");
}

TEST_F(LaserTest, OpenDoorsPassBeamsAcrossTheirDoorway)
{
    // A vertical door "E" at (2, 1) and a horizontal one "e" at (2, 3), both
    // worked by the lever at (5, 0); the lasers shoot right.
    ASSERT_TRUE(loadLevel({"@    l", "K E  x", "", "K e  x"}, {"{u(6,1), g(3,2), g(3,4)}"}));
    EXPECT_EQ(beamRow(1, 0, 3), ".#..");
    EXPECT_EQ(beamRow(3, 0, 3), ".#..");
    play("RRRRR");
    ASSERT_FALSE(groundAt<C_Door>(2, 1)->isLocked());
    // The lasers traced again in the same turn.
    EXPECT_EQ(beamRow(1, 0, 4), ".####");
    EXPECT_EQ(beamRow(3, 0, 3), ".#..");
    expectConsistent();
}

TEST_F(LaserTest, ABeamBreaksPushBlocksAndPopsBalloons)
{
    ASSERT_TRUE(loadLevel({"@", "K p  x", "", "K  b x"}));
    // Destroyed in the first trace: the beam goes on through the cell.
    EXPECT_EQ(beamRow(1, 0, 5), ".####.");
    EXPECT_EQ(beamRow(3, 0, 5), ".####.");
    EXPECT_TRUE(board().getEntities(EID_PUSHBLOCK).empty());
    EXPECT_TRUE(board().getEntities(EID_BALLOON).empty());
    expectConsistent();
}

TEST_F(LaserTest, ABalloonComingToRestInTheBeamPopsWithItsSound)
{
    // The balloon at (3, 3) rises once touched (the player steps away from it)
    // up to the block at (3, 0), into the beam, which is laid again at once.
    ASSERT_TRUE(loadLevel({"   x", "K    x", "", "  @b"}));
    play("L");
    EXPECT_TRUE(board().getEntities(EID_BALLOON).empty()) << rows();
    EXPECT_EQ(heard("balloonpop.wav"), 1);
    ASSERT_TRUE(animated("animations/balloonpop.png"));
    for (const auto& a : g_Game.recorder.animations)
        if (a.image == "animations/balloonpop.png")
        {
            EXPECT_EQ(a.steps, 3);
            EXPECT_EQ(a.ms, 50);
            EXPECT_FALSE(a.reverse);
        }
    EXPECT_EQ(beamRow(1, 0, 5), ".####.");
}

TEST_F(LaserTest, ThePlayerDiesInABeam)
{
    // Stepping into the beam: the cell is cut, the player steps in and dies.
    ASSERT_TRUE(loadLevel({"  @", "K    x"}));
    play("D");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "laserdeath.png");
    EXPECT_EQ(g_Game.recorder.deaths[0].steps, 4);
    EXPECT_EQ(g_Game.recorder.deaths[0].ms, 100);
    EXPECT_EQ(g_Game.getState(), STATE_GAME_OVER);

    // The death is shown in the beam's cell, where he stepped.
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(loadLevel({"  @", "K    x"}));
    std::vector<std::string> heard;
    auto listener = new ListeningPresenter(&heard);
    std::unique_ptr<C_Presenter> screens = g_Game.setPresenter(std::unique_ptr<C_Presenter>(listener));
    play("D");
    const std::vector<C_Coord> at = listener->animatedAt;
    g_Game.setPresenter(std::move(screens));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], C_Coord(2, 1));

    // A laser turned onto the player by his own pull: the new path reaches him.
    g_Game.setState(STATE_PLAYING);
    ASSERT_TRUE(loadLevel({"l@", "", " k"}, {"{u(1,1), u(2,3)}"}));
    EXPECT_EQ(beamRow(2, 0, 0), "#");
    play("L");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "laserdeath.png");
}

TEST_F(LaserTest, ASwitchTurnsTheLaserAndTracesItsNewPath)
{
    // The lever at (2, 0) turns the laser at (0, 2) a quarter clockwise: from
    // right to down, where a rock stops it after one cell.
    ASSERT_TRUE(loadLevel({"@ l", "", "K  x", "", "R"}, {"{u(3,1), u(1,3)}"}));
    EXPECT_EQ(beamRow(2, 0, 3), ".##.");
    play("R");
    g_Game.recorder.clear();
    play("R");
    ASSERT_NE(laser(0, 2), nullptr);
    EXPECT_EQ(laser(0, 2)->getDirection(), C_Coord(0, 1));
    EXPECT_EQ(beamRow(2, 0, 3), "....") << rows();
    EXPECT_EQ(beamColumn(0, 3, 4), "#.");
    EXPECT_EQ(beamCells(), 1);
    EXPECT_GE(g_Game.recorder.redraws, 1);
    expectConsistent();
}

TEST_F(LaserTest, ALeverInTheBeamIsPulledOncePerTurnWithTheBeamAsActivator)
{
    // Each lever works the drawbridge below it; a bridge swung for a beam or a
    // laser moves at 10 ms a frame (50 for anything else).
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        std::string beams;
    };
    const Case cases[] = {
        {"lever down the beam (a beam cell pulls it)", {"@", "K  l", "", "", "WwwDw"}, ".##."},
        {"lever in front of the laser (the laser pulls it)", {"@", "Kl", "", "", "WwwDw"}, ".."},
    };
    for (const Case& c : cases)
    {
        const int leverX = c.rows[1].find('l');
        ASSERT_TRUE(loadLevel(c.rows, {"{u(" + std::to_string(leverX + 1) + ",2), g(4,5)}"})) << c.name;
        EXPECT_EQ(beamRow(1, 0, leverX), c.beams) << c.name;
        EXPECT_EQ(upper(leverX, 1), EID_LEVER) << "no beam on the lever";
        C_Drawbridge* bridge = sea(3, 4)->getDrawbridge();
        ASSERT_NE(bridge, nullptr);
        // Pulled by the first trace when the level was set up.
        EXPECT_FALSE(bridge->isDown()) << c.name;
        // The lever has had its pull in this turn already.
        play(" ");
        EXPECT_FALSE(bridge->isDown()) << c.name;
        EXPECT_FALSE(animated("tiles/drawbridge.png")) << c.name;
        // Every later turn the beam that still reaches it pulls it once.
        play(" ");
        EXPECT_TRUE(bridge->isDown()) << c.name;
        int swings = 0;
        for (const auto& a : g_Game.recorder.animations)
            if (a.image == "tiles/drawbridge.png")
            {
                ++swings;
                EXPECT_EQ(a.ms, 10) << c.name;
            }
        EXPECT_EQ(swings, 1) << c.name;
        expectConsistent();
    }
}

// ---------------------------------------------------------------- clearing a cell

TEST_F(LaserTest, APieceEnteringABeamCutsItAndTheLaserLaysItAgain)
{
    struct Case
    {
        const char* name;
        char block;
        std::string beamsAfter;
        int blocks; // pieces of the block's kind left
    };
    // A block stops the beam where it came to rest; a push block is broken by
    // the beam laid again in the same turn.
    const Case cases[] = {{"pushable block", 'X', ".#....", 1}, {"push block", 'p', ".####.", 0}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(loadLevel({"", "K    x", std::string("  ") + c.block, "  @"})) << c.name;
        C_LaserBeam* first = beam(1, 1);
        ASSERT_NE(first, nullptr);
        play("U");
        EXPECT_EQ(playerPos(), C_Coord(2, 2)) << c.name;
        EXPECT_EQ(beamRow(1, 0, 5), c.beamsAfter) << c.name << "\n" << rows();
        // The stretch before the cut is the same cell as before.
        EXPECT_EQ(beam(1, 1), first) << c.name;
        EXPECT_EQ(upper(2, 1) == EID_STATICBLOCK ? 1 : 0, c.blocks) << c.name;
        if (c.block == 'p')
        {
            EXPECT_TRUE(board().getEntities(EID_PUSHBLOCK).empty());
        }
        expectConsistent();
    }
}

TEST_F(LaserTest, ACrossingGivesWayOneLaserAtATime)
{
    // The laser at (0, 1) shoots right, the one at (3, 0) down; they cross at
    // (3, 1) and share its cell.
    ASSERT_TRUE(loadLevel({"   ,", "K     x", "", "", "   x", "@"}));
    C_LaserBeam* crossing = beam(3, 1);
    ASSERT_NE(crossing, nullptr);
    C_Laser* across = laser(0, 1);
    C_Laser* down = laser(3, 0);
    EXPECT_EQ(crossing->getLasers().size(), 2u);
    EXPECT_EQ(crossing->getActiveDirs(), C_Coord(1, 1));
    EXPECT_EQ(beamCells(), 7);

    // Taking one path away leaves the cell to the other laser.
    across->removeBeams();
    EXPECT_EQ(beam(3, 1), crossing);
    EXPECT_EQ(crossing->getActiveDirs(), C_Coord(0, 1));
    EXPECT_EQ(beamRow(1, 0, 6), "...#...");
    across->update();
    EXPECT_EQ(beamRow(1, 0, 6), ".#####.");
    EXPECT_EQ(beam(3, 1), crossing);

    // Cleared for a piece: each laser is cut from the cell on, with a redraw
    // after each, and only the second cut frees the cell.
    g_Game.recorder.clear();
    EXPECT_TRUE(C_LaserBeam::tryToRemove(&board(), crossing, nullptr));
    EXPECT_EQ(g_Game.recorder.redraws, 2);
    EXPECT_EQ(upper(3, 1), EID_NONE);
    EXPECT_EQ(beamRow(1, 0, 6), ".##....");
    EXPECT_EQ(beamColumn(3, 1, 3), "...");
    EXPECT_EQ(across->getBeams().size(), 2u);
    EXPECT_TRUE(down->getBeams().empty());
    expectConsistent();

    // The next turn lays both again.
    play(" ");
    EXPECT_EQ(beamRow(1, 0, 6), ".#####.");
    EXPECT_EQ(beamColumn(3, 1, 3), "###");
    expectConsistent();
}

TEST_F(LaserTest, ACellThatCannotBeClearedStaysAndSaysSo)
{
    // A cell of a saved game before its laser traced again has no passes: it
    // cannot be cleared.
    ASSERT_TRUE(loadLevel({"@", "K  x"}));
    C_LaserBeam loose(5, 5, ':', &board());
    board().setEntityPtr(&loose, 5, 5);
    g_Game.recorder.clear();
    EXPECT_FALSE(C_LaserBeam::tryToRemove(&board(), &loose, nullptr));
    EXPECT_EQ(board().getEntityPtr(5, 5), &loose);
    EXPECT_EQ(g_Game.recorder.redraws, 0);
    board().setEntityPtr(nullptr, 5, 5);
}

// ---------------------------------------------------------------- moved lasers

TEST_F(LaserTest, ALaserPushedAlongItsAxisKeepsItsCells)
{
    // Pushed backwards (by hand: nothing can stand in front of it and live).
    ASSERT_TRUE(loadLevel({"@", "  K  x"}));
    C_Laser* l = laser(2, 1);
    const std::vector<C_LaserBeam*> before = l->getBeams();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(l->push(-1, 0, 0));
    EXPECT_EQ(heard("push.wav"), 1);
    EXPECT_EQ(laser(1, 1), l);
    EXPECT_EQ(beamRow(1, 0, 5), "..###.");
    const std::vector<C_LaserBeam*> after = l->getBeams();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    expectConsistent();
}

TEST_F(LaserTest, ALaserPushedIntoItsOwnBeamLosesOnlyThatCell)
{
    // The player pushes the laser forward into its first cell.
    ASSERT_TRUE(loadLevel({"", "@K    x"}));
    C_Laser* l = laser(1, 1);
    const std::vector<C_LaserBeam*> before = l->getBeams();
    ASSERT_EQ(before.size(), 4u);
    play("R");
    EXPECT_EQ(laser(2, 1), l);
    EXPECT_EQ(playerPos(), C_Coord(1, 1));
    const std::vector<C_LaserBeam*> after = l->getBeams();
    ASSERT_EQ(after.size(), 3u);
    // The cells beyond are the same ones, now starting the path.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[0]->getDirection(l, nullptr), C_Coord(1, 0));
    EXPECT_EQ(after[2], before[3]);
    expectConsistent();
}

TEST_F(LaserTest, ALaserPushedIntoACrossingCutsTheOtherBeamThere)
{
    // The beam of the laser at (2, 0) runs down across the first cell of the
    // laser at (1, 2).
    ASSERT_TRUE(loadLevel({"  ,", "", "@K   x", "", "  x"}));
    EXPECT_EQ(beamColumn(2, 1, 3), "###");
    play("R");
    EXPECT_EQ(upper(2, 2), EID_LASER);
    EXPECT_EQ(beamColumn(2, 1, 3), "#..") << rows();
    EXPECT_EQ(beamRow(2, 3, 5), "##.");
    expectConsistent();
}

TEST_F(LaserTest, ALaserPushedAcrossItsAxisDropsItsBeam)
{
    ASSERT_TRUE(loadLevel({" @", " K  x", "     x"}));
    EXPECT_EQ(beamRow(1, 0, 4), "..##.");
    play("D");
    EXPECT_EQ(upper(1, 2), EID_LASER);
    EXPECT_EQ(heard("push.wav"), 1);
    EXPECT_EQ(beamRow(1, 0, 4), ".....");
    EXPECT_EQ(beamRow(2, 0, 5), "..###.");
    expectConsistent();
}

// ---------------------------------------------------------------- switched pieces in a beam

TEST_F(LaserTest, AMirrorFlippedUnderABeamSendsItTheOtherWay)
{
    // The lever at (1, 0) flips the wall at (3, 2): the beam that turned down
    // there turns up at once.
    ASSERT_TRUE(loadLevel({"@l", "", "K  \\", "", "   x"}, {"{u(2,1), g(4,3)}"}));
    EXPECT_EQ(beamColumn(3, 0, 3), "..##");
    play("R");
    EXPECT_EQ(groundAt<C_SlantedWall>(3, 2)->getXDir(), -1);
    EXPECT_EQ(beamColumn(3, 0, 3), "###.") << rows();
    expectConsistent();
}

TEST_F(LaserTest, ALeverPulledByItsOwnLasersBeamTurnsItOnceTheTraceIsOver)
{
    // The lever at (3, 1) turns the laser whose beam pulls it: the laser ends
    // up facing down with one clean path.
    ASSERT_TRUE(loadLevel({"", "K  l", "", "x", "", "", "@"}, {"{u(4,2), u(1,2)}"}));
    ASSERT_NE(laser(0, 1), nullptr);
    EXPECT_EQ(laser(0, 1)->getDirection(), C_Coord(0, 1));
    EXPECT_EQ(beamRow(1, 0, 3), "....") << rows();
    EXPECT_EQ(beamColumn(0, 2, 3), "#.");
    EXPECT_EQ(beamCells(), 1);
    expectConsistent();

    // A mirror flipped by the lever that the beam reaches through it.
    ASSERT_TRUE(loadLevel({"", "K \\", "", "  l", "@"}, {"{u(3,4), g(3,2)}"}));
    EXPECT_EQ(groundAt<C_SlantedWall>(2, 1)->getXDir(), -1);
    EXPECT_EQ(beamColumn(2, 0, 2), "##.") << rows();
    expectConsistent();
    play(" ");
    expectConsistent();
}

TEST_F(LaserTest, AOneWayDoorTurnedUnderABeamIsTracedAgain)
{
    // The door at (2, 2) faces down and lets the beam across; turned to face
    // left it stands against it.
    ASSERT_TRUE(loadLevel({"@l", "", "K u  x"}, {"{u(2,1), g(3,3)}"}));
    EXPECT_EQ(beamRow(2, 0, 5), ".####.");
    play("R");
    EXPECT_EQ(groundAt<C_OneWayDoor>(2, 2)->getDirection(), C_Coord(-1, 0));
    EXPECT_EQ(beamRow(2, 0, 5), ".#....") << rows();
    expectConsistent();
}

TEST_F(LaserTest, ADoorShutsOnABeamAndShowsItsEnd)
{
    // The lever at (5, 0) works the vertical door at (2, 1).
    ASSERT_TRUE(loadLevel({"@    l", "K E  x"}, {"{u(6,1), g(3,2)}"}));
    play("RRRRR");
    ASSERT_FALSE(groundAt<C_Door>(2, 1)->isLocked());
    ASSERT_EQ(beamRow(1, 0, 4), ".####");
    g_Game.recorder.clear();
    play("LRR");
    C_Door* door = groundAt<C_Door>(2, 1);
    EXPECT_TRUE(door->isLocked());
    EXPECT_FALSE(door->hasPendingToggle());
    EXPECT_EQ(heard("door.wav"), 1);
    EXPECT_EQ(beamRow(1, 0, 4), ".#...") << rows();
    // The beam's end against the closed door, from its left.
    std::vector<Sprite> s = sprites(door->getDrawList(TILE, TILE));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].path, "tiles/beamdoor.png");
    EXPECT_EQ(s[0].x, 32);
    EXPECT_EQ(s[0].y, 32);
    expectConsistent();
}

TEST_F(LaserTest, ABlockRisesThroughABeam)
{
    // The lever at (1, 0) raises the lowered block at (2, 2), which the beam
    // crossed.
    ASSERT_TRUE(loadLevel({"@l", "", "K 8  x"}, {"{u(2,1), g(3,3)}"}));
    EXPECT_EQ(beamRow(2, 0, 5), ".####.");
    play("R");
    EXPECT_EQ(upper(2, 2), EID_STATICBLOCK) << rows();
    EXPECT_EQ(beamRow(2, 0, 5), ".#....");
    expectConsistent();
}

// ---------------------------------------------------------------- saved games

TEST_F(LaserTest, ASavedLaserKeepsItsFacingAndItsCellsAndLaysItsPassesAgain)
{
    ASSERT_TRUE(loadLevel({"@", "K  \\", "", "   /  x", "   ,", "", "   x"}));
    laser(3, 4)->toggle(nullptr); // now facing left
    const int cells = beamCells();
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));

    C_Laser* turned = static_cast<C_Laser*>(copy.getEntityPtr(3, 4));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getDirection(), C_Coord(-1, 0));
    C_Laser* l = static_cast<C_Laser*>(copy.getEntityPtr(0, 1));
    ASSERT_EQ(l->getBeams().size(), 8u);
    // The path's cells are the board's own cells, without passes yet.
    for (C_LaserBeam* b : l->getBeams())
    {
        EXPECT_EQ(copy.getEntityPtr(b->getPos()), b);
        EXPECT_FALSE(b->inUse());
    }
    EXPECT_EQ(static_cast<int>(copy.getEntities(EID_LASERBEAM).size()), cells);

    // As the loader of saved games does: every laser traces again.
    const std::vector<C_LaserBeam*> saved = l->getBeams();
    for (C_Entity* e : std::vector<C_Entity*>(copy.getEntities(EID_LASER)))
        e->update();
    EXPECT_EQ(l->getBeams(), saved);
    EXPECT_EQ(static_cast<int>(copy.getEntities(EID_LASERBEAM).size()), cells);
    EXPECT_EQ(saved[2]->getDirection(l, saved[1]), C_Coord(0, 1));
    for (C_Entity* e : copy.getEntities(EID_LASERBEAM))
        EXPECT_TRUE(static_cast<C_LaserBeam*>(e)->inUse());
    copy.clear();
}

TEST_F(LaserTest, ASavedCellThatNoLaserClaimsLeavesTheBoard)
{
    // A save whose beam no longer fits its board: the cell the laser does not
    // lay again would otherwise stand in the way for good.
    ASSERT_TRUE(loadLevel({"@", "K   x"}));
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    // The block moves in front of the last cell after saving.
    C_Entity* block = copy.getEntityPtr(4, 1);
    copy.setEntityPtr(nullptr, 4, 1);
    C_Entity* last = copy.getEntityPtr(3, 1);
    copy.setEntityPtr(nullptr, 3, 1);
    block->setPos(C_Coord(3, 1));
    copy.setEntityPtr(block, 3, 1);
    last->setPos(C_Coord(5, 1));
    copy.setEntityPtr(last, 5, 1);
    static_cast<C_Laser*>(copy.getEntityPtr(0, 1))->update();
    EXPECT_EQ(copy.getEntityType(5, 1), EID_NONE);
    EXPECT_EQ(copy.getEntities(EID_LASERBEAM).size(), 2u);
    copy.clear();
}

// ---------------------------------------------------------------- carried lasers

TEST_F(LaserTest, ACartCarryingALaserDrivesIntoItsBeamAsTheLaser)
{
    // Two characters a cell: the cart at (0, 1) carries the laser; a block at
    // (5, 1) ends the beam.
    ASSERT_TRUE(loadLevel({"", "_K        x ", "", "@ "}, {}, true));
    C_Laser* l = static_cast<C_Laser*>(board().getEntities(EID_LASER).front());
    ASSERT_EQ(l->getPos(), C_Coord(0, 1));
    EXPECT_EQ(beamRow(1, 0, 5), ".####.") << rows();
    const std::vector<C_LaserBeam*> before = l->getBeams();
    play(" ");
    EXPECT_EQ(upper(1, 1), EID_CART) << rows();
    EXPECT_EQ(l->getPos(), C_Coord(1, 1));
    // Only the cell the cart took left the path; the rest are the same cells.
    EXPECT_EQ(beamRow(1, 0, 5), "..###.");
    ASSERT_EQ(l->getBeams().size(), 3u);
    EXPECT_EQ(l->getBeams()[0], before[1]);
    EXPECT_EQ(l->getBeams()[2], before[3]);
    expectConsistent();
}

TEST_F(LaserTest, ALaserCarriedAcrossItsAxisByABeltLaysItsBeamAnew)
{
    // The belt at (0, 1) runs down and carries the laser standing on it.
    ASSERT_TRUE(loadLevel({"", "UK      x ", "        x ", "", "@ "}, {}, true));
    EXPECT_EQ(beamRow(1, 0, 4), ".###.");
    play(" ");
    EXPECT_EQ(upper(0, 2), EID_LASER) << rows();
    EXPECT_EQ(beamRow(1, 0, 4), ".....");
    EXPECT_EQ(beamRow(2, 0, 4), ".###.");
    expectConsistent();
}

TEST_F(LaserTest, ABeamThatCrossesItselfSharesTheCellWithItself)
{
    // Right, down at (4, 2), left at (4, 4), up at (2, 4), across its own
    // start at (2, 2) and off the top of the board.
    ASSERT_TRUE(loadLevel({"@", "", "K   \\", "", "  \\ /"}));
    C_Laser* l = laser(0, 2);
    ASSERT_EQ(l->getBeams().size(), 12u) << rows();
    C_LaserBeam* crossing = beam(2, 2);
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(std::count(l->getBeams().begin(), l->getBeams().end(), crossing), 2);
    EXPECT_EQ(crossing->getActiveDirs(), C_Coord(1, 1));
    EXPECT_EQ(beamCells(), 11);
    EXPECT_EQ(beamColumn(2, 0, 4), "#####");
    expectConsistent();

    play(" ");
    EXPECT_EQ(beamCells(), 11);
    expectConsistent();

    // Cut at its first pass through the crossing: everything beyond goes.
    EXPECT_TRUE(C_LaserBeam::tryToRemove(&board(), crossing, nullptr));
    EXPECT_EQ(l->getBeams().size(), 1u);
    EXPECT_EQ(beamCells(), 1);
    expectConsistent();
    play(" ");
    EXPECT_EQ(beamCells(), 11);
    expectConsistent();

    // Lasers at the board's edge facing out, and two facing each other.
    ASSERT_TRUE(loadLevel({"k  K k", "", "@"}));
    EXPECT_TRUE(laser(0, 0)->getBeams().empty());
    EXPECT_EQ(beamRow(0, 0, 5), "....#.");
    EXPECT_EQ(beam(4, 0)->getLasers().size(), 2u);
    expectConsistent();
}

TEST_F(LaserTest, ANewlyLitCellWakesWhatLiesBesideIt)
{
    // The arrow below the beam and the ball above it are set off; a balloon
    // straight above a lit cell, one off the beam's side and the arrow beyond
    // the block are not.
    ASSERT_TRUE(loadLevel({"   0 b  b", "K       xv", "  ^", "", "@"}));
    EXPECT_TRUE(upperAt<C_Entity>(2, 2)->touched());
    EXPECT_TRUE(upperAt<C_Entity>(3, 0)->touched());
    EXPECT_FALSE(upperAt<C_Entity>(5, 0)->touched());
    EXPECT_FALSE(upperAt<C_Entity>(8, 0)->touched());
    EXPECT_FALSE(upperAt<C_Entity>(9, 1)->touched());
}
