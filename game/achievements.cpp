/*
 * Tells the game service which built-in levels are complete. init signs in; success sets the
 * authenticated flag, which report and showWindow require, and starts syncState, which loads the
 * service's list, compares it with the game's own record and reports the levels it lacks. Without
 * a service each of these calls returns at once.
 */
#include "game/achievements.h"

#include "game/game.h"

#include <iostream>

namespace
{
// The built-in levels whose achievements are brought up to date at sign-in.
const unsigned kBuiltInLevels = 30;

// The size test comes first because the unsigned subtraction would wrap for a tail longer than s.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void logReportError(const std::string& error)
{
    if (!error.empty())
        std::clog << "Error in reporting achievements: " << error << std::endl;
}
} // namespace

std::unique_ptr<C_AchievementService> createPlatformAchievementService()
{
    // Linux has no game service.
    return nullptr;
}

C_Achievements::C_Achievements() : C_Achievements(createPlatformAchievementService()) {}

C_Achievements::C_Achievements(std::unique_ptr<C_AchievementService> service_)
    : isBuiltInLevelComplete([](unsigned n) { return g_Game.isLevelComplete(g_Game.getLevelName(n)); }),
      service(std::move(service_)), authenticated(false)
{
}

C_Achievements::~C_Achievements() {}

void C_Achievements::init()
{
    if (!service)
        return;
    // The handler keeps this and may run after init has returned, so the object must still exist
    // then.
    service->signIn([this](const C_AchievementService::SignIn& result) {
        if (result.signedIn)
        {
            authenticated = true;
            syncState();
            return;
        }
        if (!result.failed)
            return;
        std::cout << "error: " << result.errorText << "\n";
        // Codes other than 15 and 16 are printed but leave authenticated unchanged.
        if (result.errorCode == 16)
        {
            std::clog << "Device does not support GC.";
            authenticated = false;
        }
        else if (result.errorCode == 15)
        {
            std::clog << "GC not enabled in application profile.";
            authenticated = false;
        }
    });
}

void C_Achievements::report(std::string key)
{
    if (!authenticated || !service)
        return;
    service->reportAchievements({identifier(key)}, logReportError);
}

void C_Achievements::syncState()
{
    if (!service)
        return;
    service->loadAchievements([this](const C_AchievementService::Loaded& loaded) {
        if (loaded.failed)
        {
            std::clog << "Error in loading achievement data: " << loaded.errorText << std::endl;
            return;
        }
        if (!loaded.hasList)
            return;
        std::vector<std::string> missing;
        for (unsigned i = 1; i <= kBuiltInLevels; ++i)
        {
            if (!isBuiltInLevelComplete(i))
                continue;
            // Just the end of an identifier is compared, so its prefix does not matter. "level1"
            // does not match an identifier ending in "level11", whose last six characters are
            // "evel11".
            const std::string tail = "level" + std::to_string(i);
            bool known = false;
            for (const std::string& id : loaded.identifiers)
                known = known || endsWith(id, tail);
            if (!known)
                missing.push_back(identifier(tail));
        }
        // Nothing is sent when the service already holds every completed level.
        if (!missing.empty())
            service->reportAchievements(missing, logReportError);
    });
}

void C_Achievements::showWindow()
{
    if (!authenticated || !service)
        return;
    service->showAchievementWindow();
}
