#ifndef ENTITIES_RULES_H
#define ENTITIES_RULES_H

// Small tests that several piece classes make in their move hooks.

#include "framework/entity.h"
#include "game/game.h"
#include <initializer_list>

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

// Where a facing sits in a sprite sheet's order of facings (its column or row);
// -1 when it is none of them (a piece not yet facing anywhere).
inline int facingIndex(C_Coord d, std::initializer_list<C_Coord> order)
{
    int i = 0;
    for (const C_Coord& c : order)
    {
        if (c == d)
            return i;
        ++i;
    }
    return -1;
}

#endif
