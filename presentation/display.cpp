// The display size, asked of the video driver before the window is made.
#include "game/system.h"

#include <SDL.h>

#include "framework/coord.h"

C_Coord C_System::getScreenResolution()
{
    C_Coord size(0, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return size;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        size = C_Coord(mode.w, mode.h);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}
