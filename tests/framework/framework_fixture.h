#pragma once

#include "entities/entities.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include "tests/support/boardtext.h"
#include "game/record.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A headless game in play, recording what the pieces ask of it.
class FrameworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        C_Game::skipDelays = true;
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        g_Game.setState(STATE_PLAYING);
    }
    void TearDown() override
    {
        g_Game.setState(STATE_PLAYING);
        g_Game.recorder.enabled = false;
        g_Game.recorder.clear();
    }

    int soundCount(const std::string& name) const
    {
        const std::vector<std::string>& s = g_Game.recorder.sounds;
        return static_cast<int>(std::count(s.begin(), s.end(), name));
    }

    C_Board board;
};

// A piece with nothing but the base rules, so that the framework's own behaviour
// is seen without any piece class's hooks. Its id and the few per-class answers
// the protocol asks for are set by the test.
class TestMover : public C_Entity
{
public:
    TestMover(int x, int y, C_Board* b, int id = EID_PLAYER) : C_Entity(x, y, b), id(id) {}

    int getId() override { return id; }
    std::string getImage() override { return "tiles/test.png"; }
    bool canPass(int groundId) override
    {
        return std::find(passes.begin(), passes.end(), groundId) != passes.end();
    }
    bool canCover(int x, int y) override { return cover ? cover(x, y) : false; }
    void update() override
    {
        if (onUpdate)
            onUpdate(this);
    }
    void postMove(bool pushed, int flags) override
    {
        C_Entity::postMove(pushed, flags);
        if (onPostMove)
            onPostMove(this);
    }
    void endTurn() override
    {
        C_Entity::endTurn();
        if (onEndTurn)
            onEndTurn(this);
    }

    int id;
    std::vector<int> passes;
    std::function<bool(int, int)> cover;
    std::function<void(TestMover*)> onUpdate;
    std::function<void(TestMover*)> onPostMove;
    std::function<void(TestMover*)> onEndTurn;
};

// Lists a test mover on the board and stands it in the upper layer.
inline TestMover* placeMover(C_Board& board, int x, int y, int id = EID_PLAYER)
{
    TestMover* m = new TestMover(x, y, &board, id);
    board.addEntity(m);
    board.setEntityPtr(m, x, y);
    return m;
}
