// The controller's calls that only the screens make: the minimap, the look,
// full screen, the zoom and the hit test of interface pictures. They live with
// the drawing, so a program without screens (a replay, the solver) never links
// it.
#include "game/game.h"
#include "presentation/graphics.h"

void C_Game::toggleMinimap()
{
    if (minimapEnabled)
    {
        minimapEnabled = false;
        return;
    }
    minimapEnabled = true;
    C_Graphics::saveMinimap();
}

void C_Game::toggleTileset()
{
    C_Graphics::toggleTileset();
}

void C_Game::toggleFullscreen()
{
    C_Graphics::toggleFullscreen();
}

void C_Game::zoomIn()
{
    C_Graphics::zoomIn();
    centreCameraOnPlayer();
}

void C_Game::zoomOut()
{
    C_Graphics::zoomOut();
    centreCameraOnPlayer();
}

bool C_Game::inRect(const C_Coord& point, const std::string& image, int x, int y)
{
    C_Size size = C_Graphics::getImageSize(image);
    return inRect(point, size.w, size.h, x, y);
}
