// Entry point: start the controller, run the interface loop, stop.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

#include "game/game.h"
#include "presentation/screen_presenter.h"

int main(int, char**)
{
    srand(static_cast<unsigned>(time(0)));
    int status = 0;
    // The window, its screens and the sound: the controller asks for them
    // through this presenter from now on.
    g_Game.setPresenter(std::unique_ptr<C_Presenter>(new C_ScreenPresenter()));
    std::clog << "g_Game.init() starting...\n";
    if (g_Game.init())
    {
        std::clog << "...done.\n";
        std::clog << "g_Game.start() starting...\n";
        g_Game.start();
        std::clog << "...done.\n";
        std::clog << "g_Game.cleanUp() starting...\n";
        g_Game.cleanUp();
        std::clog << "...done.\n";
    }
    else
    {
        std::clog << "Error initializing game." << std::flush;
        g_Game.cleanUp();
        // A start that failed is not a success for whoever started the game.
        status = 1;
    }
    // Upload threads may still be running; they are not waited for. Ending here,
    // without running the static destructors, keeps them from touching a torn
    // down controller.
    std::cout.flush();
    std::clog.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
