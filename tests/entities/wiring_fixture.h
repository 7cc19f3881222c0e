#pragma once

// Shared set-up for the tests of switches, fences and gravity pieces: a level
// built from rows of level characters on the played board, with connection
// groups set before the pieces' init (as the level loader does), and the
// controller's recorder switched on.

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "tests/support/boardtext.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

typedef std::vector<std::pair<char, C_Coord> > Group;

// A piece whose toggle kills the player, standing in for any group member whose
// toggle can end the game (a laser tracing into the player, a raised block).
class C_KillOnToggle : public C_Entity
{
public:
    C_KillOnToggle(int x, int y, C_Board* board) : C_Entity(x, y, board) {}
    int getId() override { return EID_PUSHBLOCK; }
    std::string getImage() override { return "tiles/pushblock.png"; }
    void toggle(C_Entity*) override { g_Game.playerDied("laserdeath.png", 4, 100); }
};

class WiringTest : public ::testing::Test
{
protected:
    C_Board& board = g_Game.board;

    void SetUp() override
    {
        C_Game::skipDelays = true;
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        savedLevelsDir = g_Game.fileIO.levelsDir;
    }

    void TearDown() override
    {
        g_Game.recorder.enabled = false;
        g_Game.recorder.clear();
        g_Game.board.clear();
        g_Game.fileIO.levelsDir = savedLevelsDir;
        if (!levelDir.empty())
        {
            std::remove((levelDir + "/level1").c_str());
            rmdir(levelDir.c_str());
        }
        g_Game.setState(STATE_PLAYING);
    }

    // The level: rows of characters, then one group per connection line, then
    // the pieces' init in list order, stopping at a death as the loader does.
    void build(const std::vector<std::string>& rows, const std::vector<Group>& groups = {}, bool wide = false)
    {
        fillBoard(board, rows, wide, false);
        int number = 1;
        for (const Group& g : groups)
            connectGroup(board, number++, g);
        initBoard(board);
        g_Game.recorder.clear();
    }

    // A death reloads level 1 for real, so that code still holding pieces of the
    // old level after a death would be touching freed objects.
    void provideLevelForReload()
    {
        char tmpl[] = "/tmp/mirvok-wiring-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        ASSERT_NE(dir, nullptr);
        levelDir = dir;
        std::ofstream out(levelDir + "/level1", std::ios::binary);
        out << "Reloaded\n";
        for (int y = 0; y < 24; ++y)
            out << (y == 1 ? std::string("  @") + std::string(29, ' ') : std::string(32, ' ')) << "\n";
        out.close();
        g_Game.fileIO.levelsDir = levelDir + "/";
        g_Game.currentLevel = 1;
    }

    template <class T> T* upper(int x, int y) { return dynamic_cast<T*>(board.getEntityPtr(x, y)); }
    template <class T> T* ground(int x, int y) { return dynamic_cast<T*>(board.getEntityPtrG(x, y)); }

    // Adds a hand-made piece to the board's lists and upper layer.
    void place(C_Entity* e)
    {
        board.addEntity(e);
        board.setEntityPtr(e, e->getPos());
    }

    static int heard(const std::string& sound)
    {
        const std::vector<std::string>& s = g_Game.recorder.sounds;
        return static_cast<int>(std::count(s.begin(), s.end(), sound));
    }

    static std::vector<C_GameRecorder::Animation> animationsOf(const std::string& image)
    {
        std::vector<C_GameRecorder::Animation> out;
        for (const C_GameRecorder::Animation& a : g_Game.recorder.animations)
            if (a.image == image)
                out.push_back(a);
        return out;
    }

    void turn() { board.updateObjects(); }

    // Saves the board and reads it back into scratch.
    static void roundTrip(C_Board& from, C_Board& scratch)
    {
        std::stringstream file;
        std::string error;
        ASSERT_TRUE(writeBoardArchive(file, from, &error)) << error;
        ASSERT_TRUE(readBoardArchive(file, scratch, &error)) << error;
    }

    std::string rows() const
    {
        std::string s;
        for (const std::string& r : boardRows(board, 10, 6))
            s += "|" + r + "|\n";
        return s;
    }

private:
    std::string savedLevelsDir;
    std::string levelDir;
};
