/*
 * Converts between rows of level characters and a live board, in both directions. Filling places
 * all pieces before gravity is set and the init pass runs, so an init can look at neighbours in
 * any direction. The init pass depends on the global game state as well as on the board.
 */
#include "tests/support/boardtext.h"
#include "entities/entities.h"
#include "framework/entity.h"
#include "game/game.h"

namespace
{
// One level character per class id, for drawing a board as text.
char charOf(C_Entity* e)
{
    // Indexed by class id, so the order must follow the ids: id 1 draws '@'. The list has no
    // terminating zero, so sizeof is exactly the number of entries.
    static const char table[] = {' ', '@', '\\', '0', 'x', 'c', 'H', 'm', 'g', '(', '<', 'P', 'F', '+',
                                 's', 'p', '1', 'G', '#', 'i', '!', 'T', '~', 'o', 'f', 'b', '[', 'w',
                                 'W', 'r', '{', 'M', 'd', 'l', '*', '$', 'e', 'K', ':', '_', '`'};
    int id = e->getId();
    return id >= 0 && id < static_cast<int>(sizeof(table)) ? table[id] : '?';
}
}

bool fillBoard(C_Board& board, const std::vector<std::string>& rows, bool wide, bool runInit)
{
    board.clear();
    bool ok = rows.size() <= static_cast<size_t>(BOARD_HEIGHT);
    int perCell = wide ? 2 : 1;
    for (size_t y = 0; y < rows.size() && y < static_cast<size_t>(BOARD_HEIGHT); y++)
    {
        const std::string& row = rows[y];
        if (row.size() > static_cast<size_t>(BOARD_WIDTH * perCell))
            ok = false;
        for (size_t i = 0; i < row.size() && i < static_cast<size_t>(BOARD_WIDTH * perCell); i++)
        {
            char c = row[i];
            if (c == ' ')
                continue;
            // In a wide board characters 6 and 7 both land in column 3.
            int x = static_cast<int>(i) / perCell;
            if (!board.addEntity(x, static_cast<int>(y), c))
                ok = false;
        }
        // Keeps the row as given, including blanks and any characters past the board's width.
        board.levelData += row + "\n";
    }
    board.setGravity(C_Coord(0, 1));
    if (runInit)
        initBoard(board);
    return ok;
}

void initBoard(C_Board& board)
{
    // As the loader does: stop at a death, skip pieces that an earlier init removed.
    const std::vector<C_Entity*> all = board.getEntities();
    for (C_Entity* e : all)
    {
        // The loop walks a copy, so a pointer may be stale; look it up in the live list before
        // using it.
        if (!board.isListed(e))
            continue;
        e->init();
        // Leaves the currents uncomputed too. The state is not reset here, so a game over left
        // from earlier ends the pass after one piece.
        if (g_Game.getState() == STATE_GAME_OVER)
            return;
    }
    C_Sea::updateCurrents(&board);
}

void connectGroup(C_Board& board, int group, const std::vector<std::pair<char, C_Coord> >& members)
{
    for (const auto& m : members)
    {
        C_Entity* e = m.first == 'g' ? board.getEntityPtrG(m.second) : board.getEntityPtr(m.second);
        // A cell without a piece is passed over silently.
        if (e != nullptr)
            e->setBuddy(group);
    }
}

std::vector<std::string> boardRows(const C_Board& board, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++)
    {
        std::string row;
        for (int x = 0; x < width; x++)
        {
            // A wide board's "i@" comes back as "@".
            C_Entity* e = board.getEntityPtr(x, y);
            if (e == nullptr)
                e = board.getEntityPtrG(x, y);
            row += e ? charOf(e) : ' ';
        }
        rows.push_back(row);
    }
    return rows;
}
