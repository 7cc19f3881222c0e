#pragma once

// The played level of a headless game, written as level text into a private
// folder and loaded by the level loader, so that a death reloads it for real
// (every piece destroyed and rebuilt) as in the game.
//
//   load({"@ c H"});
//   play("RRR");
//   EXPECT_EQ(g_Game.getState(), STATE_LEVEL_COMPLETE);

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "presentation/graphics.h"
#include "tests/game/gametest.h"
#include "tests/support/boardtext.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

class PieceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        C_Game::skipDelays = true;
        g_Game.fileIO.useDefaultLevels();
        g_Game.currentLevel = 1;
        g_Game.setSecretLevel(false);
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        C_Graphics::requestedTilesetName = "";
    }
    void TearDown() override
    {
        g_Game.board.clear();
        // Tests that play a tileset's rules name it; the next test starts without.
        C_Graphics::requestedTilesetName = "";
        g_Game.setState(STATE_PLAYING);
        g_Game.setSecretLevel(false);
        g_Game.currentLevel = 1;
        g_Game.recorder.enabled = false;
        g_Game.recorder.clear();
    }

    // Writes the rows as the file of level n and loads it as the played level;
    // the recorder is emptied afterwards, so a test hears only its own moves.
    bool load(const std::vector<std::string>& rows, bool wide = false, unsigned n = 1,
              const std::string& name = "Test")
    {
        std::string text = std::string(wide ? "*" : "") + name + "\n";
        const size_t width = wide ? 64 : 32;
        for (size_t y = 0; y < 24; ++y)
        {
            std::string row = y < rows.size() ? rows[y] : std::string();
            row.resize(width, ' ');
            text += row + "\n";
        }
        dir.write("levels/level" + std::to_string(n), text);
        g_Game.currentLevel = n;
        const bool ok = g_Game.loadCurrentLevel();
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.clear();
        return ok;
    }

    // Plays a move string as the game screen does (the controller's playMove):
    // each letter is recorded, a step of the player ("U", "D", "L", "R") or a
    // wait (a blank), then the world's turn. Once the level is no longer being
    // played the letters left do nothing.
    void play(const std::string& moves)
    {
        for (char m : moves)
            g_Game.playMove(m);
    }

    C_Board& board() { return g_Game.board; }
    C_Player* player() { return static_cast<C_Player*>(g_Game.getPlayerPtr()); }
    C_Coord playerPos() { return player() != nullptr ? player()->getPos() : C_Coord(-1, -1); }
    int upper(int x, int y) { return board().getEntityType(x, y); }
    int ground(int x, int y) { return board().getEntityTypeG(x, y); }
    template <class T> T* upperAt(int x, int y) { return static_cast<T*>(board().getEntityPtr(x, y)); }
    template <class T> T* groundAt(int x, int y) { return static_cast<T*>(board().getEntityPtrG(x, y)); }

    const std::vector<std::string>& sounds() const { return g_Game.recorder.sounds; }
    int heard(const std::string& name) const
    {
        return static_cast<int>(std::count(sounds().begin(), sounds().end(), name));
    }
    // Index of the first time the sound was heard, -1 if never.
    int firstHeard(const std::string& name) const
    {
        auto it = std::find(sounds().begin(), sounds().end(), name);
        return it == sounds().end() ? -1 : static_cast<int>(it - sounds().begin());
    }
    std::vector<std::string> deaths() const
    {
        std::vector<std::string> d;
        for (const auto& death : g_Game.recorder.deaths)
            d.push_back(death.image);
        return d;
    }
    bool animated(const std::string& image) const
    {
        for (const auto& a : g_Game.recorder.animations)
            if (a.image == image)
                return true;
        return false;
    }
    std::string rows(int w = 12, int h = 6) const
    {
        std::string s;
        for (const std::string& r : boardRows(g_Game.board, w, h))
            s += "|" + r + "|\n";
        return s;
    }

    TempDir dir;
};

// Writes a board to a saved-game archive and reads it into another board.
inline bool roundTrip(C_Board& from, C_Board& to)
{
    std::stringstream ss;
    if (!writeBoardArchive(ss, from))
        return false;
    to.clear();
    return readBoardArchive(ss, to);
}

// A saved board rewritten as an older program version would have written it:
// the class's version number in the archive becomes `version`, and the first
// `from` after the class's header (its fields, as text tokens) becomes `to`.
// Empty when the archive does not look as expected.
inline std::string asOlderVersion(const std::string& archive, const std::string& className, int version,
                                  const std::string& from, const std::string& to)
{
    const std::string header = std::to_string(className.size()) + " " + className + " 1 23";
    size_t at = archive.find(header);
    if (at == std::string::npos)
        return "";
    std::string s = archive;
    s.replace(at, header.size(), std::to_string(className.size()) + " " + className + " 1 " + std::to_string(version));
    size_t fields = s.find(from, at);
    if (fields == std::string::npos)
        return "";
    s.replace(fields, from.size(), to);
    return s;
}

inline std::string archiveText(C_Board& b)
{
    std::stringstream ss;
    writeBoardArchive(ss, b);
    return ss.str();
}

inline bool readArchiveText(const std::string& text, C_Board& to)
{
    std::stringstream ss(text);
    to.clear();
    return readBoardArchive(ss, to);
}
