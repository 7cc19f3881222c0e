// Level designer's helper: finds a shortest move string that completes a level,
// by a breadth-first search over the game's own rules (headless). Each board is
// reached by replaying its moves from the level file.
//
//   solve <level file> [--level N] [--waits] [--max-nodes N] [--show MOVES]
//
// --show plays the given moves instead and prints the board after each.
//
// Prints the moves (U D L R, blank = wait) on success and exits 0.
#include <cstdlib>
#include <unistd.h>
#include <deque>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>

#include "entities/player.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/system.h"

namespace
{
// What tells two boards apart for the search: both layers cell by cell, every
// facing and touched flag, the picture each piece shows, the player's chests and
// item, and the gravity. State a piece does not show is not part of it, so the
// search may miss a solution; what it prints is always replayed by the game's
// own rules.
std::string boardKey(C_Board& board)
{
    std::string k;
    k.reserve(32 * 24 * 2 + 256);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y)
        {
            k += static_cast<char>(board.getEntityType(x, y));
            k += static_cast<char>(board.getEntityTypeG(x, y));
        }
    for (C_Entity* e : board.getEntities())
    {
        if (auto* d = dynamic_cast<C_DirectionalEntity*>(e))
        {
            k += static_cast<char>(d->getDirection().x + 2);
            k += static_cast<char>(d->getDirection().y + 2);
        }
        k += e->touched() ? '1' : '0';
        // What a piece shows tells its inner state (a broken floor, a pulled
        // lever, an open door); frames of animated pieces are left out.
        const C_DrawList look = e->getDrawList(C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
        if (look.size() > 0)
        {
            if (e->getAnimation() == nullptr)
                k += static_cast<char>(look.getSrc(0).x / 32 + 1);
            k += static_cast<char>(look.getSrc(0).y / 32 + 1);
            k += look.getPath(0);
        }
    }
    if (auto* p = dynamic_cast<C_Player*>(board.getPlayerPtr()))
    {
        k += std::to_string(p->getCollectedChests()) + "/" + std::to_string(p->getItemId());
        k += std::to_string(p->getPosX()) + "," + std::to_string(p->getPosY());
    }
    k += std::to_string(board.getGravity().x) + std::to_string(board.getGravity().y);
    return k;
}

// Plays one move the way the game screen does; false when the board has no player.
bool play(C_Board& board, char m)
{
    C_Entity* player = board.getPlayerPtr();
    if (player == nullptr)
        return false;
    if (m != ' ')
    {
        const int dx = m == 'L' ? -1 : m == 'R' ? 1 : 0;
        const int dy = m == 'U' ? -1 : m == 'D' ? 1 : 0;
        player->move(dx, dy, 0, false);
    }
    g_Game.updateObjects();
    return true;
}

// One character per cell for --show: the upper piece, else the ground piece.
void printBoard(C_Board& board)
{
    // By type id; a fireball shows as "~", a lowered block as "8".
    static const std::string chars = std::string(" @\\0xcHmg(<PF+sp1G#i!T~ofb]wWr}MDl*$eK:_`");
    for (int y = 0; y < 24; ++y)
    {
        std::string row;
        for (int x = 0; x < 32; ++x)
        {
            int id = board.getEntityType(x, y);
            if (id == 0)
            {
                id = board.getEntityTypeG(x, y);
                if (id == EID_STATICBLOCK)
                {
                    row += '8';
                    continue;
                }
            }
            row += (id >= 0 && id < static_cast<int>(chars.size())) ? chars[id] : '?';
        }
        if (row.find_first_not_of(' ') != std::string::npos)
            std::cerr << row << "\n";
    }
}

// The board after the given moves, replayed from the level file.
bool replay(const std::string& path, unsigned level, const std::string& moves)
{
    g_Game.currentLevel = level;
    g_Game.setState(STATE_PLAYING);
    if (!g_Game.fileIO.loadLevel(path, g_Game.board))
        return false;
    for (char m : moves)
    {
        if (!play(g_Game.board, m) || g_Game.getState() != STATE_PLAYING)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: solve <level file> [--level N] [--waits] [--max-nodes N]\n";
        return 2;
    }
    std::string path = argv[1];
    unsigned level = 1;
    bool waits = false;
    std::string show; // moves to play and print instead of searching
    size_t maxNodes = 200000;
    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc)
            level = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--waits")
            waits = true;
        else if (a == "--show" && i + 1 < argc)
            show = argv[++i];
        else if (a == "--max-nodes" && i + 1 < argc)
            maxNodes = static_cast<size_t>(std::atol(argv[++i]));
    }
    // Completing a level writes the options: keep them out of the user's folder.
    char support[] = "/tmp/mirvok-solve-XXXXXX";
    if (mkdtemp(support) != nullptr)
        C_FileIO::appSuppPath = std::string(support) + "/";
    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);
    std::clog.setstate(std::ios::failbit); // the loader's chatter
    std::streambuf* out = std::cout.rdbuf();
    std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());

    C_Board& board = g_Game.board;
    if (!replay(path, level, ""))
    {
        std::cout.rdbuf(out);
        std::cerr << "cannot load " << path << "\n";
        return 2;
    }
    if (!show.empty())
    {
        std::cout.rdbuf(out);
        printBoard(board);
        for (char m : show)
        {
            play(board, m);
            std::cerr << "after '" << m << "', state " << g_Game.getState() << "\n";
            printBoard(board);
            if (g_Game.getState() != STATE_PLAYING)
                break;
        }
        return g_Game.getState() == STATE_LEVEL_COMPLETE ? 0 : 1;
    }
    const std::string moves = waits ? "UDLR " : "UDLR";
    std::deque<std::string> queue;
    std::unordered_set<std::string> seen;
    seen.insert(boardKey(board));
    queue.emplace_back("");
    size_t expanded = 0;
    while (!queue.empty() && expanded < maxNodes)
    {
        const std::string node = queue.front();
        queue.pop_front();
        ++expanded;
        for (char m : moves)
        {
            if (!replay(path, level, node))
                break;
            play(board, m);
            const unsigned st = g_Game.getState();
            if (st == STATE_LEVEL_COMPLETE)
            {
                std::cout.rdbuf(out);
                std::cout << node + m << "\n";
                std::cerr << "solved in " << node.size() + 1 << " moves, " << expanded << " boards searched\n";
                return 0;
            }
            if (st == STATE_GAME_OVER)
                continue;
            if (seen.insert(boardKey(board)).second)
                queue.emplace_back(node + m);
        }
    }
    std::cout.rdbuf(out);
    std::cerr << "no solution found (" << expanded << " boards searched)\n";
    return 1;
}
