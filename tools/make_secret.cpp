// Level designer's tool: the secret level ships as a saved game, so that it is
// reached only through the secret stairs and never listed as a level. This reads
// its level text and writes the board as a saved-game archive.
//
//   make_secret <level text> <archive to write>
//
// (tools/levels/src/secret.txt -> data/levels/secret). Exits 0 when written.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/system.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_secret <level text> <archive to write>\n";
        return 2;
    }
    C_Game::skipDelays = true;
    C_System::setMessageBoxesSilenced(true);

    C_Board board;
    if (!g_Game.fileIO.loadLevel(std::string(argv[1]), board))
    {
        std::cerr << "make_secret: cannot load the level " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::out | std::ios::binary | std::ios::trunc);
    std::string error;
    if (!out || !writeBoardArchive(out, board, &error))
    {
        std::cerr << "make_secret: cannot write " << argv[2] << ": " << error << "\n";
        return 1;
    }
    out.close();
    if (!out)
    {
        std::cerr << "make_secret: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "wrote " << argv[2] << " (" << board.getLevelName() << ")\n";
    return 0;
}
