#include "gl/gl_fixture.h"

boost::filesystem::path GlTest::dir;
boost::filesystem::path GlTest::oldDir;
std::vector<std::pair<std::string, std::string>> GlTest::startBoxes;
std::string GlTest::startLook;
std::string GlTest::startWallPath;
std::string GlTest::startTitle;

// The resource folder the front end starts in: default pictures, previews, a
// Halloween look (the calendar is set to 31 October) and a picture whose file
// is damaged, so the error picture and its one message box are seen at start.
void GlTest::SetUpTestSuite()
{
    if (C_Graphics::gfx != nullptr)
    {
        SDL_ShowWindow(C_Graphics::gfx->getWindow());
        return;
    }
    oldDir = boost::filesystem::current_path();
    dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("mirvok-gl-%%%%%%%%");
    boost::filesystem::create_directories(dir);

    writePicture("images/images32/tiles/error.png", {{MAGENTA, MAGENTA}});
    writePicture("images/images32/tiles/wall.png", {{RED, RED}});
    writePicture("images/images32/tiles/goal.png", {{GREEN, GREEN}});
    writePicture("images/images32/tiles/player.png", {{BLUE, BLUE}});
    writePicture("images/images32/tiles/strip.png", {{RED, GREEN}, {BLUE, YELLOW}, {CYAN, MAGENTA}, {WHITE, BLACK}});
    writePicture("images/images32/tiles/glass.png", {{RED, RED}}, 32, 128);
    writePicture("images/images8/tiles/wall.png", {{YELLOW, YELLOW}}, 8);
    writePicture("images/images32_halloween/tiles/wall.png", {{CYAN, CYAN}});
    {
        const boost::filesystem::path damaged = dir / "images/images32/tiles/damaged.png";
        FILE* f = fopen(damaged.string().c_str(), "wb");
        fputs("not a picture", f);
        fclose(f);
    }

    boost::filesystem::current_path(dir);
    C_System::setMessageBoxesSilenced(true);
    C_System::clearShownMessageBoxes();
    C_Graphics::setCalendarDate(10, 31);
    if (!C_Graphics::init())
        C_Graphics::gfx = nullptr;
    C_Graphics::setCalendarDate(0, 0);
    startBoxes = C_System::shownMessageBoxes();
    startLook = C_Graphics::getCurrentTileset();
    startWallPath = C_Graphics::getPath("tiles/wall.png");
    // Tests that drive the real game find its window by this caption; this
    // window must not be taken for it.
    if (C_Graphics::gfx != nullptr)
    {
        startTitle = SDL_GetWindowTitle(C_Graphics::gfx->getWindow());
        C_Graphics::setWindowTitle("renderer tests");
    }
}

// Out of the way of the tests that start the game in its own window.
void GlTest::TearDownTestSuite()
{
    if (C_Graphics::gfx != nullptr)
        SDL_HideWindow(C_Graphics::gfx->getWindow());
}
