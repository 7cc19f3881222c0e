/*
 * Answers both questions from g_Game's present state, keeping nothing between calls.
 */
#include "entities/rules.h"
#include "game/game.h"

bool pieceGameOver()
{
    return g_Game.getState() == STATE_GAME_OVER;
}

bool tilesetHas(const char* word)
{
    // Case-sensitive, and matches anywhere in the name.
    return g_Game.getCurrentTileset().find(word) != std::string::npos;
}
