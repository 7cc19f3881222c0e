// Carts and cranes: how a cart drives and turns, what it scoops up and what it
// leaves, one-way doors, holes, the rider getting in and out, switches, the
// picture of a loaded cart, saved carts, and cranes that never act.
#include "tests/entities/piece_fixture.h"

namespace
{
const C_Coord LEFT(-1, 0), RIGHT(1, 0), UP(0, -1), DOWN(0, 1);
const C_Rect TILE(0, 0, 32, 32);
} // namespace

class CartTest : public PieceTest
{
protected:
    // Gets the cart in a cell and prints the board if something else is there. The check is an
    // EXPECT because googletest's fatal checks cannot be used in a function that returns a value,
    // so the test runs on after a mismatch.
    C_Cart* cartAt(int x, int y)
    {
        EXPECT_EQ(upper(x, y), EID_CART) << "no cart at " << x << "," << y << "\n" << rows();
        return upperAt<C_Cart>(x, y);
    }
};

TEST_F(CartTest, AnEmptyCartScoopsUpWhatItRunsInto)
{
    ASSERT_TRUE(load({"_0", "xx", "", "@"}));
    C_Entity* ball = upperAt<C_Entity>(1, 0);
    play(" ");
    C_Cart* cart = cartAt(1, 0);
    EXPECT_EQ(cart->getPackage(), ball);
    EXPECT_EQ(ball->getPos(), C_Coord(1, 0)) << "the load goes where the cart goes";
    EXPECT_EQ(ball->getPrevPos(), cart->getPrevPos()) << "and comes from where the cart came from";
    EXPECT_EQ(ball->getPrevPos(), C_Coord(0, 0));
    EXPECT_EQ(upper(0, 0), EID_NONE);
    // The cart now holds the upper layer of the cell, so the ball can no longer be found by
    // position. It must stay listed on the board all the same.
    EXPECT_TRUE(board().isListed(ball));

    // The ball is drawn inside the cart, smaller than on a belt.
    const C_Rect cell(32, 0, 32, 32);
    // The cell starts at x 32, so the expected target (38, 5, 20, 21) leaves 6 pixels free left,
    // right and below and 5 above. The list may hold a third item, because the arrow shows on
    // every other drawing.
    C_DrawList list = cart->getDrawList(TILE, cell);
    ASSERT_GE(list.size(), 2);
    EXPECT_EQ(list.getPath(0), "tiles/cart.png");
    EXPECT_EQ(list.getSrc(0), TILE);
    EXPECT_EQ(list.getPath(1), ball->getImage());
    EXPECT_EQ(list.getDst(1), C_Rect(32 + 6, 5, 20, 21));
}

TEST_F(CartTest, TheDirectionArrowShowsOnEveryOtherDrawing)
{
    ASSERT_TRUE(load({"@", "", "_"}));
    C_Cart* cart = cartAt(0, 2);
    // Counts arrows over four drawings instead of fixing which one starts, since that depends on
    // the cart's state when the test begins. An empty cart's list has one item without the arrow
    // and two with it.
    int arrows = 0;
    for (int i = 0; i < 4; ++i)
    {
        C_DrawList list = cart->getDrawList(TILE, TILE);
        if (list.size() == 2)
        {
            ++arrows;
            EXPECT_EQ(list.getSrc(1), C_Rect(32, 32, 32, 32)) << "row 1, column 1 for a cart facing right";
        }
    }
    EXPECT_EQ(arrows, 2);
    const C_Rect small(0, 0, 8, 8);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(cart->getDrawList(small, small).size(), 1) << "no arrow in the previews";
}

// The way ahead is blocked in all the cases. The first two leave the way back free as well, so
// they show that a side is taken before turning round; the third closes both sides and only (0, 1)
// remains.
TEST_F(CartTest, ABlockedLoadedCartTriesTheSidesThenTheWayBack)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        C_Coord end;
        C_Coord facing;
    } cases[] = {
        {"the cell above is free", {"      ", "  _px ", "  x   "}, C_Coord(1, 0), UP},
        {"only the cell below is free", {"  x   ", "  _px ", "      "}, C_Coord(1, 2), DOWN},
        {"only the way back is free", {"  x   ", "  _px ", "  x   "}, C_Coord(0, 1), LEFT},
        {"a ball ahead is not pushed", {"      ", "  _p0 ", "  x x "}, C_Coord(1, 0), UP},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> level = c.rows;
        // Puts the player in row 5, two empty rows below the cart's surroundings, so that it
        // cannot be scooped up or stand in the way.
        level.insert(level.end(), {"", "", "@ "});
        ASSERT_TRUE(load(level, true)) << c.name;
        C_Entity* block = cartAt(1, 1)->getPackage();
        ASSERT_NE(block, nullptr) << c.name;
        play(" ");
        C_Cart* cart = cartAt(c.end.x, c.end.y);
        EXPECT_EQ(cart->getPackage(), block) << c.name;
        EXPECT_EQ(cart->getDirection(), c.facing) << c.name;
        EXPECT_EQ(cart->getLastMove(), c.facing) << c.name;
    }
}

// The first door lets the cart in at (1, 0) and turns it down; two more turns bring it to (1, 2),
// above the block at (1, 3). In the second level obsidian above and below and the board's edge
// leave the door as the only way, so a cart that stays put was refused by it.
TEST_F(CartTest, CartsFollowOneWayDoorsAndStopAtOpposedOnes)
{
    ASSERT_TRUE(load({"_u  ", "    ", "    ", "x   ", "", "@"}));
    play(" ");
    C_Cart* cart = cartAt(1, 0);
    EXPECT_EQ(cart->getDirection(), DOWN) << "the cart turns to the door's arrow";
    play("  ");
    EXPECT_EQ(cart->getPos(), C_Coord(1, 2)) << "and keeps driving down\n" << rows();

    ASSERT_TRUE(load({"O   ", "_(  ", "O   ", "", "@"}));
    play(" ");
    EXPECT_EQ(upper(0, 1), EID_CART) << "a door against the cart keeps it out\n" << rows();
}

TEST_F(CartTest, ThingsACartNeverPicksUp)
{
    const struct
    {
        const char* name;
        std::string ahead;
    } cases[] = {
        // Obsidian walls around: a plain block would be scooped up.
        {"an obsidian block", "O"},
        {"a laser beam", ":"},
        {"another cart", "_"},
    };
    for (const auto& c : cases)
    {
        // Obsidian above and the board's edge behind leave only the cell below free. A cart that
        // refuses the piece ahead must therefore end at (0, 2), while one that scooped it up would
        // stand at (1, 1).
        ASSERT_TRUE(load({"O", "_" + c.ahead + "O", "", "", "@"})) << c.name;
        C_Cart* cart = cartAt(0, 1);
        play(" ");
        EXPECT_FALSE(cart->hasPackage()) << c.name;
        EXPECT_EQ(cart->getPos(), C_Coord(0, 2)) << c.name << ": it turned away\n" << rows();
    }
}

// The hole at x 1 swallows cart and load together and is not filled by them, so two further turns
// must still find it there.
TEST_F(CartTest, ACartFallsIntoAHoleWithItsLoad)
{
    ASSERT_TRUE(load({"_po ", "", "", "@ "}, true));
    C_Cart* cart = cartAt(0, 0);
    C_Entity* block = cart->getPackage();
    ASSERT_NE(block, nullptr);
    play(" ");
    EXPECT_EQ(heard("hole.wav"), 1);
    EXPECT_TRUE(animated("animations/carthole.png"));
    EXPECT_EQ(upper(1, 0), EID_HOLE) << "the hole remains";
    EXPECT_EQ(upper(0, 0), EID_NONE);
    EXPECT_FALSE(board().isListed(cart));
    EXPECT_FALSE(board().isListed(block));
    // The cart is read after it has left the board's list, so the object has to outlive its
    // removal at least until here. The same holds for comparing the load's pointer above.
    EXPECT_TRUE(cart->hasFallen());
    play("  ");
    EXPECT_EQ(upper(1, 0), EID_HOLE);
}

// Same start as for a cart with a push block, but the load is a chest: the cart treats the hole as
// blocked and, with a block below, turns into the free cell above at (0, 0).
TEST_F(CartTest, AChestStopsTheCartInFrontOfAHole)
{
    ASSERT_TRUE(load({"    ", "_co ", "x   ", "", "@ "}, true));
    play(" ");
    C_Cart* cart = cartAt(0, 0);
    EXPECT_EQ(cart->getPackage()->getId(), EID_CHEST);
    EXPECT_EQ(heard("hole.wav"), 0);
    EXPECT_EQ(upper(1, 1), EID_HOLE);
}

// With the player as load, driving into the hole at x 1 is a death like any other fall: one death
// picture and one hole sound.
TEST_F(CartTest, ARiderIsThrownIntoAHole)
{
    ASSERT_TRUE(load({"_@o "}, true));
    play(" ");
    ASSERT_EQ(deaths().size(), 1u);
    EXPECT_EQ(deaths()[0], "holedeath.png");
    EXPECT_EQ(heard("hole.wav"), 1);
}

TEST_F(CartTest, ThePlayerBoardsRidesAndLeavesACart)
{
    ASSERT_TRUE(load({"@_      x"}));
    // Boarding and the cart's own drive fall into the same turn: the player enters at x 1 and both
    // are at x 2 when it ends. The step itself counts as failed, hence the bump.
    play("R");
    EXPECT_EQ(heard("bump.wav"), 1) << "boarding reports a failed step";
    // Calling back() needs at least one message, so an empty list has to end the test here.
    ASSERT_FALSE(g_Game.recorder.messages.empty());
    EXPECT_EQ(g_Game.recorder.messages.back().key, "pressspace");
    EXPECT_EQ(g_Game.recorder.messages.back().frames, 16);
    EXPECT_EQ(playerPos(), C_Coord(2, 0)) << "the rider goes with the cart";
    EXPECT_EQ(upper(0, 0), EID_NONE);

    play("  ");
    C_Cart* cart = cartAt(4, 0);
    EXPECT_EQ(cart->getPackage(), player());
    EXPECT_EQ(playerPos(), C_Coord(4, 0));

    // Out into a free cell; the cart drives on empty.
    play("D");
    EXPECT_EQ(playerPos(), C_Coord(4, 1));
    EXPECT_EQ(upper(4, 1), EID_PLAYER);
    EXPECT_FALSE(cart->hasPackage());
    EXPECT_EQ(cart->getPos(), C_Coord(5, 0));
}

TEST_F(CartTest, TheRiderStaysInsideWhenTheWayOutIsBlocked)
{
    // A full row of blocks lies below the cart. The refused step out costs the turn but does not
    // hold the cart, which drives from x 0 to x 1 with its rider.
    ASSERT_TRUE(load({"_@    ", "x x x x x "}, true));
    C_Cart* cart = cartAt(0, 0);
    play("D");
    EXPECT_EQ(cart->getPackage(), player());
    EXPECT_EQ(playerPos(), cart->getPos());
    EXPECT_EQ(cart->getPos(), C_Coord(1, 0));
    EXPECT_GE(heard("bump.wav"), 1);
}

TEST_F(CartTest, SwitchesReachTheLoadNeverTheCart)
{
    ASSERT_TRUE(load({"_'  ", "    ", "_   ", "", "@ "}, true));
    C_Cart* loaded = cartAt(0, 0);
    C_Cart* empty = cartAt(0, 2);
    // The cast checks nothing at run time, so pointer and id are asserted before the direction is
    // read.
    C_DirectionalEntity* laser = static_cast<C_DirectionalEntity*>(loaded->getPackage());
    ASSERT_NE(laser, nullptr);
    ASSERT_EQ(laser->getId(), EID_LASER);
    loaded->toggle(nullptr);
    empty->toggle(nullptr);
    EXPECT_EQ(laser->getDirection(), RIGHT) << "the laser inside turned a quarter";
    EXPECT_EQ(loaded->getDirection(), RIGHT);
    EXPECT_EQ(empty->getDirection(), RIGHT);
    EXPECT_FALSE(empty->hasPackage());
}

// One turn is played first, with the way ahead and below blocked, so the cart has turned from
// right to up. Facing and last step then differ from those at the start, and a load that lost them
// would show.
TEST_F(CartTest, ASavedCartKeepsItsLoadAndItsLastStep)
{
    ASSERT_TRUE(load({"      ", "  _px ", "  x   ", "", "@ "}, true));
    play(" ");
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    ASSERT_EQ(copy.getEntityType(1, 0), EID_CART);
    C_Cart* cart = static_cast<C_Cart*>(copy.getEntityPtr(1, 0));
    ASSERT_TRUE(cart->hasPackage());
    EXPECT_EQ(cart->getPackage()->getId(), EID_PUSHBLOCK);
    EXPECT_EQ(cart->getPackage()->getPos(), C_Coord(1, 0));
    EXPECT_TRUE(copy.isListed(cart->getPackage()));
    EXPECT_EQ(cart->getDirection(), UP);
    EXPECT_EQ(cart->getLastMove(), UP);
    EXPECT_EQ(copy.getEntityTypeG(1, 0), EID_NONE) << "the cart stays in the upper layer";
    copy.clear();
}

TEST_F(CartTest, ACraneNeverActs)
{
    ASSERT_TRUE(load({"`", "", "@"}));
    C_Crane* crane = upperAt<C_Crane>(0, 0);
    ASSERT_EQ(crane->getId(), EID_CRANE);
    play("   ");
    EXPECT_EQ(upper(0, 0), EID_CRANE);
    // Even called by hand with a group of the wrong size it only reports.
    crane->setBuddy(1);
    crane->update();
    EXPECT_EQ(upper(0, 0), EID_CRANE);
    C_Board copy;
    ASSERT_TRUE(roundTrip(board(), copy));
    EXPECT_EQ(copy.getEntityType(0, 0), EID_CRANE);
    copy.clear();
}

// Obsidian ahead and above leaves the hole below as the only neighbour to go to. The player steps
// into it on its own, without the cart, and dies as in any other hole.
TEST_F(CartTest, SteppingOutOfACartIntoAHoleKills)
{
    ASSERT_TRUE(load({"O   O ", "_@O   ", "o O   "}, true));
    play("D");
    ASSERT_EQ(deaths().size(), 1u) << rows();
    EXPECT_EQ(deaths()[0], "holedeath.png");
    EXPECT_EQ(heard("hole.wav"), 1);
}

namespace
{
// A cart off any board whose last step a test can set.
struct SteppedCart : C_Cart
{
    explicit SteppedCart(C_Coord last)
    {
        initDirection(last.x, last.y);
        lastMove = last;
    }
};
} // namespace

TEST_F(CartTest, ACartSavedBeforeItRememberedItsLastStepLoadsWithoutOne)
{
    SteppedCart stepped(DOWN);
    std::stringstream ss;
    {
        boost::archive::text_oarchive out(ss);
        // Saved through a reference to the base class, so the archive holds a plain C_Cart, the
        // type that is read back below.
        const C_Cart& c = stepped;
        out << c;
    }
    std::string text = ss.str();
    // Rewritten as version 22 wrote it: the class version, and no last step at the end.
    const std::string header = "18 1 23", last = "\n5 0 1";
    // If the archive's layout changes, these checks stop the test and print the text; otherwise
    // replace would throw on a position that was not found.
    ASSERT_NE(text.find(header), std::string::npos) << text;
    ASSERT_NE(text.rfind(last), std::string::npos) << text;
    text.replace(text.rfind(last), last.size(), "");
    text.replace(text.find(header), header.size(), "18 1 22");

    // Reads the current text and the rewritten one with the same code. The facing must be DOWN in
    // both, while the last step is DOWN only where it was saved and (0, 0) in the older text.
    for (const std::string& archive : {ss.str(), text})
    {
        std::istringstream in(archive);
        C_Cart loaded;
        try
        {
            boost::archive::text_iarchive reader(in);
            reader >> loaded;
        }
        catch (const std::exception& e)
        {
            FAIL() << e.what();
        }
        EXPECT_EQ(loaded.getLastMove(), archive == text ? C_Coord(0, 0) : DOWN);
        EXPECT_EQ(loaded.getDirection(), DOWN);
        EXPECT_FALSE(loaded.hasPackage());
    }
}

// The first turn only takes the player in at x 1, and the second carries it to x 2. Being run into
// by an empty cart is not a death.
TEST_F(CartTest, ACartScoopsUpThePlayerItRunsInto)
{
    ASSERT_TRUE(load({"_@  O"}));
    play(" ");
    C_Cart* cart = cartAt(1, 0);
    EXPECT_EQ(cart->getPackage(), player());
    EXPECT_EQ(playerPos(), C_Coord(1, 0));
    play(" ");
    EXPECT_EQ(playerPos(), C_Coord(2, 0)) << "and takes it along";
    EXPECT_TRUE(deaths().empty());
}

// Calls the cart's update by hand instead of playing turns, to show that endTurn is what allows
// the next step: without it a second update leaves the cart at x 1.
TEST_F(CartTest, ACartDrivesOneCellATurn)
{
    ASSERT_TRUE(load({"_    x", "", "@"}));
    ASSERT_EQ(board().getEntities(EID_CART).size(), 1u);
    C_Cart* cart = static_cast<C_Cart*>(board().getEntities(EID_CART).front());
    cart->update();
    EXPECT_EQ(cart->getPos(), C_Coord(1, 0));
    cart->update();
    EXPECT_EQ(cart->getPos(), C_Coord(1, 0)) << "it has moved this turn";
    cart->endTurn();
    cart->update();
    EXPECT_EQ(cart->getPos(), C_Coord(2, 0)) << "the next turn drives it on";
}
