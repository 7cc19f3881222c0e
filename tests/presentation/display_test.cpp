#include <gtest/gtest.h>

#include <SDL.h>

#include "framework/coord.h"
#include "game/system.h"

TEST(Display, SizeComesFromTheVideoDriver)
{
    // The tests run on SDL's dummy driver, whose one display is 1024 x 768.
    const Uint32 before = SDL_WasInit(SDL_INIT_VIDEO);
    const C_Coord size = C_System::getScreenResolution();
    EXPECT_EQ(size, C_Coord(1024, 768));
    // The video subsystem is left as it was found.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), before);
}
