// Do-nothing bodies for the controller's play-record and main-menu-board
// operations, so the game links and runs before those modules exist. A module
// that implements one of them removes its entry here.
#include "game/game.h"

#if __has_include("game/record.h")
#include "game/record.h"
#else
class C_LevelRecord {};
#endif

#ifndef MIRVOK_HAVE_BOARD
void C_Game::sendUsageData() {}
#endif
