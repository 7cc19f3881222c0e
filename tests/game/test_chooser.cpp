// The file choosers run as an outside program. A fake chooser first on PATH
// stands in for it: it writes its arguments to a file and answers as told.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "game/system.h"
#include "gametest.h"

namespace
{
// Polls the way the interface loop does between frames until the chooser has
// ended. The bound only keeps a broken chooser from hanging the test run.
int pollUntilClosed()
{
    int handled = 0;
    for (int i = 0; i < 2000 && C_System::dialogOpen(); ++i)
    {
        handled += C_System::pollDialogs();
        usleep(5000);
    }
    return handled;
}

struct FakeChooser
{
    TempDir tmp{false};
    std::string bin;
    std::unique_ptr<ScopedEnv> path;
    std::unique_ptr<ScopedEnv> home;

    FakeChooser()
    {
        bin = tmp.mkdir("bin");
        path.reset(new ScopedEnv("PATH", bin.c_str()));
        home.reset(new ScopedEnv("HOME", "/home/tester"));
    }
    // A chooser called name that prints out and exits with status.
    void install(const std::string& name, const std::string& out, int status)
    {
        const std::string file = tmp.write("bin/" + name,
                                           "#!/bin/sh\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + tmp.path + "args\n"
                                           "printf '" + out + "'\n"
                                           "exit " + std::to_string(status) + "\n");
        chmod(file.c_str(), 0755);
    }
    std::string args() const { return tmp.read("args"); }
};
} // namespace

TEST(FileChooser, ConfirmedOpenPassesThePathOnPoll)
{
    FakeChooser fake;
    fake.install("zenity", "/home/tester/saves/level 3\\n", 0);
    std::vector<std::string> chosen;
    C_System::presentOpenDialog([&](std::string p) { chosen.push_back(p); });
    // The call returns at once; nothing is handed over before the game polls.
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(pollUntilClosed(), 1);
    EXPECT_EQ(chosen, (std::vector<std::string>{"/home/tester/saves/level 3"}));
    EXPECT_EQ(fake.args(), "--file-selection\n--title=Choose a saved level to load.\n");
}

TEST(FileChooser, CancelCallsNothing)
{
    // A cancel (status 1) is quiet; any other status is a failure that is
    // logged. Neither calls the handler, even with a path printed.
    const struct
    {
        int status;
        bool logged;
    } cases[] = {{1, false}, {2, true}, {127, true}};
    for (const auto& c : cases)
    {
        FakeChooser fake;
        fake.install("zenity", "/home/tester/saves/level3\\n", c.status);
        int calls = 0;
        testing::internal::CaptureStderr();
        C_System::presentOpenDialog([&](std::string) { ++calls; });
        EXPECT_EQ(pollUntilClosed(), 0) << c.status;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls, 0) << c.status;
        EXPECT_FALSE(C_System::dialogOpen());
        EXPECT_EQ(log.find("The file chooser failed") != std::string::npos, c.logged) << c.status << ": " << log;
    }
}

TEST(FileChooser, SaveSuggestsTheLevelNameInTheHomeFolder)
{
    FakeChooser fake;
    fake.install("zenity", "/tmp/x/level3\\n", 0);
    std::string chosen;
    C_System::presentSaveDialog([&](std::string p) { chosen = p; }, "level3");
    pollUntilClosed();
    EXPECT_EQ(chosen, "/tmp/x/level3");
    EXPECT_EQ(fake.args(), "--file-selection\n--save\n--confirm-overwrite\n--filename=/home/tester/level3\n");
}

TEST(FileChooser, FallsBackToKdialog)
{
    FakeChooser fake;
    fake.install("kdialog", "/tmp/picked\\n", 0);
    std::string chosen;
    C_System::presentOpenDialog([&](std::string p) { chosen = p; });
    pollUntilClosed();
    EXPECT_EQ(chosen, "/tmp/picked");
    EXPECT_EQ(fake.args(), "--title\nChoose a saved level to load.\n--getopenfilename\n/home/tester\n");
}

TEST(FileChooser, NoChooserInstalledIsACancel)
{
    FakeChooser fake;
    int calls = 0;
    C_System::presentOpenDialog([&](std::string) { ++calls; });
    EXPECT_FALSE(C_System::dialogOpen());
    EXPECT_EQ(C_System::pollDialogs(), 0);
    EXPECT_EQ(calls, 0);
}

TEST(FileChooser, PathsAreArgumentsNotShellText)
{
    // A name with shell syntax reaches the chooser as one argument, unexpanded.
    FakeChooser fake;
    fake.install("zenity", "", 1);
    C_System::presentSaveDialog([](std::string) {}, "level1; touch " + fake.tmp.path + "pwned");
    pollUntilClosed();
    EXPECT_FALSE(boost::filesystem::exists(fake.tmp.path + "pwned"));
    EXPECT_NE(fake.args().find("--filename=/home/tester/level1; touch "), std::string::npos);
}

TEST(FileChooser, ClosedAtShutdownWithoutAnswer)
{
    FakeChooser fake;
    const std::string file = fake.tmp.write("bin/zenity", "#!/bin/sh\nexec /bin/sleep 30\n");
    chmod(file.c_str(), 0755);
    int calls = 0;
    C_System::presentOpenDialog([&](std::string) { ++calls; });
    ASSERT_TRUE(C_System::dialogOpen());
    C_System::closeDialogs();
    EXPECT_FALSE(C_System::dialogOpen());
    EXPECT_EQ(C_System::pollDialogs(), 0);
    EXPECT_EQ(calls, 0);
}
