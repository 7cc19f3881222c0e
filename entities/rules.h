#pragma once

// Small tests that several piece classes make in their move hooks.

#include "framework/entity.h"
#include <algorithm>
#include <initializer_list>
#include <vector>

// A death reloads the level before the call that caused it returns, destroying
// every piece: after any call that can kill, a hook tests this before it
// touches itself, its board or another piece again.
bool pieceGameOver();

// A step straight against a directional floor piece (a belt, a fast-forward tile).
inline bool stepAgainst(C_Entity* floor, int dx, int dy)
{
    const C_Coord d = static_cast<C_DirectionalEntity*>(floor)->getDirection();
    return (dx != 0 && dx == -d.x) || (dy != 0 && dy == -d.y);
}

// The current tileset's name contains the word ("winter", "halloween", "cave").
bool tilesetHas(const char* word);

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

// The steps a self-driven piece (a cart, a sea monster) tries in order: straight
// on, then the sides in DIRS order, the way back last.
inline std::vector<C_Coord> selfDrivenSteps(C_Coord direction, C_Coord lastMove)
{
    const C_Coord back = -lastMove;
    std::vector<C_Coord> steps(DIRS, DIRS + 4);
    steps.erase(std::remove(steps.begin(), steps.end(), direction), steps.end());
    steps.erase(std::remove(steps.begin(), steps.end(), back), steps.end());
    steps.insert(steps.begin(), direction);
    steps.push_back(back);
    return steps;
}
