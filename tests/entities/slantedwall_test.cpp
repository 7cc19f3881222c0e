/*
 * Builds small boards from rows of text and checks how slanted walls are drawn, toggled, walked
 * into and saved. The drawing tests place a wall among neighbours and read back its draw list,
 * where item 0 is the wall itself and further items are corner overlays from a second picture.
 * Expected source positions are tile columns and rows multiplied by 32. The remaining tests call
 * the wall or the player directly and compare the slope, read through getXDir, or the position.
 */
#include "tests/entities/piece_fixture.h"

namespace
{
struct Item
{
    int srcX, srcY;
    std::string path;
};

// Draws the wall at (x, y) at the given size and flattens its draw list, keeping the order of the
// items. EXPECT_NE does not stop the function, so a missing wall is reported and gives an empty
// vector; callers check the size or the wall before they index the result. ASSERT_NE cannot be
// used here because GoogleTest's fatal checks need a function returning void.
std::vector<Item> drawn(C_Board& b, int x, int y, int size = 32)
{
    C_Entity* wall = b.getEntityPtrG(x, y);
    EXPECT_NE(wall, nullptr);
    std::vector<Item> items;
    if (wall == nullptr)
        return items;
    C_DrawList list = wall->getDrawList(C_Rect(0, 0, size, size), C_Rect(x * size, y * size, size, size));
    for (int i = 0; i < list.size(); ++i)
        items.push_back({list.getSrc(i).x, list.getSrc(i).y, list.getPath(i)});
    return items;
}

const std::string WALLS = "tiles/slantedwalls.png";
const std::string CORNERS = "tiles/slantedwalls_corners.png";
}

TEST(SlantedWall, PictureFollowsTheNeighbours)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        int x, y;
        // main item column and row, then the rows of the corner overlays in order
        int col, row;
        std::vector<int> corners;
    };
    // In the middle of a / line, for example, column 0 and row 0 put the wall at source (0, 0),
    // and corners {0, 1} ask for two overlays with source y 0 and 32, so three items in all.
    const Case cases[] = {
        {"lone /", {"   ", " / ", "   "}, 1, 1, 0, 0, {}},
        {"lone \\", {"   ", " \\ ", "   "}, 1, 1, 1, 0, {}},
        {"middle of a / line", {"  /", " / ", "/  "}, 1, 1, 0, 0, {0, 1}},
        {"top end of a / line", {"  /", " / ", "   "}, 2, 0, 0, 0, {1}},
        {"bottom end of a / line", {"   ", " / ", "/  "}, 0, 2, 0, 0, {0}},
        {"/ with a horizontal door to its right", {"   ", " /e", "   "}, 1, 1, 0, 1, {}},
        {"/ with a vertical door below", {"   ", " / ", " E "}, 1, 1, 0, 1, {}},
        {"\\ with a horizontal door to its right", {"   ", " \\e", "   "}, 1, 1, 1, 2, {}},
        {"/ between a door on the left and a \\ above", {" \\ ", "e/ ", "   "}, 1, 1, 1, 6, {0}},
        {"/ of a peak /\\", {"   ", " /\\", "   "}, 1, 1, 0, 0, {0}},
        {"\\ of a peak /\\", {"   ", " /\\", "   "}, 2, 1, 1, 0, {0}},
        {"\\ of a valley \\/", {"   ", " \\/", "   "}, 1, 1, 1, 0, {1}},
        {"/ above a vertical door, joined upwards", {"  /", " / ", " E "}, 1, 1, 0, 3, {0}},
    };
    for (const Case& c : cases)
    {
        C_Board b;
        fillBoard(b, c.rows);
        std::vector<Item> items = drawn(b, c.x, c.y);
        // The size must match before items[0] and items[1 + i] are read. A mismatch ends the whole
        // test, so the cases after it do not run.
        ASSERT_EQ(items.size(), 1 + c.corners.size()) << c.name;
        EXPECT_EQ(items[0].path, WALLS) << c.name;
        EXPECT_EQ(items[0].srcX, c.col * 32) << c.name;
        EXPECT_EQ(items[0].srcY, c.row * 32) << c.name;
        for (size_t i = 0; i < c.corners.size(); ++i)
        {
            EXPECT_EQ(items[1 + i].path, CORNERS) << c.name;
            EXPECT_EQ(items[1 + i].srcY, c.corners[i] * 32) << c.name;
            // The corner column follows the wall's slope, not the main column.
            const int slash = b.getEntityPtrG(c.x, c.y) != nullptr
                                  && static_cast<C_SlantedWall*>(b.getEntityPtrG(c.x, c.y))->getXDir() == -1;
            EXPECT_EQ(items[1 + i].srcX, slash ? 0 : 32) << c.name;
        }
    }
}

TEST(SlantedWall, EveryJoinOfALineEndsAtADoor)
{
    // The wall at the centre, its line joined by each of the three neighbours
    // that can carry it on, and a door where the line stops: the end piece.
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        int col, row;
    };
    const Case cases[] = {
        {"/ joined down-left, vertical door above", {" E ", " / ", "/  "}, 1, 4},
        {"/ joined by a \\ on the left, vertical door above", {" E ", "\\/ ", "   "}, 1, 4},
        {"/ joined by a \\ below, vertical door above", {" E ", " / ", " \\ "}, 1, 4},
        {"/ joined down-left, horizontal door to the right", {"   ", " /e", "/  "}, 0, 5},
        {"\\ joined up-left, vertical door below", {"\\  ", " \\ ", " E "}, 1, 3},
        {"\\ joined down-right, vertical door above", {" E ", " \\ ", "  \\"}, 0, 4},
        {"\\ joined by a / on the right, vertical door above", {" E ", " \\/", "   "}, 0, 4},
        {"\\ joined by a / below, vertical door above", {" E ", " \\ ", " / "}, 0, 4},
        {"\\ joined down-right, horizontal door to the left", {"   ", "e\\ ", "  \\"}, 1, 5},
        {"\\ joined up-left, horizontal door to the right", {"\\  ", " \\e", "   "}, 0, 6},
        // Nothing carries the line on: the door join alone.
        {"lone \\, vertical door above", {" E ", " \\ ", "   "}, 1, 2},
        {"lone /, vertical door above", {" E ", " / ", "   "}, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        C_Board b;
        fillBoard(b, c.rows);
        std::vector<Item> items = drawn(b, 1, 1);
        // Only the first item is compared below, so corner overlays may follow it without failing
        // the case.
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].path, WALLS);
        EXPECT_EQ(items[0].srcX, c.col * 32);
        EXPECT_EQ(items[0].srcY, c.row * 32);
    }
}

TEST(SlantedWall, SmallPicturesHaveNoCorners)
{
    C_Board b;
    fillBoard(b, {"  /", " / ", "/  "});
    // The same line drawn at 32 pixels gives three items, the wall and two overlays; at 8 the
    // overlays are left out.
    std::vector<Item> items = drawn(b, 1, 1, 8);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].srcX, 0);
}

TEST(SlantedWall, ToggleFlipsTheSlopeAndTwiceRestoresIt)
{
    C_Board b;
    fillBoard(b, {"/"});
    C_SlantedWall* wall = static_cast<C_SlantedWall*>(b.getEntityPtrG(0, 0));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getXDir(), -1);
    wall->toggle(nullptr);
    EXPECT_EQ(wall->getXDir(), 1);
    // The picture column follows the slope: 1 is drawn from source x 32 and -1 from 0.
    EXPECT_EQ(drawn(b, 0, 0)[0].srcX, 32);
    wall->toggle(nullptr);
    EXPECT_EQ(wall->getXDir(), -1);
    EXPECT_EQ(drawn(b, 0, 0)[0].srcX, 0);
}

TEST(SlantedWall, NothingStandsOnIt)
{
    C_Board b;
    fillBoard(b, {"@\\"});
    C_Entity* p = b.getPlayerPtr();
    ASSERT_NE(p, nullptr);
    // The player stands at (0, 0) and the wall at (1, 0), so one step right must be refused and
    // leave the position as it was.
    EXPECT_FALSE(p->move(1, 0, 0, false));
    EXPECT_EQ(p->getPos(), C_Coord(0, 0));
}

TEST(SlantedWall, SlopeSurvivesASave)
{
    C_Board from, to;
    fillBoard(from, {"\\/"});
    static_cast<C_SlantedWall*>(from.getEntityPtrG(0, 0))->toggle(nullptr);
    ASSERT_TRUE(roundTrip(from, to));
    ASSERT_EQ(to.getEntityTypeG(0, 0), EID_SLANTEDWALL);
    EXPECT_EQ(static_cast<C_SlantedWall*>(to.getEntityPtrG(0, 0))->getXDir(), -1);
    EXPECT_EQ(static_cast<C_SlantedWall*>(to.getEntityPtrG(1, 0))->getXDir(), -1);
}
