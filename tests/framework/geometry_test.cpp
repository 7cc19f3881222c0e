/*
 * Checks the small value types and helpers beneath the framework: coordinates, printed forms, text
 * conversion, signs, directions, the animation counter and the draw list. They need neither a
 * board nor a running game, so the tests build their values on the spot and compare them directly.
 */
#include "framework/animation.h"
#include "framework/coord.h"
#include "framework/drawlist.h"
#include <gtest/gtest.h>
#include <sstream>

TEST(Geometry, CoordArithmeticAndRectangleEdges)
{
    EXPECT_EQ(C_Coord(1, 0) * -1, C_Coord(-1, 0));
    EXPECT_EQ(-(C_Coord(0, 1)), C_Coord(0, -1));
    EXPECT_EQ(C_Coord(2, 3) + C_Coord(-1, 4), C_Coord(1, 7));
    EXPECT_EQ(C_Coord(2, 3) - C_Coord(-1, 4), C_Coord(3, -1));
    C_Coord c(2, 3);
    c.add(1, -1);
    EXPECT_EQ(c, C_Coord(3, 2));
    // Both far corners count as inside.
    EXPECT_TRUE(C_Coord(2, 3).inRect(0, 0, 2, 3));
    EXPECT_FALSE(C_Coord(2, 3).inRect(0, 0, 1, 3));
    // Because the corners are inclusive, a rectangle whose corners coincide still contains that
    // one cell.
    EXPECT_TRUE(C_Coord(0, 0).inRect(0, 0, 0, 0));
}

TEST(Geometry, StreamTexts)
{
    std::ostringstream a, b;
    a << C_Coord(3, -1);
    b << C_Rect(0, 32, 32, 32);
    EXPECT_EQ(a.str(), "(3, -1)");
    EXPECT_EQ(b.str(), "(0, 32)(32, 32)");
}

TEST(Geometry, ToStringAndHelpers)
{
    EXPECT_EQ(toString<long double>(2.5L), "2.5");
    // Default stream formatting keeps six significant digits, so a number of seven digits switches
    // to exponent form and large values can lose digits as text.
    EXPECT_EQ(toString<long double>(1000000.0L), "1e+06");
    EXPECT_EQ(toString<unsigned int>(30u), "30");
    EXPECT_EQ(toString<int>(-7), "-7");
    EXPECT_EQ(toString<std::string>("abc"), "abc");
    EXPECT_EQ(toString("xyz"), "xyz");
    EXPECT_EQ(getPathSep(), "/");
    EXPECT_EQ(sgn<int>(5), 1);
    EXPECT_EQ(sgn<int>(-5), -1);
    EXPECT_EQ(sgn<int>(0), 0);
}

TEST(Geometry, DirectionsTurnClockwiseFromUp)
{
    EXPECT_EQ(DIRS[0], C_Coord(0, -1));
    EXPECT_EQ(DIRS[1], C_Coord(1, 0));
    EXPECT_EQ(DIRS[2], C_Coord(0, 1));
    EXPECT_EQ(DIRS[3], C_Coord(-1, 0));
    // A quarter turn clockwise on screen maps (x, y) to (-y, x).
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(DIRS[(i + 1) % 4], C_Coord(-DIRS[i].y, DIRS[i].x));
}

TEST(Geometry, AnimationCounterWraps)
{
    // With one frame, (0 + 1) % 1 is 0 again, so the counter never leaves its frame.
    C_Animation one(1);
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(one.getSteps(), 0);
        one.increment();
    }
    C_Animation four(4);
    // The starting frame is not pinned down here, just its range; a test that needs a certain
    // frame sets steps itself.
    EXPECT_GE(four.getSteps(), 0);
    EXPECT_LT(four.getSteps(), 4);
    four.steps = 3;
    // 3 + 1 reaches the frame count of 4 and wraps to 0.
    four.increment();
    EXPECT_EQ(four.getSteps(), 0);
    four.stepWithTime();
    // The step now depends on the clock, so no exact value can be expected.
    EXPECT_LT(four.getSteps(), 4);
    // A zero frame count would divide by zero at the first use.
    C_Animation none(0);
    EXPECT_EQ(none.getNumSteps(), 1);
    none.increment();
    EXPECT_EQ(none.getSteps(), 0);
}

TEST(Geometry, DrawListKeepsOrder)
{
    // The constructor already stores the first entry, so the appended ones get indices 1 and 2. A
    // default-made list starts with none.
    C_DrawList list(C_Rect(0, 0, 32, 32), C_Rect(10, 10, 32, 32), "tiles/a.png");
    list.append(C_Rect(32, 0, 32, 32), C_Rect(0, 0, 32, 32), "tiles/b.png");
    list.append(C_Rect(64, 0, 32, 32), C_Rect(0, 0, 8, 8), "tiles/c.png");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.getPath(0), "tiles/a.png");
    EXPECT_EQ(list.getPath(2), "tiles/c.png");
    EXPECT_EQ(list.getSrc(1), C_Rect(32, 0, 32, 32));
    EXPECT_EQ(list.getDst(0), C_Rect(10, 10, 32, 32));
    EXPECT_EQ(C_DrawList().size(), 0);
}
