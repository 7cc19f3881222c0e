/*
 * Checks when a turret shoots, what burns, stops or turns its fireball, and how both pieces are
 * drawn and saved. The tests of whole turns load a small level, play a space as the turn, then
 * read the board together with the sounds, animations and events kept in g_Game.recorder. Tests of
 * the flight alone skip the turret: fly() sends a single fireball over a local board. In level
 * rows, column and row count from 0, and wide levels use two characters per cell.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
class Turrets : public PieceTest
{
protected:
    int animationsOf(const std::string& image, int steps) const
    {
        // The step count is part of the match because one picture serves two animations: a shot's
        // flash has 1 step, the recharge after a miss has 4.
        int n = 0;
        for (const auto& a : g_Game.recorder.animations)
            n += a.image == image && a.steps == steps;
        return n;
    }
    // Whatever the turn asked for after the level was reloaded by a death.
    std::vector<std::string> eventsAfterReload() const
    {
        // Without a "reload" event the result is empty and a loop over it checks nothing, so the
        // caller asserts the death first.
        const std::vector<std::string>& ev = g_Game.recorder.events;
        auto it = std::find(ev.begin(), ev.end(), "reload");
        return it == ev.end() ? std::vector<std::string>() : std::vector<std::string>(it + 1, ev.end());
    }
};

// Flies a fireball on a board of its own from `from` in direction d.
void fly(C_Board& b, C_Coord from, C_Coord d)
{
    // The fireball is put straight into its cell, with no addEntity call. One update() carries out
    // the whole flight, so callers can check the burnt block right after this returns.
    C_Fireball* f = new C_Fireball(from.x, from.y, &b, d);
    b.setEntityPtr(f, from);
    f->update();
    b.retire(f);
}
}

TEST_F(Turrets, ATurretFiresAlongThePlayersRowAndTheShotBurnsThePlayer)
{
    ASSERT_TRUE(load({"",
                      " @    T"}));
    play(" ");
    ASSERT_EQ(deaths(), std::vector<std::string>{"firedeath.png"});
    EXPECT_EQ(heard("turret.wav"), 1);
    EXPECT_EQ(firstHeard("turret.wav"), 0);
    EXPECT_EQ(animationsOf("animations/turretrecharging.png", 1), 1) << "the flash of the shot";
    EXPECT_EQ(animationsOf("animations/turretrecharging.png", 4), 0) << "no recharge after a kill";
    for (const std::string& e : eventsAfterReload())
        EXPECT_EQ(e.find("turret"), std::string::npos) << "the dead level's turret went on: " << e;
}

TEST_F(Turrets, ATurretOnlyFiresWhenTheCellTowardThePlayerIsFree)
{
    // In the second row the ball at (3, 1) lies directly before the turret at (4, 1), with a block
    // beneath it. In the last, player (1, 0) and turret (3, 2) share neither row nor column.
    const char* levels[][3] = {{"", " @T", ""},       // the player itself is next to it
                               {"", " @ 0T", "   x"}, // a ball
                               {"", " @ pT", ""},     // a block
                               {" @", "", "   T"}};   // not in line
    for (const auto& rows : levels)
    {
        ASSERT_TRUE(load({rows[0], rows[1], rows[2]}));
        play(" ");
        EXPECT_EQ(heard("turret.wav"), 0) << rows[1];
        EXPECT_TRUE(deaths().empty()) << rows[1];
    }
}

TEST_F(Turrets, AWallInTheLineShieldsThePlayer)
{
    // Obsidian anywhere, and a plain block on the board's outer ring, only burst the shot.
    const char* levels[][5] = {{"", " @ O  T", "", "", ""}, {"@", "x", "", "", "T"}};
    // The second level is a shot up column 0: from the turret at (0, 4) to the block at (0, 1),
    // which shields the player at (0, 0).
    for (const auto& rows : levels)
    {
        ASSERT_TRUE(load({rows[0], rows[1], rows[2], rows[3], rows[4]}));
        play(" ");
        EXPECT_TRUE(deaths().empty());
        EXPECT_EQ(heard("fireballwall.wav"), 1);
        EXPECT_TRUE(animated("animations/fireballwall.png"));
        EXPECT_EQ(animationsOf("animations/turretrecharging.png", 4), 1) << "recharges after a miss";
        // Obsidian and the plain block share this id, so one check serves both levels.
        EXPECT_EQ(board().getEntities(EID_STATICBLOCK).size(), 1u) << "the wall stands";
        C_Turret* turret = static_cast<C_Turret*>(board().getEntities(EID_TURRET).front());
        // The recharge begins and ends within the same turn; only its animation shows that it
        // happened.
        EXPECT_FALSE(turret->isRecharging());
    }
}

TEST_F(Turrets, AnInnerPlainBlockBurnsWithTheFireballSilently)
{
    // The shot flies left along row 2 from (6, 2) and burns the block at (3, 2). The ball starts
    // at (4, 1), above its path, and comes to rest at (4, 3) on the lower block, leaving row 2
    // open for the second shot.
    ASSERT_TRUE(load({"",
                      "    0",
                      " @ x  T",
                      "",
                      "    x"}));
    play(" ");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(upper(3, 2), EID_NONE);
    EXPECT_EQ(board().getEntities(EID_STATICBLOCK).size(), 1u);
    EXPECT_EQ(heard("fireballwall.wav"), 0);
    EXPECT_EQ(upper(4, 3), EID_BLACKBALL) << "the ball beside the fire was set off\n" << rows();
    play(" ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"firedeath.png"}) << "now the way is open";
}

TEST_F(Turrets, SlantedWallsTurnTheFireball)
{
    // The fireball enters the wall cell (4, 2) and flies on; the block it burns
    // tells which way.
    const struct
    {
        char wall;
        C_Coord from, dir, burnt;
    } cases[] = {{'\\', C_Coord(2, 2), C_Coord(1, 0), C_Coord(4, 4)},
                 {'/', C_Coord(2, 2), C_Coord(1, 0), C_Coord(4, 1)},
                 {'\\', C_Coord(6, 2), C_Coord(-1, 0), C_Coord(4, 1)},
                 {'/', C_Coord(6, 2), C_Coord(-1, 0), C_Coord(4, 4)},
                 {'\\', C_Coord(4, 5), C_Coord(0, -1), C_Coord(2, 2)},
                 {'/', C_Coord(4, 5), C_Coord(0, -1), C_Coord(7, 2)}};
    for (const auto& c : cases)
    {
        const bool across = c.dir.y == 0;
        // A block waits on both sides the fireball could turn to, so a wrong turn burns the wrong
        // one. The W only holds the place of the wall character, which is written over it before
        // the board is filled.
        std::vector<std::string> rows = across ? std::vector<std::string>{"", "    x", "    W", "", "    x"}
                                               : std::vector<std::string>{"", "", "  x W  x", "", "", ""};
        rows[2][4] = c.wall;
        C_Board b;
        fillBoard(b, rows);
        fly(b, c.from, c.dir);
        EXPECT_EQ(b.getEntityType(c.burnt), EID_NONE) << c.wall << " " << c.dir.x << "," << c.dir.y;
        // One of the two blocks must survive: the fireball ends with the first it burns.
        EXPECT_EQ(b.getEntities(EID_STATICBLOCK).size(), 1u) << c.wall;
        for (int x = 0; x < 9; x++)
            for (int y = 0; y < 6; y++)
                EXPECT_NE(b.getEntityType(x, y), EID_FIREBALL) << "no fireball is left in a cell";
    }
}

TEST_F(Turrets, AWallCellWithSomethingOnItStopsTheFireballSilently)
{
    C_Board b;
    // The escaped backslash is one character, so wall and block are characters 6 and 7 and share
    // cell (3, 2). The block survives here, though an inner plain block without a wall under it
    // burns.
    fillBoard(b, {"", "", "      \\x      "}, true);
    fly(b, C_Coord(1, 2), C_Coord(1, 0));
    EXPECT_EQ(b.getEntityType(3, 2), EID_STATICBLOCK);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(b.getEntityType(2, 2), EID_NONE);
}

TEST_F(Turrets, AFireballMeltsIceAndWhatStandsOnItStays)
{
    // Ice and push block share cell (4, 1), between the turret at (7, 1) and the player at (1, 1).
    // Melting the ice uses up the shot, so the player lives.
    ASSERT_TRUE(load({"",
                      "  @     ip    T "}, true));
    play(" ");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(ground(4, 1), EID_NONE) << "the ice melted";
    EXPECT_EQ(upper(4, 1), EID_PUSHBLOCK) << "the block on it stays";
    EXPECT_TRUE(board().getEntities(EID_ICE).empty());
    EXPECT_TRUE(animated("animations/meltingice.png"));
    EXPECT_EQ(heard("fireballwall.wav"), 0);
}

TEST_F(Turrets, AFireballFliesOverWaterAndFloorsAndEndsInAWhirlpool)
{
    // The water lies in cells 2 and 3 and the floors in 5 and 6, all between the player in cell 0
    // and the turret in cell 10.
    ASSERT_TRUE(load({"",
                      " @  w  w  f  f      T "}, true));
    play(" ");
    EXPECT_EQ(deaths(), std::vector<std::string>{"firedeath.png"});
    EXPECT_EQ(heard("floorweight.wav"), 0) << "it weighs nothing";

    // Nothing leaves a whirlpool on its own: the shot sinks there without a sound.
    ASSERT_TRUE(load({"",
                      " @  W     T "}, true));
    play(" ");
    EXPECT_TRUE(deaths().empty());
    EXPECT_EQ(heard("fireballwall.wav"), 0);
    EXPECT_EQ(upper(2, 1), EID_NONE);
    EXPECT_EQ(animationsOf("animations/turretrecharging.png", 4), 1);
}

TEST_F(Turrets, DrawingShowsTheRechargeAndTheFireballsFlight)
{
    ASSERT_TRUE(load({"@", " T"}));
    C_Turret* turret = upperAt<C_Turret>(1, 1);
    C_DrawList a = turret->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
    C_DrawList b = turret->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
    EXPECT_EQ(a.getPath(0), "tiles/turret.png");
    // Drawing is not a pure read: each of these calls moves the animation on, so two in a row pick
    // different source columns.
    EXPECT_NE(a.getSrc(0).x, b.getSrc(0).x);

    const struct
    {
        C_Coord dir;
        int row;
    } cases[] = {{C_Coord(-1, 0), 0}, {C_Coord(1, 0), 1}, {C_Coord(0, 1), 2}, {C_Coord(0, -1), 3}};
    for (const auto& c : cases)
    {
        // This fireball is never placed on the board; its picture depends on the direction alone.
        // Each direction has a row 32 pixels high, so down, row 2, starts at y = 64.
        C_Fireball f(3, 3, &board(), c.dir);
        C_DrawList d = f.getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        EXPECT_EQ(d.getSrc(0).y, 32 * c.row);
        EXPECT_EQ(d.getPath(0), "tiles/fireball.png");
    }
}

namespace
{
// No object of this type is made. C++ lets a derived class take a pointer to a protected member
// only when it is named through the derived class, and that pointer then works on a plain
// C_Turret.
struct TurretAccess : C_Turret
{
    static void setRecharging(C_Turret* t, bool b) { t->*(&TurretAccess::recharging) = b; }
};
}

TEST_F(Turrets, ARechargingTurretIsSavedAndDrawnRecharging)
{
    ASSERT_TRUE(load({"@", " T"}));
    // The flag is set by hand because a played turn ends with it already cleared.
    TurretAccess::setRecharging(upperAt<C_Turret>(1, 1), true);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    C_Entity* e = copy.getEntityPtr(1, 1);
    ASSERT_NE(e, nullptr);
    // The id must be checked before the static_cast below, which does no check of its own.
    ASSERT_EQ(e->getId(), EID_TURRET);
    EXPECT_TRUE(static_cast<C_Turret*>(e)->isRecharging());
    C_DrawList d = e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
    EXPECT_EQ(d.getPath(0), "animations/turretrecharging.png");
}
