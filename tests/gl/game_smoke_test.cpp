// The whole game, started as a player would start it, under the test's X
// server: the real executable plays short levels of its own through the
// welcome, a completed level, a death and its retry, a save with Escape and
// its resume, the level select, the preferences, the controls and the quit.
// Keys are typed into its window; a screenshot of each screen is kept in the
// build folder ("smoke/") for people to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <boost/filesystem.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gl/kept_pictures.h"
#include "presentation/level_file.h"

namespace fs = boost::filesystem;

namespace
{
// Runs a fixed helper command and returns what it printed.
std::string output(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr)
        out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

bool have(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void writeLevel(const fs::path& file, const std::string& name, const std::vector<std::string>& rows)
{
    writeLevelFile(file.string(), name, rows);
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class GameSmoke : public testing::Test
{
protected:
    void SetUp() override
    {
        build = testProgramDir();
        game = fs::path(build) / "mirvok";
        if (!fs::exists(game) || !have("xdotool") || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs the game executable, xdotool and an X display";
        shots = fs::path(build) / "smoke";
        fs::create_directories(shots);

        // A resource folder of its own beside a copy of the executable (the
        // game finds its data next to itself), with the game's pictures and
        // sounds and short levels made here.
        root = fs::temp_directory_path() / fs::unique_path("mirvok-smoke-%%%%%%");
        fs::path data = root / "data";
        fs::create_directories(data / "levels" / "user");
        fs::path source = fs::path(MIRVOK_SOURCE_DIR) / "data";
        fs::create_symlink(source / "images", data / "images");
        fs::create_symlink(source / "sounds", data / "sounds");
        writeLevel(data / "levels" / "level0", "Locked", {});
        writeLevel(data / "levels" / "menu", "menu", {});
        writeLevel(data / "levels" / "level1", "She stepped into the darkness...", {"@ c H"});
        writeLevel(data / "levels" / "level2", "Fire and stairs", {"@F", "   H"});
        writeLevel(data / "levels" / "level3", "Third", {"@"});
        writeLevel(data / "levels" / "user" / "level1", "A user level", {"@ H"});
        fs::copy_file(game, root / "mirvok");
        support = root / "xdg";
        fs::create_directories(support);
    }

    void TearDown() override
    {
        if (HasFailure())
        {
            std::ifstream log((root / "game.log").string());
            std::cout << "Game log:\n" << log.rdbuf() << "\nwindow " << window << "\n"
                      << output("xwininfo -root -tree 2>&1 | head -40") << "\n";
        }
        if (pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!root.empty())
            fs::remove_all(root);
    }

    void start()
    {
        pid = fork();
        if (pid == 0)
        {
            setenv("XDG_DATA_HOME", support.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LANG", "C", 1);
            std::string log = (root / "game.log").string();
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
            {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            std::string exe = (root / "mirvok").string();
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // By process: the test program may have a window of its own on this display.
        window = output("timeout 30 xdotool search --sync --all --onlyvisible --pid " + std::to_string(pid) + " --name '^mirvok' | head -1");
    }

    std::string caption() { return output("xdotool getwindowname " + window + " 2>/dev/null"); }

    // Waits (at most 20 s) for the window caption to contain text.
    bool waitForCaption(const std::string& text)
    {
        for (int i = 0; i < 200; ++i)
        {
            if (caption().find(text) != std::string::npos)
                return true;
            pause(100);
        }
        ADD_FAILURE() << "caption \"" << caption() << "\" never showed \"" << text << "\"";
        return false;
    }

    // Types keys one by one, letting each screen switch (a fade, an iris) end.
    void keys(const std::vector<std::string>& names, int settleMs = 2500)
    {
        for (const std::string& k : names)
        {
            std::system(("xdotool windowfocus --sync " + window + " key " + k + " >/dev/null 2>&1").c_str());
            pause(settleMs);
        }
    }

    // Moves the pointer to (x, y) of the window in two motions, then clicks.
    void clickAt(int x, int y)
    {
        std::string to = " mousemove --window " + window + " ";
        std::system(("xdotool" + to + std::to_string(x - 20) + " " + std::to_string(y - 10) + " >/dev/null 2>&1").c_str());
        pause(300);
        std::system(("xdotool" + to + std::to_string(x) + " " + std::to_string(y) + " >/dev/null 2>&1").c_str());
        pause(300);
        std::system("xdotool click 1 >/dev/null 2>&1");
        pause(2500);
    }

    // A screenshot of the window for people to look at; true when the window
    // shows something other than black.
    bool screenshot(const std::string& name)
    {
        std::string file = (shots / (name + ".png")).string();
        if (!have("import"))
            return true;
        std::system(("import -window " + window + " " + file + " >/dev/null 2>&1").c_str());
        SDL_Surface* s = IMG_Load(file.c_str());
        if (s == nullptr)
            return false;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        bool lit = false;
        const Uint8* px = static_cast<const Uint8*>(rgb->pixels);
        for (int y = 0; y < rgb->h && !lit; y += 16)
            for (int x = 0; x < rgb->w && !lit; x += 16)
            {
                const Uint8* p = px + y * rgb->pitch + x * 4;
                lit = p[0] > 40 || p[1] > 40 || p[2] > 40;
            }
        SDL_FreeSurface(rgb);
        return lit;
    }

    // The colour at (x, y) of a kept screenshot, as 0xRRGGBB; -1 when unreadable.
    long colourAt(const std::string& name, int x, int y)
    {
        SDL_Surface* s = IMG_Load((shots / (name + ".png")).string().c_str());
        if (s == nullptr)
            return -1;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        long colour = -1;
        if (x < rgb->w && y < rgb->h)
        {
            const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
            colour = (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
        }
        SDL_FreeSurface(rgb);
        return colour;
    }

    int finish()
    {
        int status = -1;
        for (int i = 0; i < 300; ++i)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            pause(100);
        }
        return -1;
    }

    std::string build;
    fs::path game, root, support, shots;
    pid_t pid = -1;
    std::string window;
};
}

TEST_F(GameSmoke, AWholeGameFromTheMainMenuToQuit)
{
    start();
    ASSERT_FALSE(window.empty()) << "no game window";
    ASSERT_TRUE(waitForCaption("mirvok"));
    pause(2500);
    EXPECT_TRUE(screenshot("01_main_menu"));

    // The first game goes through the welcome screen.
    keys({"p"});
    EXPECT_TRUE(screenshot("02_welcome"));
    keys({"c"});
    ASSERT_TRUE(waitForCaption("level 1 - She stepped into the darkness..."));
    EXPECT_TRUE(screenshot("03_level_1"));

    // Collect the chest and take the stairs: level 2 follows.
    keys({"Right", "Right", "Right"}, 400);
    keys({"Right"});
    ASSERT_TRUE(waitForCaption("level 2 - Fire and stairs"));
    EXPECT_TRUE(screenshot("04_level_2"));

    // Into the fire: the game-over screen, then a retry.
    keys({"Right"}, 4500);
    EXPECT_TRUE(screenshot("05_game_over"));
    keys({"r"});
    EXPECT_TRUE(screenshot("06_retry"));

    // One step, then Escape saves; Play resumes the saved game.
    keys({"Down", "Escape"});
    ASSERT_TRUE(waitForCaption("mirvok"));
    EXPECT_TRUE(fs::exists(support / "mirvok" / "save" / "level2"));
    keys({"p"});
    ASSERT_TRUE(waitForCaption("level 2"));
    keys({"Right", "Right"}, 400);
    keys({"Right"});
    ASSERT_TRUE(waitForCaption("level 3 - Third"));

    // Back to the menu, then the level select, preferences and controls.
    keys({"Escape"});
    keys({"l"});
    EXPECT_TRUE(screenshot("07_level_select"));
    keys({"m", "r"});
    EXPECT_TRUE(screenshot("08_preferences"));
    keys({"Return"});
    // The controls by mouse: the pointer moves onto the button, then clicks.
    clickAt(512, 600);
    EXPECT_TRUE(screenshot("09_controls"));
    // Where the main menu shows its Play button the controls screen shows its help.
    if (have("import"))
    {
        EXPECT_NE(colourAt("09_controls", 512, 420), colourAt("01_main_menu", 512, 420));
    }
    keys({"m", "q"}, 1500);

    EXPECT_EQ(finish(), 0);
    // The attempts recorded on the way were kept in the record file as they were made.
    EXPECT_TRUE(fs::exists(support / "mirvok" / "solution"));
    std::ifstream log((root / "game.log").string());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("g_Game.cleanUp() starting"), std::string::npos) << text;
}

TEST_F(GameSmoke, AnInterruptOnAnyScreenEndsTheGameAndWritesTheOptions)
{
    start();
    ASSERT_FALSE(window.empty()) << "no game window";
    ASSERT_TRUE(waitForCaption("mirvok"));
    pause(2000);
    keys({"l"});
    // SDL turns the interrupt into the same quit event as the window's close button.
    kill(pid, SIGINT);
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(fs::exists(support / "mirvok" / "options"));
    // No attempt was made, so there is no record to keep.
    EXPECT_FALSE(fs::exists(support / "mirvok" / "solution"));
}
