// The board behind the main menu: a player steered by the computer walks to a
// chest, eats it, and a new chest appears somewhere it can reach.
#include <cassert>
#include <cstdlib>
#include <iostream>

#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/fileio.h"
#include "game/game.h"

namespace
{
// A menu level on which no chest can be placed within reach would otherwise keep
// drawing cells for ever; after this many tries the board is left as it is.
const int MAX_PLACEMENTS = 2000;

bool isFree(C_Board& board, int x, int y)
{
    return board.getEntityPtr(x, y) == nullptr && board.getEntityPtrG(x, y) == nullptr;
}

// Draws cells (x first, then y) until one is free; false when none came up.
bool drawFreeCell(C_Board& board, int& x, int& y)
{
    for (int tries = 0; tries < 32 * 24 * 8; ++tries)
    {
        x = std::rand() % 32;
        y = std::rand() % 24;
        if (isFree(board, x, y))
            return true;
    }
    return false;
}

// Adds a chest on a free cell from which the player can reach a chest.
bool placeReachableChest(C_Board& board, C_Entity* player)
{
    for (int attempt = 0; attempt < MAX_PLACEMENTS; ++attempt)
    {
        int x, y;
        if (!drawFreeCell(board, x, y))
            return false;
        board.addEntity(x, y, 'c');
        if (!(player->bfs(EID_CHEST) == C_Coord(0, 0)))
            return true;
        board.deleteEntity(board.getEntityPtr(x, y), false);
    }
    return false;
}

// The pieces look at their neighbours once the board is complete: water finds
// the water beside it (and joins it instead of drawing a shore on every side).
// As for any board that is not the one played, what they do meanwhile is
// silent and kills no one.
void initPieces(C_Board& board)
{
    C_Board* const outer = g_Game.boardBeingInitialised;
    g_Game.boardBeingInitialised = &board;
    const std::vector<C_Entity*> all = board.getEntities();
    for (C_Entity* e : all)
        if (e != nullptr)
            e->init();
    g_Game.boardBeingInitialised = outer;
}
} // namespace

void C_Game::setupMenuBoard()
{
    // The menu has no player of its own, and the loader sets up the pieces of a
    // board only once it has one: that is done here, when the player is placed.
    fileIO.loadLevel(std::string("levels") + "/" + "menu", menuBoard);
    bool placed = false;
    for (int attempt = 0; attempt < MAX_PLACEMENTS && !placed; ++attempt)
    {
        int cx, cy, px, py;
        if (!drawFreeCell(menuBoard, cx, cy))
            break;
        menuBoard.addEntity(cx, cy, 'c');
        if (!drawFreeCell(menuBoard, px, py))
        {
            menuBoard.deleteEntity(menuBoard.getEntityPtr(cx, cy), false);
            break;
        }
        menuBoard.addEntity(px, py, '@');
        C_Entity* player = menuBoard.getEntityPtr(px, py);
        placed = !(player->bfs(EID_CHEST) == C_Coord(0, 0));
        if (!placed)
        {
            menuBoard.deleteEntity(menuBoard.getEntityPtr(cx, cy), false);
            menuBoard.deleteEntity(player, false);
        }
    }
    if (!placed)
        std::clog << "The menu board has no place for a chest the player can reach.\n";
    initPieces(menuBoard);
    C_Sea::updateCurrents(&menuBoard);
}

void C_Game::updateMenuBoard()
{
    menuBoard.updateObjects();
    C_Entity* player = menuBoard.getPlayerPtr();
    if (player == nullptr)
    {
        // The set-up found no place for the player; there is nothing to steer.
        std::clog << "menuBoard.getPlayerPtr() != NULL\n";
        return;
    }
    const C_Coord step = player->bfs(EID_CHEST);
    const C_Coord target = player->getPos() + step;
    bool ate = false;
    if (menuBoard.getEntityType(target.x, target.y) == EID_CHEST && !(step == C_Coord(0, 0)))
    {
        menuBoard.deleteEntity(menuBoard.getEntityPtr(target.x, target.y), false);
        ate = true;
    }
    player->finalMove(step.x, step.y, true);
    if (!ate)
        return;
    placeReachableChest(menuBoard, player);
    initPieces(menuBoard);
}
