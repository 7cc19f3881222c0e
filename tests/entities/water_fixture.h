#pragma once

// Levels with water, doors and bridges: the played level written as level text
// (with its connection lines) and loaded by the level loader, so that a death
// reloads it for real.

#include "tests/entities/piece_fixture.h"

class WaterTest : public PieceTest
{
protected:
    // Rows of level characters followed by connection lines such as
    // "{u(2,1), g(5,1)}" (columns and rows counted from 1, as in a level file).
    bool loadLevel(const std::vector<std::string>& rows, const std::vector<std::string>& connections = {},
                   bool wide = false)
    {
        std::string text = std::string(wide ? "*" : "") + "Water\n";
        const size_t width = wide ? 64 : 32;
        for (size_t y = 0; y < 24; ++y)
        {
            std::string row = y < rows.size() ? rows[y] : std::string();
            row.resize(width, ' ');
            text += row + "\n";
        }
        for (const std::string& c : connections)
            text += c + "\n";
        dir.write("levels/level1", text);
        g_Game.currentLevel = 1;
        const bool ok = g_Game.loadCurrentLevel();
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.clear();
        return ok;
    }

    C_Sea* sea(int x, int y)
    {
        C_Entity* g = board().getEntityPtrG(x, y);
        return g != nullptr && g->getId() == EID_SEA ? static_cast<C_Sea*>(g) : nullptr;
    }
    C_Coord currentAt(int x, int y)
    {
        C_Sea* s = sea(x, y);
        return s != nullptr ? s->getCurrent() : C_Coord(-9, -9);
    }
    std::vector<C_GameRecorder::Animation> animationsOf(const std::string& image) const
    {
        std::vector<C_GameRecorder::Animation> out;
        for (const C_GameRecorder::Animation& a : g_Game.recorder.animations)
            if (a.image == image)
                out.push_back(a);
        return out;
    }
    // The one tile animation of that picture asked for since the recorder was
    // last cleared, played with these frames, frame time and direction (and on
    // that piece, when one is given).
    void expectOneAnimation(const std::string& image, int steps, int ms, bool reverse, C_Entity* on = nullptr) const
    {
        const std::vector<C_GameRecorder::Animation> found = animationsOf(image);
        ASSERT_EQ(found.size(), 1u) << image;
        EXPECT_EQ(found[0].steps, steps) << image;
        EXPECT_EQ(found[0].ms, ms) << image;
        EXPECT_EQ(found[0].reverse, reverse) << image;
        if (on != nullptr)
        {
            EXPECT_EQ(found[0].entity, on) << image;
        }
    }
    // One turn of the world without a step of the player.
    void turn() { g_Game.updateObjects(); }
};
