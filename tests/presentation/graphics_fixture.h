// A private resource folder and a recording renderer for the front-end tests:
// the folder is made the working directory, as the game does at start.
#pragma once

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <string>

#include "presentation/fake_renderer.h"
#include "game/game.h"
#include "presentation/graphics.h"

class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldDir = boost::filesystem::current_path();
        dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("mirvok-gfx-%%%%%%%%");
        boost::filesystem::create_directories(dir);
        boost::filesystem::current_path(dir);
        resetGraphics();
        fake = new C_FakeRenderer();
        C_Graphics::gfx = fake;
    }

    void TearDown() override
    {
        C_Graphics::gfx = nullptr;
        delete fake;
        resetGraphics();
        boost::filesystem::current_path(oldDir);
        boost::system::error_code ec;
        boost::filesystem::remove_all(dir, ec);
    }

    static void resetGraphics()
    {
        C_Graphics::imageModDir.clear();
        C_Graphics::tilesets.assign(1, "");
        C_Graphics::currentTileset = 0;
        C_Graphics::defaultTileset = 0;
        C_Graphics::modImagesLoaded = false;
        C_Graphics::requestedTilesetName = "";
        C_Graphics::queuing = false;
        C_Graphics::animationQueue.clear();
        C_Graphics::setCalendarDate(0, 0);
    }

    // An (empty) picture file under the private resource folder.
    void touch(const std::string& rel)
    {
        const boost::filesystem::path p = dir / rel;
        boost::filesystem::create_directories(p.parent_path());
        std::ofstream(p.string()) << "";
    }

    boost::filesystem::path oldDir;
    boost::filesystem::path dir;
    C_FakeRenderer* fake = nullptr;
};

// The same, with the game in play on its own board: board drawings, slides and
// animations all work on the played board, and delays only add up.
class PlayingTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        C_Game::skipDelays = true;
        g_Game.recorder.clear();
        g_Game.recorder.enabled = true;
        g_Game.setState(STATE_PLAYING);
        g_Game.eraseMessage();
        g_Game.messageFrames = 0;
    }
    void TearDown() override
    {
        board.clear();
        g_Game.recorder.enabled = false;
        g_Game.setState(STATE_MAIN_MENU);
        GraphicsTest::TearDown();
    }

    C_Board& board = g_Game.board;
};
