#include "tests/support/fresh_game.h"

#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/thread.hpp>
#include <unistd.h>

#include "framework/registry.h"
#include "game/achievements.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/network.h"
#include "game/record.h"
#include "game/system.h"
#include "presentation/graphics.h"
#include "presentation/screen_presenter.h"
#include "presentation/ui_screen.h"

extern char** environ;

namespace fs = boost::filesystem;

namespace
{
const char* const NO_SUPPORT = "/nonexistent/mirvok-support/"; // never the working folder

std::string workingFolderNow()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

std::map<std::string, std::string> environment()
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    {
        const std::string entry = *e;
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return vars;
}

void restoreEnvironment(const std::map<std::string, std::string>& wanted)
{
    for (const auto& var : environment())
        if (wanted.count(var.first) == 0)
            unsetenv(var.first.c_str());
    for (const auto& var : wanted)
    {
        const char* now = std::getenv(var.first.c_str());
        if (now == nullptr || var.second != now)
            setenv(var.first.c_str(), var.second.c_str(), 1);
    }
}

// What a folder holds at its top level: name -> time of the last change.
std::map<std::string, std::time_t> listing(const std::string& folder)
{
    std::map<std::string, std::time_t> entries;
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        boost::system::error_code timeEc;
        const std::time_t changed = fs::last_write_time(it->path(), timeEc);
        entries[it->path().filename().string()] = timeEc ? 0 : changed;
    }
    return entries;
}

// The random numbers a test sees come from its name alone (the standard hash
// may differ from one library to the next, so a hash of our own): the same in
// every order and every run.
unsigned testSeed(const testing::TestInfo& test)
{
    unsigned h = 2166136261u;
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// The controller's persistent and state members and the flags shared with the
// workers, as the program starts with them.
struct StartValues
{
    std::uint32_t currentLevel;
    unsigned curPage, maxPages;
    int messageFrames;
    std::string message;
    unsigned state, previousState;
    bool minimapEnabled, soundOn;
    std::map<std::string, bool> completedLevels;
    bool defaultLevels;
    std::string localization;
    unsigned prevOptionsVersion;
    bool secretLevel, unnumberedLevel, masVersion;
    bool checkUpdates, sendUsage, prefsSaved, updateAvailable;
};

StartValues startValues()
{
    StartValues v;
    v.currentLevel = g_Game.currentLevel;
    v.curPage = g_Game.curPage;
    v.maxPages = g_Game.maxPages;
    v.messageFrames = g_Game.messageFrames;
    v.message = g_Game.message;
    v.state = g_Game.state;
    v.previousState = g_Game.previousState;
    v.minimapEnabled = g_Game.minimapEnabled;
    v.soundOn = g_Game.soundOn;
    v.completedLevels = g_Game.completedLevels;
    v.defaultLevels = g_Game.defaultLevels;
    v.localization = g_Game.localization;
    v.prevOptionsVersion = g_Game.prevOptionsVersion;
    v.secretLevel = g_Game.canAccessSecretLevel();
    v.unnumberedLevel = g_Game.isUnnumberedLevel();
    v.masVersion = g_Game.masVersion;
    v.checkUpdates = C_Game::checkUpdates;
    v.sendUsage = C_Game::sendUsage;
    v.prefsSaved = C_Game::prefsSaved;
    v.updateAvailable = C_Network::updateAvailable;
    return v;
}
} // namespace

// What the program started with: the controller's values, the statics whose
// start values are not plain constants, and the folders a stray relative write
// would land in.
struct FreshGame::Snapshot
{
    StartValues game;
    FactorySingleton::Registry registry;
    std::string host;
    std::string port;
    long (*clock)();
    std::map<std::string, std::string> environment;
    std::unordered_map<std::string, std::string> imageModDir;
    // Folder -> its entries; the source's folders change under an editor, so
    // only new entries count there, while the working folder must stay as it is.
    std::map<std::string, std::map<std::string, std::time_t>> watched;
};

FreshGame::FreshGame(bool withPresentation) : withPresentation(withPresentation), start(new Snapshot)
{
    char tmpl[] = "/tmp/mirvok-test-XXXXXX";
    if (const char* made = mkdtemp(tmpl))
    {
        root = std::string(made) + "/";
        setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
    }
    start->game = startValues();
    start->registry = FactorySingleton::get();
    start->host = C_Network::getHost();
    start->port = C_Network::getPort();
    start->clock = C_Screen::clockSource;
    start->environment = environment();
    start->imageModDir = C_Graphics::imageModDir;
    workingFolder = workingFolderNow();
    std::vector<std::string> folders = {workingFolder};
#ifdef MIRVOK_SOURCE_DIR
    // Tests that read the shipped levels work inside the source's resource folder.
    for (const char* sub : {"", "/data", "/data/levels", "/data/level_tests", "/tools/levels"})
        folders.push_back(std::string(MIRVOK_SOURCE_DIR) + sub);
#endif
    for (const std::string& folder : folders)
        start->watched[folder] = listing(folder);
}

FreshGame::~FreshGame() = default;

void FreshGame::install(bool withPresentation)
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshGame(withPresentation));
}

void FreshGame::reset()
{
    // Upload workers run detached; a test that started one waits for its
    // answer itself. What is left of them here is only their handles.
    g_Game.threads.clear();
    g_Game.updateThread.reset();
    g_Game.saveQueue->popAll();

    g_Game.board.clear();
    g_Game.menuBoard.clear();
    for (C_Board* b : {&g_Game.board, &g_Game.menuBoard})
    {
        b->setGravity(C_Coord(0, 1));
        b->levelName.clear();
        b->author.clear();
        b->tileset.clear();
        b->hasAnimations = false;
    }
    g_Game.boardBeingInitialised = nullptr;

    // The controller's own values as the program started with them.
    const StartValues& v = start->game;
    if (v.defaultLevels)
        g_Game.useDefaultLevels();
    else
        g_Game.useUserLevels();
    g_Game.currentLevel = v.currentLevel;
    g_Game.curPage = v.curPage;
    g_Game.maxPages = v.maxPages;
    g_Game.messageFrames = v.messageFrames;
    g_Game.message = v.message;
    g_Game.state = v.state;
    g_Game.previousState = v.previousState;
    g_Game.minimapEnabled = v.minimapEnabled;
    g_Game.soundOn = v.soundOn;
    g_Game.completedLevels = v.completedLevels;
    g_Game.localization = v.localization;
    g_Game.prevOptionsVersion = v.prevOptionsVersion;
    g_Game.setSecretLevel(v.secretLevel);
    g_Game.setUnnumberedLevel(v.unnumberedLevel);
    g_Game.masVersion = v.masVersion;
    g_Game.recorder.enabled = false;
    g_Game.recorder.clear();
    g_Game.achievements.reset(new C_Achievements());

    C_Game::skipDelays = true; // every test runs headless
    C_Game::checkUpdates = v.checkUpdates;
    C_Game::sendUsage = v.sendUsage;
    C_Game::prefsSaved = v.prefsSaved;
    // A worker of an earlier test may still read the setting: written only
    // when a test changed it.
    if (C_Network::getHost() != start->host || C_Network::getPort() != start->port)
        C_Network::setServer(start->host, start->port);
    C_Network::updateAvailable = v.updateAvailable;

    C_System::closeDialogs();
    C_System::setMessageBoxesSilenced(true);
    C_System::clearShownMessageBoxes();

    // A test may list a piece of its own for a while.
    const FactorySingleton::Registry now = FactorySingleton::get();
    for (const auto& entry : now)
        if (start->registry.count(entry.first) == 0 || start->registry.at(entry.first) != entry.second)
            FactorySingleton::remove(entry.first);
    for (const auto& entry : start->registry)
        if (FactorySingleton::get().count(entry.first) == 0)
            FactorySingleton::add(entry.first, entry.second);
    restoreEnvironment(start->environment);

    C_Screen::clockSource = start->clock;
    C_Screen::frameHook = nullptr;
    C_Graphics::queuing = false;
    C_Graphics::animationQueue.clear();
    C_Graphics::requestedTilesetName.clear();
    C_Graphics::setCalendarDate(0, 0);
    if (withPresentation)
    {
        // No test shares a front end with the next one: a renderer left
        // installed belonged to a test that has ended.
        C_Graphics::gfx = nullptr;
        C_Graphics::tilesets.clear();
        C_Graphics::currentTileset = 0;
        C_Graphics::defaultTileset = 0;
        C_Graphics::modImagesLoaded = false;
        C_Graphics::imageModDir = start->imageModDir;
        // New screens and a new sound bank.
        g_Game.setPresenter(std::unique_ptr<C_Presenter>(new C_ScreenPresenter()));
    }
}

void FreshGame::OnTestStart(const testing::TestInfo& test)
{
    // A suite may work in a folder of its own for all its tests; each test
    // must end where it started.
    testFolder = workingFolderNow();
    reset();
    std::srand(testSeed(test));

    // The folder XDG_DATA_HOME names stays for the whole run (the environment is
    // changed only before any thread runs); its contents are new for each test.
    C_FileIO::appSuppPath = NO_SUPPORT;
    if (root.empty())
        ADD_FAILURE() << "no temporary folder for the test's support folder";
    else
    {
        boost::system::error_code ec;
        fs::remove_all(root + "data", ec);
        const std::string support = C_System::supportDir();
        if (support.compare(0, root.size(), root) != 0)
            ADD_FAILURE() << "the support folder " << support << " is not the test's own";
        else if (!fs::create_directories(support, ec) || ec)
            ADD_FAILURE() << "cannot make the support folder " << support << ": " << ec.message();
        else
            C_FileIO::appSuppPath = support;
    }
}

void FreshGame::OnTestEnd(const testing::TestInfo&)
{
    if (workingFolderNow() != testFolder)
    {
        ADD_FAILURE() << "the test left the working folder at " << workingFolderNow() << " (it started in "
                      << testFolder << ")";
        if (chdir(testFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << testFolder;
    }
    for (auto& folder : start->watched)
    {
        const std::map<std::string, std::time_t> now = listing(folder.first);
        for (const auto& entry : now)
        {
            auto before = folder.second.find(entry.first);
            if (before == folder.second.end())
                ADD_FAILURE() << "the test wrote " << folder.first << "/" << entry.first;
            else if (folder.first == workingFolder && before->second != entry.second)
                ADD_FAILURE() << "the test changed " << folder.first << "/" << entry.first;
        }
        // Reported once, not again by every later test.
        folder.second = now;
    }

    reset();
    C_FileIO::appSuppPath = NO_SUPPORT; // between tests nothing may write
    if (!root.empty())
    {
        boost::system::error_code ec;
        fs::remove_all(root + "data", ec);
    }
}

void FreshGame::OnTestProgramEnd(const testing::UnitTest&)
{
    if (!root.empty())
    {
        boost::system::error_code ec;
        fs::remove_all(root, ec);
    }
}
