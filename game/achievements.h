// Achievements: one per completed built-in level, one for any user level and
// one for the secret level, reported to the platform's game service. The
// service is optional; without it (as on Linux) every operation does nothing,
// enabled() stays false and the main menu hides its achievements button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the game needs from a platform's game service. Completion handlers may
// be called at once or later, but always on the main thread.
class C_AchievementService
{
public:
    virtual ~C_AchievementService() {}

    struct SignIn
    {
        bool signedIn = false;
        bool failed = false;     // an error came back
        int errorCode = 0;
        std::string errorText;   // the error's localised description
    };
    virtual void signIn(std::function<void(const SignIn&)> done) = 0;

    struct Loaded
    {
        bool failed = false;
        std::string errorText;
        bool hasList = false;                 // false: no error and no list either
        std::vector<std::string> identifiers; // achievements the service already holds
    };
    virtual void loadAchievements(std::function<void(const Loaded&)> done) = 0;

    // Reports each identifier as 100 % complete with the completion banner.
    // False when the service refuses to make them (nothing is sent then);
    // otherwise done gets "" or the error's text.
    virtual bool reportAchievements(const std::vector<std::string>& identifiers,
                                    std::function<void(const std::string& error)> done) = 0;

    // Opens the service's achievement window over the game's window and gives
    // the keyboard back to the game's window when it closes.
    virtual void showAchievementWindow() = 0;
};

// The platform's service, or null where there is none (Linux).
std::unique_ptr<C_AchievementService> createPlatformAchievementService();

class C_Achievements
{
public:
    // With the platform's service.
    C_Achievements();
    // With the given service (tests pass a fake; null means absent).
    explicit C_Achievements(std::unique_ptr<C_AchievementService> service);
    ~C_Achievements();

    void init();
    bool enabled() const { return authenticated; }
    void report(std::string key);
    void syncState();
    void showWindow();

    // Whether built-in level n is complete; the controller's table by default.
    std::function<bool(unsigned)> isBuiltInLevelComplete;

    static std::string identifier(const std::string& key) { return "mirvok_" + key; }

private:
    std::unique_ptr<C_AchievementService> service;
    bool authenticated;
};
