// Talking to the game's web server: the update check at start and the upload of
// play records. Each exchange runs on the worker thread that asks for it, with
// an event loop of its own, and blocks that thread until it has ended. Nothing
// here runs on the main thread, and nothing is sent unless the player agreed.
#pragma once

#include <atomic>
#include <string>

class C_LevelRecord;

class C_Network
{
public:
    // One GET of the update page; sets the update flag when the answer says so.
    static void checkForUpdates();
    // One POST of a play record; a record that could not be delivered goes back
    // to the controller (C_Game::saveUsageData), to be sent next time. True when
    // the server confirmed it.
    static bool sendUsageData(C_LevelRecord record);
    // A newer version exists (seen by an update check during this run).
    static bool foundUpdate();

    // The web server. The build's MIRVOK_WEB_HOST / MIRVOK_WEB_PORT are the
    // defaults; an empty host means there is no server and nothing is sent.
    // Set it before any worker thread starts.
    static void setServer(const std::string& host, const std::string& port);
    static std::string getHost();
    static std::string getPort();

    // The game's version, sent in the paths and the user agent.
    static const unsigned kVersion = 23;

    static std::atomic<bool> updateAvailable;
};
