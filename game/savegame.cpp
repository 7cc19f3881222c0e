// Saved games: the played board with every piece written as one text archive,
// one file per level of each set, and the open panel's choice between loading a
// saved game and replaying a solution file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "entities/sea_whirlpools.h"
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
    // A board without its player (what a failed load can leave) is no game to
    // keep, and must never replace a saved game that is one.
    if (board.getPlayerPtr() == nullptr)
    {
        g_Game.showMessage("cantsave", 8);
        return;
    }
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

// A saved game is a text archive, which begins with its signature: the length
// of the word, a blank and the word. A file that does not is something else (a
// level text chosen in the open panel); one that does is never read as a level,
// however damaged it is.
bool isSavedGameArchive(const std::string& bytes)
{
    static const std::string signature = "22 serialization::archive";
    const std::string::size_type start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string::npos && bytes.compare(start, signature.size(), signature) == 0;
}

// The board a save must give back: one with its player. The version gate reads
// boards of old versions as empty, and an empty board must never be played,
// nor saved over the file it came from.
bool playable(C_Board& board, std::string& error)
{
    if (board.getPlayerPtr() != nullptr)
        return true;
    error = "the saved board holds no player (an old or foreign version)";
    return false;
}

// A hand-edited archive can make the archive library itself write through a
// stale pointer, and that does not always crash: the memory it writes over may
// be the reader's own. So the file is read only in a child process: whatever it
// meets there ends the child, never the game. The child reads the bytes, checks
// the board, writes it out again with the game's own writer, and settles and
// releases its pieces; the game then reads only that fresh copy, an archive as
// the game itself writes them. False, with the reason in error, when the child
// did not get through all of it. A child that could not be started leaves the
// file's own bytes to the in-process checks.
bool readInAChild(const std::string& bytes, std::string& clean, std::string& error)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        clean = bytes;
        return true;
    }
    std::cout.flush();
    std::clog.flush();
    const pid_t child = fork();
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        clean = bytes;
        return true;
    }
    if (child == 0)
    {
        close(fds[0]);
        // A file that sends the reader round in circles is as damaged as one that crashes it.
        alarm(20);
        int status = 1;
        C_Board scratch;
        std::string ignored;
        std::ostringstream copy;
        if (readBoardArchive(bytes, scratch, &ignored) && writeBoardArchive(copy, scratch, &ignored))
        {
            settleLoadedBoard(scratch);
            scratch.clear();
            const std::string text = copy.str();
            if (writeAllTo(fds[1], text.data(), text.size()))
                status = 0;
        }
        // Straight out: nothing of the parent's (buffers, exit handlers) runs twice.
        _exit(status);
    }
    close(fds[1]);
    clean.clear();
    bool tooLarge = false;
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // The copy of a board is no larger than a file the game would read.
        if (clean.size() + static_cast<std::size_t>(n) > 2 * C_FileLimit::SAVED_GAME)
        {
            tooLarge = true;
            kill(child, SIGKILL);
            break;
        }
        clean.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    pid_t r;
    do
        r = waitpid(child, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !tooLarge)
        return true;
    clean.clear();
    if (r == child && WIFSIGNALED(status) && !tooLarge)
        error = "reading the file stopped the reader (signal " + std::to_string(WTERMSIG(status)) + ")";
    else
        error = "the board data is damaged";
    return false;
}

// A file in the support folder's save folders that is no saved game (damaged,
// cut short, of another version, zeroed by a power cut) is kept aside, so that
// the next save of its level does not write over what it may still hold.
// Files chosen elsewhere are the player's own and are left where they are.
void keepDamagedSave(const std::string& path)
{
    if (C_FileIO::appSuppPath.empty())
        return;
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    const fs::path saves = fs::weakly_canonical(fs::absolute(C_FileIO::appSuppPath + "save"), ec);
    const fs::path file = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec)
        return;
    const std::string prefix = saves.string() + "/";
    if (file.string().compare(0, prefix.size(), prefix) == 0)
        keepAside(path);
}
} // namespace

bool C_FileIO::loadSavedLevel(std::string path)
{
    if (g_Game.canAccessSecretLevel())
        path = levelsDir + "secret";
    if (path.empty())
        path = getSavePath();
    std::clog << "Loading saved level at " << path << "\n";
    // The file is read once; everything below works from these bytes.
    std::string bytes, error;
    const C_ReadResult read = readFileBounded(path, C_FileLimit::SAVED_GAME, bytes, &error);
    if (read == C_ReadResult::Missing || read == C_ReadResult::Failed)
    {
        std::clog << "No save file found.\n";
        return false;
    }
    C_Board& board = g_Game.board;
    bool archive = read == C_ReadResult::TooLarge;
    bool ok = false;
    if (read == C_ReadResult::Ok && !isSavedGameArchive(bytes))
        error = "the file is not a saved game";
    else if (read == C_ReadResult::Ok)
    {
        archive = true;
        // Read the whole file first where a damaged save cannot hurt (a child
        // process, then a scratch board), so that it never touches the board in
        // play; only then read the child's copy into the played board.
        std::string clean;
        ok = readInAChild(bytes, clean, error);
        if (ok)
        {
            C_Board scratch;
            ok = readBoardArchive(clean, scratch, &error) && playable(scratch, error);
        }
        if (ok)
        {
            board.clear();
            ok = readBoardArchive(clean, board, &error) && playable(board, error);
            if (!ok)
                board.clear();
        }
    }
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
    if (read == C_ReadResult::Ok && !archive)
    {
        // A level text file chosen in the open panel is simply loaded. One that
        // is no level either is found out on a board of its own, so the game in
        // play goes on as it was.
        C_Board trial;
        if (loadLevelText(bytes, path, trial) && loadLevelText(bytes, path, *g_Game.getBoardPtr()))
            return true;
        g_Game.requestTileset(g_Game.getBoardPtr()->tileset);
    }
    if (read != C_ReadResult::NotRegular)
        keepDamagedSave(path);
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
