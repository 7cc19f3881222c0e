// Every test of this binary runs headless: delays return at once and message
// boxes are only recorded (a real one would wait for a click forever).
#include "game/game.h"
#include "game/system.h"

namespace
{
struct HeadlessGame
{
    HeadlessGame()
    {
        C_Game::skipDelays = true;
        C_System::setMessageBoxesSilenced(true);
    }
} headlessGame;
} // namespace
