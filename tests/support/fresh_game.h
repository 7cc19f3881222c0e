#pragma once

// Every test starts from the game as the program starts it, whatever ran
// before: the controller, its level set, options and flags, the recorder, the
// statics of the file service, network, graphics and interface, and a support
// folder of the test's own (a fresh folder in the run's temporary folder, that
// XDG_DATA_HOME and C_FileIO::appSuppPath both point into, emptied after the
// test and removed at the end of the run). The random numbers are seeded from
// the test's name, so a test sees the same ones in any order.
//
// The main of each test program installs it once; tests need do nothing.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

class FreshGame : public testing::EmptyTestEventListener
{
public:
    // withPresentation: also put back the graphics front end, the interface and
    // the sound bank. The window tests keep their one window for the whole run
    // and pass false.
    explicit FreshGame(bool withPresentation);
    ~FreshGame() override;

    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
    void OnTestProgramEnd(const testing::UnitTest& unitTest) override;

    // Installs a FreshGame into the run's listeners.
    static void install(bool withPresentation);

private:
    struct Snapshot;
    void reset();

    bool withPresentation;
    std::unique_ptr<Snapshot> start;
    std::string root; // the run's temporary folder, ending with "/"
    std::string workingFolder; // where the program started
    std::string testFolder;    // where the running test started
};
