/*
 * Holds the state of the running game and passes its work on: level files go to fileIO, drawing
 * and sound to the presenter, turns to the board. A move enters through playMove, which moves the
 * player and then updates the other pieces; a death on the way goes through playerDied, which
 * normally reloads the level before the move returns. Sounds, animations and redraws first pass
 * effectsMuted, so that setting up another board stays silent. When the recorder is enabled, it
 * logs effects before they reach the presenter. The state, deathCount and boardBeingInitialised
 * tell callers further up that a death has happened or that a load is under way.
 */
#include "game/game.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

#include <boost/thread.hpp>

#include "game/system.h"

#include "entities/player.h"
#include "game/achievements.h"
#include "game/fileio.h"
#include "game/network.h"
#include "game/presenter.h"
#include "game/record.h"

C_Game g_Game;

// These have constant initialisers, so they hold their values before any constructor runs, that of
// g_Game above included.
bool C_Game::skipDelays = false;
std::atomic<bool> C_Game::checkUpdates(true);
std::atomic<bool> C_Game::sendUsage(true);
std::atomic<bool> C_Game::prefsSaved(false);

// Empties the logs and counters but leaves enabled as it is, so a recording in progress goes on
// from zero.
void C_GameRecorder::clear()
{
    sounds.clear();
    animations.clear();
    messages.clear();
    deaths.clear();
    captions.clear();
    events.clear();
    redraws = 0;
    delayedMs = 0;
}

// A headless presenter is put in from the start, so the forwarders below have an object to call
// even before setPresenter.
C_Game::C_Game()
    : currentLevel(1),
      messageFrames(0),
      state(STATE_MAIN_MENU),
      previousState(STATE_MAIN_MENU),
      minimapEnabled(false),
      soundOn(true),
      defaultLevels(true),
      message(""),
      localization("en"),
      prevOptionsVersion(23),
      secretLevel(false),
      masVersion(false),
      saveQueue(new C_SaveQueue()),
      curPage(1),
      maxPages(1),
      fileIO(*new C_FileIO()),
      achievements(new C_Achievements()),
      fileService(&fileIO),
      presenterPtr(new C_HeadlessPresenter()),
      unnumberedLevel(false),
      deathCount(0)
{
}

C_Game::~C_Game()
{
    // An upload thread that is still running at exit may push into the queue
    // while the statics are torn down; leave the queue alive for it.
    saveQueue.release();
}

// ---------------------------------------------------------------- state

void C_Game::setState(unsigned s)
{
    if (recorder.enabled)
        recorder.events.push_back("state " + std::to_string(s));
    // One step of history is kept: setting the same state twice leaves previousState equal to
    // state.
    previousState = state;
    state = s;
}

// ---------------------------------------------------------------- level sets

unsigned C_Game::useDefaultLevels()
{
    curPage = 1;
    // Callers that want another level must set it after this call, as init and
    // C_FileIO::setLevelNumFromName do.
    currentLevel = 1;
    secretLevel = false;
    unnumberedLevel = false;
    defaultLevels = true;
    // The folder must change before updateMaxPages, which counts the files of the set fileIO
    // points to.
    fileIO.useDefaultLevels();
    return updateMaxPages();
}

unsigned C_Game::useUserLevels()
{
    curPage = 1;
    currentLevel = 1;
    secretLevel = false;
    unnumberedLevel = false;
    defaultLevels = false;
    fileIO.useUserLevels();
    return updateMaxPages();
}

unsigned C_Game::updateMaxPages()
{
    // Four levels to a page, rounded up: 8 levels give 11 / 4 = 2 pages, 9 give 12 / 4 = 3, and an
    // empty set gives 0.
    maxPages = (fileIO.getNumLevels() + 3u) / 4u;
    return maxPages;
}

void C_Game::setCurPage(unsigned p)
{
    curPage = p;
    saveGameOptions();
}

// Only notes the choice; the board keeps its old level until loadCurrentLevel is called.
void C_Game::setCurrentLevel(unsigned n)
{
    currentLevel = n;
    // Choosing a level by number leaves the secret level: otherwise the next
    // level picked would load the secret level in its place.
    secretLevel = false;
    unnumberedLevel = false;
    saveGameOptions();
}

bool C_Game::loadCurrentLevel()
{
    // A file that cannot be read leaves board as it was, but one refused for having no player has
    // already cleared it. Either way the caption and unnumberedLevel keep their old values.
    bool ok = fileIO.loadLevel(currentLevel, board);
    if (ok)
    {
        unnumberedLevel = false;
        refreshWindowCaption();
    }
    return ok;
}

bool C_Game::restartLevel()
{
    // Reads the file again, so the board's pieces are replaced and pointers to them must not be
    // kept across this call. The state is not changed here: after a death it stays
    // STATE_GAME_OVER.
    return loadCurrentLevel();
}

// Loads into a board of the caller's choice without touching currentLevel or the caption. While
// the pieces of a target other than board are initialised, effectsMuted holds back their sounds,
// animations and deaths.
bool C_Game::loadLevel(unsigned n, C_Board& target)
{
    return fileIO.loadLevel(n, target);
}

bool C_Game::levelExists(unsigned n)
{
    return fileIO.levelExists(n);
}

std::string C_Game::getLevelName(unsigned n)
{
    return fileIO.getLevelName(n);
}

// ---------------------------------------------------------------- completed levels, options

void C_Game::completeLevel(const std::string& key)
{
    completedLevels[key] = true;
    saveGameOptions();
}

bool C_Game::isLevelComplete(const std::string& key)
{
    // Looking up an unknown key adds it with the value false, which is why this method is not
    // const and why getNumCompletedLevels tests each value instead of taking the map's size.
    return completedLevels[key];
}

unsigned C_Game::getNumCompletedLevels() const
{
    unsigned n = 0;
    for (const auto& entry : completedLevels)
        if (entry.second)
            ++n;
    return n;
}

void C_Game::setSoundState(bool on)
{
    soundOn = on;
    saveGameOptions();
}

void C_Game::setLocalization(const std::string& code)
{
    localization = code;
    saveGameOptions();
}

void C_Game::savePrefs()
{
    // Set first, so the flag is already true when completeLevel saves the options. checkForUpdates
    // does nothing while it is false.
    prefsSaved.store(true, std::memory_order_relaxed);
    completeLevel("prefsscreen");
}

void C_Game::saveGameOptions()
{
    fileIO.saveGameOptions();
}

bool C_Game::updateAvailable()
{
    return C_Network::foundUpdate();
}

// ---------------------------------------------------------------- HUD message

void C_Game::showMessage(const std::string& key, int frames)
{
    // There is room for one message: a new one replaces the last together with its remaining
    // frames.
    message = key;
    messageFrames = frames;
    if (recorder.enabled)
    {
        recorder.messages.push_back({key, frames});
        recorder.events.push_back("message " + key);
    }
}

// ---------------------------------------------------------------- forwarders

std::unique_ptr<C_Presenter> C_Game::setPresenter(std::unique_ptr<C_Presenter> p)
{
    // The old presenter is handed back so that the caller can restore it later. A null p puts in a
    // headless one, which keeps presenterPtr from being null. Neither init nor cleanUp is called
    // here.
    std::unique_ptr<C_Presenter> previous = std::move(presenterPtr);
    presenterPtr = p ? std::move(p) : std::unique_ptr<C_Presenter>(new C_HeadlessPresenter());
    return previous;
}

// True only while pieces of a board other than the played one are being initialised.
// C_FileIO::loadBoardFromFile sets the pointer around its walk and then puts back the earlier
// value, so nested loads work. With no load running, or with the played board loading, effects go
// through.
bool C_Game::effectsMuted() const
{
    return boardBeingInitialised != nullptr && boardBeingInitialised != &board;
}

void C_Game::playSound(const std::string& file)
{
    // Tested before recording, so a preview's sounds stay out of the recorder as well.
    if (effectsMuted())
        return;
    if (recorder.enabled)
    {
        recorder.sounds.push_back(file);
        recorder.events.push_back("sound " + file);
    }
    presenterPtr->playSound(file);
}

void C_Game::delay(unsigned ms)
{
    // Recorded before skipDelays is looked at, so the logged total is the same whether or not the
    // waits really happen.
    if (recorder.enabled)
    {
        recorder.delayedMs += ms;
        recorder.events.push_back("delay " + std::to_string(ms));
    }
    if (skipDelays)
        return;
    presenterPtr->delay(ms);
}

void C_Game::redraw(C_Entity* entity)
{
    if (state == STATE_LEVEL_SELECT || effectsMuted())
        return;
    // Redraws are only counted; unlike the other effects they add nothing to events.
    if (recorder.enabled)
        ++recorder.redraws;
    updateMinimap();
    presenterPtr->redraw(entity);
}

void C_Game::updateMinimap()
{
    if (minimapEnabled)
        presenterPtr->saveMinimap();
}

void C_Game::animateTile(C_Entity* entity, const std::string& image, int steps, int ms, bool reverse)
{
    animateTileOverSpace(entity, image, steps, ms, C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32),
                         C_Coord(-1, -1), reverse);
}

void C_Game::animateTileOverSpace(C_Entity* entity, const std::string& image, int steps, int ms,
                                  const C_Rect& rectA, const C_Rect& rectB, const C_Coord& step, bool reverse)
{
    if (effectsMuted())
        return;
    if (recorder.enabled)
    {
        recorder.animations.push_back({image, steps, ms, reverse, false, entity});
        recorder.events.push_back("animation " + image);
    }
    presenterPtr->animateTile(entity, image, steps, ms, rectA, rectB, step, reverse, false, &board);
}

// Differs from animateTileOverSpace in the flag before &board, true here for a queued animation,
// and in the recorded event's name.
void C_Game::queueAnimation(C_Entity* entity, const std::string& image, int steps, int ms,
                            const C_Rect& rectA, const C_Rect& rectB, const C_Coord& step, bool reverse)
{
    if (effectsMuted())
        return;
    if (recorder.enabled)
    {
        recorder.animations.push_back({image, steps, ms, reverse, true, entity});
        recorder.events.push_back("queued " + image);
    }
    presenterPtr->animateTile(entity, image, steps, ms, rectA, rectB, step, reverse, true, &board);
}

void C_Game::startAnimationQueue()
{
    presenterPtr->startAnimationQueue();
}

void C_Game::flushAnimationQueue()
{
    presenterPtr->flushAnimationQueue();
}

std::string C_Game::getCurrentTileset()
{
    return presenterPtr->getCurrentTileset();
}

void C_Game::requestTileset(const std::string& name)
{
    presenterPtr->requestTileset(name);
}

void C_Game::centreCameraOnPlayer()
{
    C_Entity* player = board.getPlayerPtr();
    if (player == nullptr)
        return;
    // Cells are 32 pixels wide and high, and 16 more reaches the middle: column 3 gives 3 * 32 +
    // 16 = 112.
    presenterPtr->centreCamera(player->getPosX() * 32 + 16, player->getPosY() * 32 + 16);
}

void C_Game::showMessageBox(const std::string& title, const std::string& text)
{
    C_System::showMessageBox(title, text);
}

void C_Game::clearEventQueue()
{
    presenterPtr->clearEventQueue();
}

C_Entity* C_Game::getPlayerPtr()
{
    return board.getPlayerPtr();
}

C_Board* C_Game::getBoardPtr()
{
    // Only this accessor switches to the menu's board; getPlayerPtr, updateObjects and the
    // animations use board whatever the state.
    return state == STATE_MAIN_MENU ? &menuBoard : &board;
}

void C_Game::updateObjects()
{
    board.updateObjects();
}

void C_Game::continueSolution(const std::string& moves)
{
    board.continueSolution(moves);
}

// Plays one turn. True means that the letter was accepted, not that the player changed cell: a
// blocked or deadly move returns true too. A blank is a turn spent waiting, in which only the
// other pieces act.
bool C_Game::playMove(char letter, bool record)
{
    C_Coord step(0, 0);
    switch (letter)
    {
    case 'U': step = C_Coord(0, -1); break;
    case 'D': step = C_Coord(0, 1); break;
    case 'L': step = C_Coord(-1, 0); break;
    case 'R': step = C_Coord(1, 0); break;
    case ' ': break;
    default: return false;
    }
    // Once the level is won or lost, keys still waiting in the same frame must
    // not move the player on (a completed level would otherwise be lost again).
    C_Entity* player = board.getPlayerPtr();
    if (state != STATE_PLAYING || player == nullptr)
        return false;
    // Done before the move, because a death inside move can reload the board, and the letter would
    // then go to the fresh level.
    if (record)
        continueSolution(std::string(1, letter));
    if (letter != ' ')
        player->move(step.x, step.y, 0, false);
    // A death ends everything running at that moment, the turn included: the
    // board now holds the reloaded level, whose pieces must not be touched.
    if (state != STATE_GAME_OVER)
        updateObjects();
    return true;
}

void C_Game::reportAchievement(const std::string& id)
{
    achievements->report(id);
}

bool C_Game::achievementsEnabled()
{
    return achievements->enabled();
}

void C_Game::showAchievementsWindow()
{
    achievements->showWindow();
}

void C_Game::saveLevelState()
{
    fileIO.saveLevelState("");
}

bool C_Game::loadSavedLevel()
{
    return fileIO.loadSavedLevel("");
}

void C_Game::deleteSavedLevel(unsigned n)
{
    fileIO.deleteSavedLevel(n);
}

void C_Game::presentOpenDialog()
{
    fileIO.presentOpenDialog();
}

void C_Game::presentSaveDialog()
{
    fileIO.presentSaveDialog();
}

// ---------------------------------------------------------------- caption

bool C_Game::windowCaption(std::string& caption)
{
    // False means that the present title should stay. A full caption reads "mirvok - level 3 -
    // Name (by Author) (2/5)", the last part being chests collected and chests in all. In a
    // language other than "en" and "fr" the word before the number and the author are left out.
    switch (state)
    {
    case STATE_PLAYING:
    case STATE_LEVEL_COMPLETE:
        break;
    case STATE_MAIN_MENU:
    case STATE_GAME_OVER:
    case STATE_CONTROLS:
    case STATE_END:
        caption = "mirvok";
        return true;
    default:
        return false;
    }

    const bool fr = localization == "fr";
    const bool en = localization == "en";
    caption = "mirvok - ";
    if (en)
        caption += defaultLevels ? "level " : "user level ";
    else if (fr)
        caption += defaultLevels ? "niveau " : "niveau d'utilisateur ";
    caption += std::to_string(currentLevel);
    caption += " - " + board.getLevelName();
    const std::string author = board.getAuthor();
    if (!author.empty())
    {
        if (en)
            caption += " (by " + author + ")";
        else if (fr)
            caption += " (par " + author + ")";
    }
    // A board without a player (a file from the open panel that failed to load)
    // shows the chests' total alone.
    std::string collected = "-";
    // The cast gives null for a null pointer too, so a missing player needs no test of its own.
    if (C_Player* player = dynamic_cast<C_Player*>(board.getPlayerPtr()))
        collected = std::to_string(player->getCollectedChests());
    caption += " (" + collected + "/" + std::to_string(board.getTotalChests()) + ")";
    return true;
}

void C_Game::refreshWindowCaption()
{
    std::string caption;
    if (!windowCaption(caption))
        return;
    if (recorder.enabled)
        recorder.captions.push_back(caption);
    presenterPtr->setWindowTitle(caption);
}

// ---------------------------------------------------------------- death

void C_Game::playerDied(const std::string& image, int steps, int ms)
{
    playerDied(image, steps, ms, C_Rect(0, 0, 32, 32), C_Rect(0, 0, 32, 32));
}

void C_Game::playerDied(const std::string& image, int steps, int ms, const C_Rect& rectA, const C_Rect& rectB)
{
    // A piece of a preview or of the menu board being loaded cannot kill the
    // player of the game in progress.
    if (effectsMuted())
        return;
    playSound("death.wav");
    // Set before anything below can return: playMove reads this state to skip the rest of the
    // turn.
    setState(STATE_GAME_OVER);
    // The loader compares this count before and after each piece's init to notice a death during
    // its walk, so it must rise before the early return below.
    ++deathCount;
    if (recorder.enabled)
    {
        recorder.deaths.push_back({image, steps, ms});
        recorder.events.push_back("death " + image);
    }
    // A death while the played level is being set up (a piece's first trace
    // kills the player where he starts): the loader stops its walk and the
    // game-over screen follows. Reloading here would load, kill and reload again
    // without end. A search (quickDeaths) drops the board that died anyway.
    if (boardBeingInitialised != nullptr || quickDeaths)
        return;
    // rectB is passed as the first rectangle, and rectA gives only the size of the second.
    if (C_Entity* player = board.getPlayerPtr())
        animateTileOverSpace(player, "animations/" + image, steps, ms, rectB, C_Rect(0, 0, rectA.w, rectA.h),
                             C_Coord(-1, -1), false);
    // Taken before restartLevel, while the board still shows the death.
    presenterPtr->saveScreenshot();
    if (recorder.enabled)
        recorder.events.push_back("usage");
    sendUsageData();
    delay(250);
    // Comes after the animation and the pause, so that events which arrived during them are
    // dropped too.
    clearEventQueue();
    if (recorder.enabled)
        recorder.events.push_back("reload");
    restartLevel();
}

// ---------------------------------------------------------------- hit test

bool C_Game::inRect(const C_Coord& point, int w, int h, int x, int y)
{
    // x is the middle of the box and y its top, on a 1024 by 768 area. With w = 200, x = 512 spans
    // 412 to 612. Near the left edge x becomes the left side (x = 50 spans 50 to 250), and x =
    // 1024 gives 824 to 1024. A box that would pass the bottom is put above y: h = 40 and y = 750
    // give 710 to 750.
    int left = x - w / 2;
    int top = y;
    if (x < w / 2)
        left = x;
    else if (x == 1024)
        left = 1024 - w;
    if (y > 768 - h)
        top = y - h;
    return point.inRect(left, top, left + w, top + h);
}

// ---------------------------------------------------------------- start-up and shutdown

std::string C_Game::systemLocalization()
{
    return C_System::getSystemLanguage().find("fr") != std::string::npos ? "fr" : "en";
}

bool C_Game::init()
{
    if (C_System::getSupportDirPath().find("Containers") != std::string::npos)
        masVersion = true;
    // Must come before the level set is chosen below: it fills in the support folder's path, which
    // counting the user levels needs.
    fileIO.init();
    if (!presenterPtr->init())
        return false;
    setState(STATE_MAIN_MENU);
    localization = systemLocalization();
    achievements->init();
    // Kept aside because choosing a set puts currentLevel back to 1. The set is still chosen
    // again, to point fileIO at its folder and count its pages.
    const unsigned level = currentLevel;
    if (defaultLevelsUsed())
        useDefaultLevels();
    else
        useUserLevels();
    currentLevel = level;

    // Reached only once the presenter has started, so a failed init leaves no workers running.
    startWorkers();
    return true;
}

void C_Game::start()
{
    presenterPtr->run();
}

void C_Game::cleanUp()
{
    // A chooser left open would outlive the game.
    C_System::closeDialogs();
    saveGameOptions();
    presenterPtr->cleanUp();
}

void C_Game::checkForUpdates()
{
    // Both flags must be true. The relaxed loads read just the flags and put no other data in
    // order between threads.
    if (!checkUpdates.load(std::memory_order_relaxed) || !prefsSaved.load(std::memory_order_relaxed))
        return;
    C_Network::checkForUpdates();
}
