// The game controller: one object, g_Game, that every part of the program reaches.
// Pieces ask it for sounds, redraws, delays, animations and the death sequence;
// screens read and change the game state and the options; the file service reads
// and writes its persistent fields. It decides the state bookkeeping, the level-set
// switch, the completed-levels map, the window caption and the death sequence; the
// rest are thin forwarders into the presenter (the window, its screens and the
// sound), whose headless stand-in does nothing (so the logic runs without a
// window in the tests, the replays and the solver).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/board.h"

namespace boost { class thread; }
class C_FileIO;
class C_Presenter;
class C_Achievements;
class C_LevelRecord;
class C_SaveQueue;

// Game states; the number is also the index of the interface's screen.
enum : unsigned
{
    STATE_QUIT = 0,
    STATE_PLAYING = 1,
    STATE_MAIN_MENU = 2,
    STATE_LEVEL_COMPLETE = 3,
    STATE_GAME_OVER = 4,
    STATE_LEVEL_SELECT = 5,
    STATE_CONTROLS = 6,
    STATE_END = 7,
    STATE_WELCOME = 8,
    STATE_PREFERENCES = 9
};

// What the game was asked to do, for the tests (which run without a window or a
// sound device). Off by default so a long game does not grow these lists.
struct C_GameRecorder
{
    struct Animation
    {
        std::string image;
        int steps;
        int ms;
        bool reverse;
        bool queued; // asked for through queueAnimation
        C_Entity* entity;
    };
    struct Death
    {
        std::string image;
        int steps;
        int ms;
    };
    struct Message
    {
        std::string key;
        int frames;
    };

    bool enabled = false;
    std::vector<std::string> sounds;
    std::vector<Animation> animations;
    std::vector<Message> messages;
    std::vector<Death> deaths;
    std::vector<std::string> captions;
    // Everything above in the order asked: "sound death.wav", "state 4",
    // "animation animations/firedeath.png", "death", "delay 250", "reload" ...
    std::vector<std::string> events;
    int redraws = 0;
    long delayedMs = 0;

    void clear();
};

class C_Game
{
public:
    C_Game();
    ~C_Game();
    C_Game(const C_Game&) = delete;
    C_Game& operator=(const C_Game&) = delete;

    // ---- start-up and shutdown
    bool init();
    void start();
    void cleanUp();
    // Worker thread bodies. The play records kept in the "solution" file are
    // read on the main thread in init (takeStoredRecords) and stay in the file;
    // the worker sends them, and each leaves the file once the server has it.
    static void sendAllUsageData(std::shared_ptr<std::vector<C_LevelRecord>> records);
    static void checkForUpdates();
    std::shared_ptr<std::vector<C_LevelRecord>> takeStoredRecords();
    // "fr" when the system's first language is French, else "en"; set at every
    // start over what the options said.
    static std::string systemLocalization();
    // The start-up sender and the update checker, each only when the player has
    // confirmed the preferences and allowed it (record module).
    void startWorkers();

    // ---- state
    unsigned getState() const { return state; }
    unsigned getPreviousState() const { return previousState; }
    void setState(unsigned s);

    // ---- level sets and levels
    bool defaultLevelsUsed() const { return defaultLevels; }
    unsigned useDefaultLevels();
    unsigned useUserLevels();
    unsigned updateMaxPages();
    unsigned getCurPage() const { return curPage; }
    unsigned getMaxPages() const { return maxPages; }
    void setCurPage(unsigned p);
    void setCurrentLevel(unsigned n);
    unsigned getCurrentLevel() const { return currentLevel; }
    bool loadCurrentLevel();
    bool restartLevel();
    bool loadLevel(unsigned n, C_Board& target);
    bool levelExists(unsigned n);
    std::string getLevelName(unsigned n);
    // A level loaded from a file that matches no level of either set (a foreign
    // file chosen in the open panel). It has no save slot of its own: saving it
    // under a number would overwrite another level's saved game.
    bool isUnnumberedLevel() const { return unnumberedLevel; }
    void setUnnumberedLevel(bool b) { unnumberedLevel = b; }

    // ---- completed levels and options
    void completeLevel(const std::string& key);
    bool isLevelComplete(const std::string& key);
    unsigned getNumCompletedLevels() const;
    bool soundEnabled() const { return soundOn; }
    void setSoundState(bool on);
    std::string getLocalization() const { return localization; }
    void setLocalization(const std::string& code);
    bool getCheckUpdates() const { return checkUpdates.load(std::memory_order_relaxed); }
    void setCheckUpdates(bool b) { checkUpdates.store(b, std::memory_order_relaxed); }
    bool getSendUsage() const { return sendUsage.load(std::memory_order_relaxed); }
    void setSendUsage(bool b) { sendUsage.store(b, std::memory_order_relaxed); }
    void savePrefs();
    unsigned getPrevOptionsVersion() const { return prevOptionsVersion; }
    void saveGameOptions();
    void setSecretLevel(bool b) { secretLevel = b; }
    bool canAccessSecretLevel() const { return secretLevel; }
    bool isMASVersion() const { return masVersion; }
    bool updateAvailable();
    // The options archive (members in a fixed order with a version gate).
    template <class Archive> void serialize(Archive& ar, const unsigned int version);

    // ---- HUD message
    void showMessage(const std::string& key, int frames);
    std::string getMessage() const { return message; }
    void eraseMessage() { message = ""; }

    // ---- the presenter. The presentation fills its own in at start; null puts
    // the headless one back. Returns the one it replaces.
    std::unique_ptr<C_Presenter> setPresenter(std::unique_ptr<C_Presenter> p);
    C_Presenter& presenter() { return *presenterPtr; }

    // ---- forwarders to the presenter
    void playSound(const std::string& file);
    void delay(unsigned ms);
    void redraw(C_Entity* entity = nullptr);
    void updateMinimap();
    void turnOffMinimap() { minimapEnabled = false; }
    bool isMinimapEnabled() const { return minimapEnabled; }
    void animateTile(C_Entity* entity, const std::string& image, int steps, int ms, bool reverse = false);
    void animateTileOverSpace(C_Entity* entity, const std::string& image, int steps, int ms,
                              const C_Rect& rectA, const C_Rect& rectB, const C_Coord& step, bool reverse);
    void queueAnimation(C_Entity* entity, const std::string& image, int steps, int ms,
                        const C_Rect& rectA, const C_Rect& rectB, const C_Coord& step, bool reverse);
    void startAnimationQueue();
    void flushAnimationQueue();
    std::string getCurrentTileset();
    void requestTileset(const std::string& name);
    void centreCameraOnPlayer();
    void showMessageBox(const std::string& title, const std::string& text);
    void clearEventQueue();
    C_Entity* getPlayerPtr();
    C_Board* getBoardPtr();
    void updateObjects();
    void continueSolution(const std::string& moves);
    // One move of the player on the played board, as the arrow keys and the
    // space bar make it: "U", "D", "L", "R" a step, " " a wait. The letter goes
    // into the board's move record (unless record is false: a replayed move is
    // not the player's own attempt), the player steps, then the world takes its
    // turn. A step that kills ends there: the level has been reloaded and its
    // fresh pieces are not given a turn. False, doing nothing, for any other
    // letter, while no level is being played or when the board has no player.
    bool playMove(char letter, bool record = true);
    void reportAchievement(const std::string& id);
    bool achievementsEnabled();
    void showAchievementsWindow();
    void saveLevelState();
    bool loadSavedLevel();
    void deleteSavedLevel(unsigned n);
    void presentOpenDialog();
    void presentSaveDialog();

    // ---- play records (record module) and the main-menu board (menu board module)
    void sendUsageData();
    void saveUsageData(const C_LevelRecord& record);
    void flushSaveQueue();
    void startLevelTests();
    void setupMenuBoard();
    void updateMenuBoard();

    // ---- own behaviour
    void refreshWindowCaption();
    // The caption the current state asks for; false when the state leaves it as it is.
    bool windowCaption(std::string& caption);
    void playerDied(const std::string& image, int steps, int ms);
    void playerDied(const std::string& image, int steps, int ms, const C_Rect& rectA, const C_Rect& rectB);
    // The placement rule of inRect with the image size given.
    static bool inRect(const C_Coord& point, int w, int h, int x, int y);

    // ---- the screens' own controls. The rules never ask for these: they are
    // defined with the drawing (presentation/screen_controls.cpp), so only a
    // program with the screens has them.
    void toggleMinimap();
    void toggleTileset();
    void toggleFullscreen();
    void zoomIn();
    void zoomOut();
    bool inRect(const C_Coord& point, const std::string& image, int x, int y);

    // ---- headless running
    // Tests make every delay return at once.
    static bool skipDelays;
    // The loader runs the pieces' init walk with this set to the board being
    // loaded. Effects (sounds, animations, deaths) that pieces of any other board
    // than the played one ask for are dropped: a level preview must never kill
    // the player of the game in progress.
    C_Board* boardBeingInitialised = nullptr;
    // Set by the solver, whose boards are thrown away at a death: a death then
    // only ends the game (state 4), with no animation, play record or reload.
    bool quickDeaths = false;
    bool effectsMuted() const;
    C_GameRecorder recorder;

    // ---- members (public: the file service, the drawing and the records read them)
    std::uint32_t currentLevel;
    int messageFrames;
    C_Board board;
    C_Board menuBoard;
    unsigned state;
    unsigned previousState;
    bool minimapEnabled;
    bool soundOn;
    std::map<std::string, bool> completedLevels;
    bool defaultLevels;
    std::string message;
    std::string localization;
    std::list<std::shared_ptr<boost::thread>> threads;
    std::shared_ptr<boost::thread> updateThread;
    unsigned prevOptionsVersion;
    bool secretLevel;
    bool masVersion;
    std::unique_ptr<C_SaveQueue> saveQueue;
    unsigned curPage;
    unsigned maxPages;
    // The file service (game/fileio.h: only its users include it); the
    // controller owns it.
    C_FileIO& fileIO;
    std::unique_ptr<C_Achievements> achievements;

    // Read by worker threads, written by the main thread.
    static std::atomic<bool> checkUpdates;
    static std::atomic<bool> sendUsage;
    static std::atomic<bool> prefsSaved;

    // Counts every death; the loader compares it to notice a death during its walk.
    unsigned getDeathCount() const { return deathCount; }

private:
    std::unique_ptr<C_FileIO> fileService; // owns fileIO
    std::unique_ptr<C_Presenter> presenterPtr;
    bool unnumberedLevel;
    unsigned deathCount;
};

extern C_Game g_Game;
