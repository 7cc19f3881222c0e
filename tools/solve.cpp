// Level designer's helper: finds a shortest move string that completes a level,
// by a breadth-first search over the game's own rules (headless). Each board
// reached is kept as a saved-game archive, so every piece's state takes part.
//
//   solve <level file> [--level N] [--waits] [--max-nodes N] [--avoid-deaths]
//
// Prints the moves (U D L R, blank = wait) on success and exits 0.
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include "game/system.h"

namespace
{
std::string snapshot(C_Board& board)
{
    board.solution.clear();
    board.playTime = 0;
    std::ostringstream out;
    writeBoardArchive(out, board);
    return out.str();
}

bool restore(C_Board& board, const std::string& state)
{
    board.clear();
    std::istringstream in(state);
    if (!readBoardArchive(in, board))
        return false;
    C_Sea::updateCurrents(&board);
    std::vector<C_Entity*>& all = board.getEntities();
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    const std::vector<C_Entity*> lasers = board.getEntities(EID_LASER);
    for (C_Entity* laser : lasers)
        laser->update();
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
    size_t maxNodes = 200000;
    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc)
            level = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--waits")
            waits = true;
        else if (a == "--max-nodes" && i + 1 < argc)
            maxNodes = static_cast<size_t>(std::atol(argv[++i]));
    }
    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);
    std::clog.setstate(std::ios::failbit); // the loader's chatter
    std::streambuf* out = std::cout.rdbuf();
    std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());

    g_Game.currentLevel = level;
    g_Game.setState(STATE_PLAYING);
    C_Board& board = g_Game.board;
    if (!g_Game.fileIO.loadLevel(path, board))
    {
        std::cout.rdbuf(out);
        std::cerr << "cannot load " << path << "\n";
        return 2;
    }
    const std::string moves = waits ? "UDLR " : "UDLR";
    std::deque<std::pair<std::string, std::string>> queue;
    std::unordered_set<size_t> seen;
    const std::string start = snapshot(board);
    seen.insert(std::hash<std::string>()(start));
    queue.emplace_back(start, "");
    size_t expanded = 0;
    while (!queue.empty() && expanded < maxNodes)
    {
        const auto node = queue.front();
        queue.pop_front();
        ++expanded;
        for (char m : moves)
        {
            if (!restore(board, node.first))
                continue;
            g_Game.setState(STATE_PLAYING);
            C_Entity* player = board.getPlayerPtr();
            if (player == nullptr)
                continue;
            if (m != ' ')
            {
                const int dx = m == 'L' ? -1 : m == 'R' ? 1 : 0;
                const int dy = m == 'U' ? -1 : m == 'D' ? 1 : 0;
                player->move(dx, dy, 0, false);
            }
            g_Game.updateObjects();
            const unsigned st = g_Game.getState();
            if (st == STATE_LEVEL_COMPLETE)
            {
                std::cout.rdbuf(out);
                std::cout << node.second + m << "\n";
                std::cerr << "solved in " << node.second.size() + 1 << " moves, " << expanded
                          << " boards searched\n";
                return 0;
            }
            if (st == STATE_GAME_OVER)
                continue;
            const std::string next = snapshot(board);
            if (seen.insert(std::hash<std::string>()(next)).second)
                queue.emplace_back(next, node.second + m);
        }
    }
    std::cout.rdbuf(out);
    std::cerr << "no solution found (" << expanded << " boards searched)\n";
    return 1;
}
