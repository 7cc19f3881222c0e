// The graphics front end against a recording renderer: tileset discovery,
// picture resolution, the seasonal look, clear colours and interface placement.
#include "presentation/graphics_fixture.h"

#include <algorithm>

// One short side is enough to ask for full screen: 1100 x 800 stays in a window, while 1099 x 1200
// fails on width and 1280 x 720 on height. A display reported as 0 x 0 counts as small.
TEST(GraphicsChoices, FullScreenOnlyOnSmallDisplays)
{
    struct Case { int w, h; bool full; };
    for (const Case& c : {Case{1280, 800, false}, Case{1100, 800, false}, Case{1280, 720, true},
                          Case{1024, 768, true}, Case{1099, 1200, true}, Case{0, 0, true}})
        EXPECT_EQ(C_Graphics::wantsFullscreen(C_Coord(c.w, c.h)), c.full) << c.w << "x" << c.h;
}

// The look is what follows the size number in a folder name, and the order matters because
// tilesets are later addressed by index. images32 and images8 share the default look,
// images20_cave shows that the number need not be 32, and the nested winter folder adds no second
// entry. The halloween path lies deeper than a tileset folder and gives nothing.
TEST(GraphicsChoices, TilesetsComeFromTheFolderListingInOrder)
{
    const std::vector<std::string> folders = {"images/images32", "images/images8", "images/images32_winter",
                                              "images/images32_winter/tiles", "images/images20_cave",
                                              "images/images32_halloween/misc/en"};
    const std::vector<std::string> expected = {"", "_winter", "_cave"};
    EXPECT_EQ(C_Graphics::findTilesets(folders), expected);
}

// The answer is an index into the tilesets list set here, or -1 for no seasonal look. The cases
// pin Halloween to 22 and 31 October, with the days on either side giving -1, and winter to 1
// December and 31 January, across the turn of the year.
TEST_F(GraphicsTest, SeasonPicksItsLookByDate)
{
    C_Graphics::tilesets = {"", "_winter", "_halloween"};
    struct Case { int month, day, index; };
    for (const Case& c : {Case{10, 31, 2}, Case{10, 22, 2}, Case{10, 21, -1}, Case{11, 1, -1}, Case{12, 1, 1},
                          Case{1, 31, 1}, Case{2, 1, -1}, Case{7, 14, -1}})
        EXPECT_EQ(C_Graphics::seasonalTileset(c.month, c.day), c.index) << c.month << "/" << c.day;

    // A season whose folder is missing must not yield an index: 2 would lie past the end of this
    // one-entry list.
    C_Graphics::tilesets = {""};
    EXPECT_EQ(C_Graphics::seasonalTileset(10, 31), -1) << "no halloween folder, default look";
}

// Loading has two stages: loadImages takes the plain size folders, 32 before 8, and leaves the
// winter picture to loadModImages. notes.txt must stay out of both.
TEST_F(GraphicsTest, CatalogueLoadsDefaultPicturesThenTilesetPicturesOnce)
{
    touch("images/images32/tiles/wall.png");
    touch("images/images32/tiles/notes.txt");
    touch("images/images8/tiles/wall.png");
    touch("images/images32_winter/tiles/wall.png");
    C_Graphics::tilesets = {"", "_winter"};

    C_Graphics::loadImages();
    std::vector<std::string> expected = {"images/images32/tiles/wall.png", "images/images8/tiles/wall.png"};
    EXPECT_EQ(fake->loaded, expected);
    // The catalogue is keyed by the full path, folder included.
    EXPECT_EQ(C_Graphics::imageModDir.count("images/images32/tiles/wall.png"), 1u);

    // The second call must load nothing, or the winter picture would stand in the list twice.
    C_Graphics::loadModImages();
    C_Graphics::loadModImages();
    expected.push_back("images/images32_winter/tiles/wall.png");
    EXPECT_EQ(fake->loaded, expected);
    EXPECT_TRUE(C_Graphics::modImagesLoaded);
}

// Resolution works picture by picture: wall.png has a winter version, sea.png has not.
// loadModImages is not called here, so the request alone must be enough for the winter picture to
// be found.
TEST_F(GraphicsTest, TilesetReplacesOnlyThePicturesItHas)
{
    touch("images/images32/tiles/wall.png");
    touch("images/images32/tiles/sea.png");
    touch("images/images8/tiles/wall.png");
    touch("images/images32_winter/tiles/wall.png");
    C_Graphics::tilesets = {"", "_winter"};
    C_Graphics::loadImages();

    C_Graphics::requestTileset("_winter");
    EXPECT_EQ(C_Graphics::currentTileset, 1);
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "_winter");
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32_winter/tiles/wall.png");
    EXPECT_EQ(C_Graphics::getPath("tiles/sea.png"), "images/images32/tiles/sea.png");
    // getPath answers even for a name that was never loaded, so a returned path is no proof that
    // the picture exists.
    EXPECT_EQ(C_Graphics::getPath("never/loaded.png"), "images/images32/never/loaded.png");

    // Previews at 8 pixels ignore the tileset.
    C_Rect preview(0, 0, 8, 8);
    // The destination decides the folder: 8 x 8 takes images8, 32 x 32 takes the folder of the
    // current look.
    C_Graphics::draw("tiles/wall.png", nullptr, &preview, false);
    C_Rect tile(0, 0, 32, 32);
    C_Graphics::draw("tiles/wall.png", nullptr, &tile, true);
    const std::vector<C_FakeCall> draws = fake->only("draw");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].path, "images/images8/tiles/wall.png");
    EXPECT_EQ(draws[1].path, "images/images32_winter/tiles/wall.png");
    EXPECT_TRUE(draws[1].flip);

    // A level asking for no tileset returns to the default look.
    C_Graphics::requestTileset("");
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32/tiles/wall.png");
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "");
}

// Two values describe the look: currentTileset is an index into the known list, while
// getCurrentTileset gives the requested name even when the list lacks it. The two can disagree, so
// the index alone cannot tell whether a request is still in force.
TEST_F(GraphicsTest, RequestsForTheCurrentOrUnknownLooks)
{
    touch("images/images32/tiles/wall.png");
    touch("images/images32_winter/tiles/wall.png");
    C_Graphics::tilesets = {"", "_winter"};
    C_Graphics::loadImages();

    // Without the leading "_" the name matches nothing: default pictures, but
    // the pieces still see the name the level asked for.
    C_Graphics::requestTileset("winter");
    EXPECT_EQ(C_Graphics::currentTileset, 0);
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "winter");
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32/tiles/wall.png");

    // The next level asks for no look: the default look was never left, yet the
    // unknown name must go, or that plain level would play by winter rules.
    C_Graphics::requestTileset("");
    // The index is 0 both before and after this request: a shortcut that returned early on an
    // unchanged index would leave the old name in place.
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "");
    EXPECT_EQ(C_Graphics::currentTileset, 0);
}

TEST_F(GraphicsTest, LevelTilesetNameNeverBecomesAFilePath)
{
    // A level header is outside input: a name that climbs out of the image
    // folders must not make the game pick pictures from there.
    touch("images/images32/tiles/wall.png");
    touch("images/images32_winter/tiles/wall.png");
    // This folder really exists, under the odd name "images32..", because pasting the level's name
    // between images/images32 and /tiles/wall.png gives just this path. Were it missing, a lookup
    // that built paths that way could still pass by falling back to the default.
    touch("images/images32../evil/tiles/wall.png");
    C_Graphics::tilesets = {"", "_winter"};
    C_Graphics::loadImages();
    // Starting from index 1 gives the last check its meaning: from 0, a kept index and a reset one
    // would look the same.
    C_Graphics::requestTileset("_winter");

    C_Graphics::requestTileset("../evil");
    // The index still points at _winter, so getting the default picture shows that the index alone
    // does not settle the choice.
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32/tiles/wall.png");
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "../evil");
    EXPECT_EQ(C_Graphics::currentTileset, 1) << "an unknown name keeps the index";
}

// The toggle starts from the look in use, even one that a level asked for: _halloween at index 1
// leads to _winter at 2, and the next step wraps round to 0.
TEST_F(GraphicsTest, ToggleWalksTheLooksAndBecomesTheDefault)
{
    touch("images/images32/tiles/wall.png");
    touch("images/images32_halloween/tiles/wall.png");
    touch("images/images32_winter/tiles/wall.png");
    C_Graphics::tilesets = {"", "_halloween", "_winter"};
    C_Graphics::loadImages();
    C_Graphics::requestTileset("_halloween");
    EXPECT_EQ(C_Graphics::requestedTilesetName, "_halloween");

    C_Graphics::toggleTileset();
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "_winter");
    // The toggle has to drop the level's request, since a name left here would still be reported
    // as the current look.
    EXPECT_EQ(C_Graphics::requestedTilesetName, "");
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32_winter/tiles/wall.png");

    C_Graphics::toggleTileset();  // from the last entry back to the default look
    EXPECT_EQ(C_Graphics::currentTileset, 0);
    EXPECT_EQ(C_Graphics::getPath("tiles/wall.png"), "images/images32/tiles/wall.png");

    // This toggle goes from 0 to 1 and makes _halloween the default. The request for _winter
    // leaves that default alone, so the empty request after it returns to index 1 and not to 0.
    C_Graphics::toggleTileset();
    C_Graphics::requestTileset("_winter");
    C_Graphics::requestTileset("");  // a level asking for none gets the toggled look
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "_halloween");
}

// The colour goes by the requested name. The list holds only the fixture's default entry, so the
// other names are unknown to it, and a choice by index would give them all one colour.
TEST_F(GraphicsTest, ClearColourFollowsTheLook)
{
    struct Case { const char* name; int r, g, b; };
    for (const Case& c : {Case{"", 255, 255, 255}, Case{"_summer", 249, 242, 204}, Case{"_caves", 67, 67, 67},
                          Case{"_halloween", 77, 77, 77}, Case{"_halloweencave", 77, 77, 77},
                          Case{"_winter", 255, 255, 255}})
    {
        // Calls pile up in the fake, so expecting exactly one needs an empty record for each case.
        fake->calls.clear();
        C_Graphics::requestedTilesetName = c.name;
        C_Graphics::clearScreen();
        ASSERT_EQ(fake->count("clearScreen"), 1);
        const C_FakeCall call = fake->only("clearScreen")[0];
        EXPECT_EQ(call.color[0], c.r) << c.name;
        EXPECT_EQ(call.color[1], c.g) << c.name;
        EXPECT_EQ(call.color[2], c.b) << c.name;
    }
}

// x is the centre and y the top of the 200 x 50 picture. x 512 gives left 412; x 50 would give
// -50, so the picture starts at 50 itself; x 1024 sets it against the right edge at 1024 - 200 =
// 824. For the height, 718 + 50 = 768 just fits, while 719 would end at 769, so the picture goes
// above the point, to 719 - 50 = 669.
TEST_F(GraphicsTest, InterfacePicturesAreCentredOrKeptOnScreen)
{
    fake->setSize("images/images32/screens/title.png", 200, 50);
    struct Case { int x, y, left, top; };
    for (const Case& c : {Case{512, 100, 412, 100}, Case{50, 100, 50, 100}, Case{1024, 760, 824, 710},
                          Case{100, 718, 0, 718}, Case{100, 719, 0, 669}, Case{1023, 0, 923, 0}})
    {
        fake->calls.clear();
        C_Graphics::drawUI("screens/title.png", c.x, c.y);
        ASSERT_EQ(fake->count("draw"), 1);
        const C_FakeCall call = fake->only("draw")[0];
        EXPECT_EQ(call.dst, C_Rect(c.left, c.top, 200, 50)) << c.x << "," << c.y;
        // No source rectangle means that the whole picture is drawn.
        EXPECT_FALSE(call.hasSrc);
        EXPECT_FALSE(call.flip);
    }
}

// The order of the three calls matters: the zoom is reset before the frame is saved, so the fade
// works over a frame saved at the reset zoom.
TEST_F(GraphicsTest, FadeAndMinimapGoThroughTheRenderer)
{
    C_Graphics::fadeIn("screens/menu.png", false, true);
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[0].op, "resetZoom");
    EXPECT_EQ(fake->calls[1].op, "saveScreenshot");
    EXPECT_EQ(fake->calls[2].op, "fadeIn");
    // An interface picture is resolved to its full path before the renderer sees it.
    EXPECT_EQ(fake->calls[2].path, "images/images32/screens/menu.png");
    EXPECT_TRUE(fake->calls[2].flip);

    // Render targets keep their own names.
    fake->calls.clear();
    C_Rect r(0, 0, 1024, 768);
    C_Graphics::renderToTextureStart("tex_menu", &r);
    C_Graphics::renderToTextureEnd("tex_menu", &r);
    EXPECT_EQ(fake->calls[0].path, "tex_menu");
    EXPECT_EQ(fake->calls[1].path, "tex_menu");
}

// A missed null check in one of these calls would bring down the whole test program, not just fail
// one expectation.
TEST_F(GraphicsTest, WithoutRendererNothingIsDrawnButLooksStillAnswer)
{
    C_Graphics::gfx = nullptr;
    C_Rect r(0, 0, 32, 32);
    C_Graphics::draw("tiles/wall.png", nullptr, &r, false);
    C_Graphics::drawUI("screens/title.png", 512, 0);
    C_Graphics::clearScreen();
    C_Graphics::fadeIn("screens/menu.png", false, true);
    C_Graphics::animateZoomOnPlayer(true, 20);
    C_Graphics::saveMinimap();
    C_Graphics::drawGame(true, nullptr);
    C_Graphics::animate(nullptr, nullptr, nullptr);
    C_Graphics::zoomIn();
    EXPECT_EQ(C_Graphics::getImageSize("screens/title.png").w, 0);

    // The queue is front-end state and has to be settled without a renderer too: if the flush
    // returned early, queuing would stay set and the entry would linger.
    C_Graphics::startAnimationQueue();
    C_Graphics::queueAnimation(nullptr, "animations/x.png", 3, 10, r, r, C_Coord(-1, -1), false, nullptr);
    C_Graphics::flushAnimationQueue();
    EXPECT_TRUE(C_Graphics::animationQueue.empty());
    EXPECT_FALSE(C_Graphics::queuing);

    C_Graphics::requestTileset("_winter");
    EXPECT_EQ(C_Graphics::getCurrentTileset(), "_winter");
    C_Graphics::gfx = fake;
    // The fake was detached during the calls above, so an empty record shows that none of them
    // reached it by another way.
    EXPECT_TRUE(fake->calls.empty());
}
