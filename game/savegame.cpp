// Saved games: the played board with every piece written as one text archive,
// one file per level of each set, and the open panel's choice between loading a
// saved game and replaying a solution file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/safefile.h"

void C_FileIO::saveLevelState(std::string path)
{
    // The secret level ships as a saved game of its own and is never saved over.
    if (g_Game.canAccessSecretLevel())
    {
        g_Game.showMessage("cantsave", 8);
        return;
    }
    if (path.empty())
    {
        // A level from a foreign file has no slot: saving it under a number would
        // overwrite another level's saved game.
        if (g_Game.isUnnumberedLevel())
        {
            g_Game.showMessage("cantsave", 8);
            return;
        }
        path = getSavePath();
    }
    std::clog << "Saving level at " << path << "..." << std::endl;
    if (g_Game.getState() == STATE_GAME_OVER)
        return;

    C_Board& board = g_Game.board;
    const long double previousPlayTime = board.playTime;
    board.playTime = std::difftime(std::time(nullptr), board.getStartTime());
    std::string error;
    bool archiveFailed = false;
    const bool ok = writeFileAtomically(
        path,
        [&](std::ostream& out) {
            if (!writeBoardArchive(out, board, &error))
            {
                archiveFailed = true;
                return false;
            }
            return true;
        },
        &error);
    if (ok)
    {
        g_Game.showMessage("gamesaved", 8);
        return;
    }
    // Nothing was replaced: the earlier saved game (if any) is still whole.
    board.playTime = previousPlayTime;
    if (archiveFailed)
        std::cout << "Error when serializing saved game: " << error << std::endl;
    g_Game.showMessage("cantsave", 8);
}

namespace
{
// What a load does to the pieces once the archive is read, shared by the trial
// read below and the real one so that the trial walks these steps too. Only
// board data is touched here: the trial runs it in a child process, where a
// sound or a drawing could wait forever on a lock another thread held at the fork.
void settleLoadedBoard(C_Board& board)
{
    C_Sea::updateCurrents(&board);
    std::vector<C_Entity*>& all = board.getEntities();
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
}

// A hand-edited archive can make the archive library itself write through a bad
// pointer, and a board that reads back "whole" can still hold pieces no check
// foresaw. So the first read, the settling and the release of the pieces run in
// a child process: whatever it meets there ends the child, never the game. True
// only when the child got through all of it; a child that could not be started
// leaves the in-process checks to do what they can.
bool trialReadSucceeds(const std::string& path, std::string& error)
{
    std::cout.flush();
    std::clog.flush();
    const pid_t child = fork();
    if (child < 0)
        return true;
    if (child == 0)
    {
        // A file that sends the reader round in circles is as damaged as one that crashes it.
        alarm(20);
        int status = 1;
        std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
        C_Board scratch;
        std::string ignored;
        if (in.is_open() && readBoardArchive(in, scratch, &ignored))
        {
            settleLoadedBoard(scratch);
            scratch.clear();
            status = 0;
        }
        // Straight out: nothing of the parent's (buffers, exit handlers) runs twice.
        _exit(status);
    }
    int status = 0;
    pid_t r;
    do
        r = waitpid(child, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFSIGNALED(status))
        error = "reading the file stopped the reader (signal " + std::to_string(WTERMSIG(status)) + ")";
    else
        error = "the board data is damaged";
    return false;
}
} // namespace

bool C_FileIO::loadSavedLevel(std::string path)
{
    if (g_Game.canAccessSecretLevel())
        path = levelsDir + "secret";
    if (path.empty())
        path = getSavePath();
    std::clog << "Loading saved level at " << path << "\n";
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in.is_open())
    {
        std::clog << "No save file found.\n";
        return false;
    }

    // Read the whole file first where a damaged save cannot hurt (a child
    // process, then a scratch board), so that it never touches the board in play;
    // only then read it again into the played board.
    std::string error;
    bool ok = trialReadSucceeds(path, error);
    if (ok)
    {
        C_Board scratch;
        ok = readBoardArchive(in, scratch, &error);
    }
    C_Board& board = g_Game.board;
    if (ok)
    {
        in.clear();
        in.seekg(0);
        board.clear();
        ok = readBoardArchive(in, board, &error);
    }
    in.close();
    if (ok)
    {
        board.setStartTime(std::time(nullptr));
        g_Game.showMessage("gameloaded", 8);
        settleLoadedBoard(board);
        // Beams are not trusted from the file: every laser lays its beam again.
        const std::vector<C_Entity*> lasers = board.getEntities(EID_LASER);
        for (C_Entity* laser : lasers)
            if (laser != nullptr)
                laser->update();
        g_Game.requestTileset(board.tileset);
        return true;
    }

    std::cout << "Error when de-serializing saved game: " << error << std::endl;
    // A level text file chosen in the open panel is simply loaded.
    if (loadLevel(path, *g_Game.getBoardPtr()))
        return true;
    std::cout << "Error when loading level: " << error << std::endl;
    g_Game.showMessage("cantload", 8);
    return false;
}

void C_FileIO::deleteSavedLevel(unsigned n)
{
    std::remove(getSavePath(n).c_str());
}

void C_FileIO::handleOpenDialogChoice(std::string path)
{
    std::cout << "Loading level from dialog at: " << path << "\n";
    if (isSolutionPath(path))
        loadSolution(path);
    else
        loadSavedLevel(path);
    setLevelNumFromName(g_Game.getBoardPtr()->getLevelName());
    g_Game.refreshWindowCaption();
}
