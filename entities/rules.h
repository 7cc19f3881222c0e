#ifndef ENTITIES_RULES_H
#define ENTITIES_RULES_H

// Small tests that several piece classes make in their move hooks.

#include "framework/entity.h"
#include "game/game.h"

// A death reloads the level before the call that caused it returns, destroying
// every piece: after any call that can kill, a hook tests this before it
// touches itself, its board or another piece again.
inline bool pieceGameOver()
{
    return g_Game.getState() == STATE_GAME_OVER;
}

// A step straight against a directional floor piece (a belt, a fast-forward tile).
inline bool stepAgainst(C_Entity* floor, int dx, int dy)
{
    const C_Coord d = static_cast<C_DirectionalEntity*>(floor)->getDirection();
    return (dx != 0 && dx == -d.x) || (dy != 0 && dy == -d.y);
}

// The current tileset's name contains the word ("winter", "halloween", "cave").
inline bool tilesetHas(const char* word)
{
    return g_Game.getCurrentTileset().find(word) != std::string::npos;
}

#endif
