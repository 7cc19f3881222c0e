// Do-nothing bodies for the controller's play-record and main-menu-board
// operations, so the game links and runs before those modules exist. A module
// that implements one of them removes its entry here.
#include "game/game.h"

#if __has_include("game/record.h")
#include "game/record.h"
#else
class C_LevelRecord {};
#endif

void C_Game::sendUsageData() {}
void C_Game::saveUsageData(const C_LevelRecord&) {}
void C_Game::flushSaveQueue() {}
void C_Game::startLevelTests() {}
void C_Game::sendAllUsageData(std::shared_ptr<std::vector<C_LevelRecord>>) {}
std::shared_ptr<std::vector<C_LevelRecord>> C_Game::takeStoredRecords()
{
    return std::make_shared<std::vector<C_LevelRecord>>();
}
void C_Game::setupMenuBoard() {}
void C_Game::updateMenuBoard() {}
