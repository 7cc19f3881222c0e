// A presenter that only writes down what the controller asks of it, for the
// tests that check what the screen and the speakers are told, and when.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Const.h"
#include "framework/entity.h"
#include "game/presenter.h"

struct ListeningPresenter : C_Presenter
{
    std::vector<std::string>* heard;
    // Where the piece of each tile animation stood when it was asked for.
    std::vector<C_Coord> animatedAt;
    // Runs at every delay, while the frame before it is on screen.
    std::function<void()> onDelay;
    explicit ListeningPresenter(std::vector<std::string>* to) : heard(to) {}
    bool init() override { return true; }
    void run() override {}
    void cleanUp() override {}
    void playSound(const std::string& file) override { heard->push_back("sound " + file); }
    void delay(unsigned ms) override
    {
        heard->push_back("delay " + std::to_string(ms));
        if (onDelay)
            onDelay();
    }
    void redraw(C_Entity*) override {}
    void saveMinimap() override {}
    void animateTile(C_Entity* piece, const std::string& image, int, int, const C_Rect&, const C_Rect&,
                     const C_Coord&, bool, bool, C_Board*) override
    {
        heard->push_back("animation " + image);
        animatedAt.push_back(piece != nullptr ? piece->getPos() : C_Coord(-1, -1));
    }
    void startAnimationQueue() override {}
    void flushAnimationQueue() override {}
    void saveScreenshot() override { heard->push_back("screenshot"); }
    void centreCamera(int, int) override {}
    std::string getCurrentTileset() override { return ""; }
    void requestTileset(const std::string&) override {}
    void setWindowTitle(const std::string&) override {}
    bool showMessageBox(const std::string&, const std::string&) override { return false; }
    void clearEventQueue() override { heard->push_back("drop input"); }
    bool replayStopRequested() override { return false; }
};
