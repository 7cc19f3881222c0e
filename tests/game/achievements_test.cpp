// Achievements through a fake game service: sign-in outcomes and their lines,
// reports, the catch-up of built-in levels at sign-in, and the absent service.
#include "game/achievements.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Answers sign-in and loading within the call itself, so the whole chain up to the catch-up is
// over when init() returns.
struct FakeService : C_AchievementService
{
    // Kept outside the fake because C_Achievements owns the service: the test sets the answers and
    // reads the records through this object, which must outlive the fake.
    struct Shared
    {
        SignIn signInResult;
        Loaded loadResult;
        bool refuse = false;
        std::string reportError;
        // One entry per accepted call, holding all identifiers of that call, so its size tells one
        // batch from several single reports.
        std::vector<std::vector<std::string>> reports;
        int windows = 0;
    };
    explicit FakeService(Shared& s) : shared(s) {}

    void signIn(std::function<void(const SignIn&)> done) override { done(shared.signInResult); }
    void loadAchievements(std::function<void(const Loaded&)> done) override { done(shared.loadResult); }
    bool reportAchievements(const std::vector<std::string>& ids, std::function<void(const std::string&)> done) override
    {
        // A refusal leaves no record and does not call done, unlike an accepted report that ends
        // with an error text.
        if (shared.refuse)
            return false;
        shared.reports.push_back(ids);
        done(shared.reportError);
        return true;
    }
    void showAchievementWindow() override { ++shared.windows; }

    Shared& shared;
};

struct Printed
{
    std::string out;
    std::string log;
};

class AchievementsTest : public testing::Test
{
protected:
    // Signs in with the fake; the levels in `complete` count as completed.
    Printed start(const std::set<unsigned>& complete = {})
    {
        achievements.reset(new C_Achievements(std::unique_ptr<C_AchievementService>(new FakeService(shared))));
        // Must be set before init(), which already runs the catch-up. The set is copied into the
        // lambda because complete may be a temporary that is gone after start().
        achievements->isBuiltInLevelComplete = [complete](unsigned n) { return complete.count(n) > 0; };
        // Both captures end before start() returns, as GoogleTest allows one per stream at a time
        // and tests open their own later.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        achievements->init();
        Printed r;
        r.out = testing::internal::GetCapturedStdout();
        r.log = testing::internal::GetCapturedStderr();
        return r;
    }

    // Declared before achievements, so it is destroyed after the fake that refers to it.
    FakeService::Shared shared;
    std::unique_ptr<C_Achievements> achievements;
};
} // namespace

TEST(Achievements, WithoutAServiceEverythingIsQuiet)
{
    C_Achievements a; // the platform's service: none on this system
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    a.init();
    a.report("level1");
    a.syncState();
    a.showWindow();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(a.enabled());
}

TEST_F(AchievementsTest, SignedInReportsIdentifiersAndOpensTheWindow)
{
    shared.signInResult.signedIn = true;
    shared.loadResult.hasList = true;
    start();
    EXPECT_TRUE(achievements->enabled());
    EXPECT_TRUE(shared.reports.empty()); // nothing to catch up
    achievements->report("user");
    achievements->report("secret");
    achievements->report("level7");
    ASSERT_EQ(shared.reports.size(), 3u);
    EXPECT_EQ(shared.reports[0], std::vector<std::string>{"mirvok_user"});
    EXPECT_EQ(shared.reports[1], std::vector<std::string>{"mirvok_secret"});
    EXPECT_EQ(shared.reports[2], std::vector<std::string>{"mirvok_level7"});
    achievements->showWindow();
    EXPECT_EQ(shared.windows, 1);

    shared.reportError = "offline";
    testing::internal::CaptureStderr();
    achievements->report("level8");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in reporting achievements: offline\n");
    shared.refuse = true;
    achievements->report("level9"); // refused by the service: nothing happens
    // Three plain reports and level8 make four: level8 counts although it ended in an error,
    // level9 does not.
    EXPECT_EQ(shared.reports.size(), 4u);
}

TEST_F(AchievementsTest, SignInFailuresKeepItOff)
{
    struct Case
    {
        int code;
        bool failed;
        std::string out;
        std::string log;
    };
    const Case cases[] = {
        {16, true, "error: no service here\n", "Device does not support GC."},
        {15, true, "error: no service here\n", "GC not enabled in application profile."},
        {2, true, "error: no service here\n", ""},
        {0, false, "", ""}, // not signed in, no error: silent
    };
    for (const Case& c : cases)
    {
        // Assigned in place, so the reference in the previous round's fake stays valid until
        // start() replaces it.
        shared = FakeService::Shared();
        shared.signInResult.failed = c.failed;
        shared.signInResult.errorCode = c.code;
        // Set in every round, so the last case shows that the text is not printed without a
        // failure.
        shared.signInResult.errorText = "no service here";
        // Two completed levels give a catch-up something to report, so the empty list below means
        // that none ran.
        Printed r = start({1, 2});
        EXPECT_EQ(r.out, c.out) << c.code;
        EXPECT_EQ(r.log, c.log) << c.code;
        EXPECT_FALSE(achievements->enabled());
        achievements->report("level1");
        achievements->showWindow();
        EXPECT_TRUE(shared.reports.empty());
        EXPECT_EQ(shared.windows, 0);
    }
}

TEST_F(AchievementsTest, SignInCatchesUpMissingBuiltInLevelsInOneCall)
{
    shared.signInResult.signedIn = true;
    shared.loadResult.hasList = true;
    // Known to the service: level 10, and level 21, which must not hide level 1.
    shared.loadResult.identifiers = {"mirvok_level10", "mirvok_level21", "mirvok_user"};
    start({1, 2, 10, 30, 31});
    ASSERT_EQ(shared.reports.size(), 1u);
    // Level 10 is already known, and level 31 is left out though complete, while 30 is still
    // reported. Identifiers must be compared whole: mirvok_level1 is the start of mirvok_level10,
    // and mirvok_level2 of mirvok_level21.
    EXPECT_EQ(shared.reports[0], (std::vector<std::string>{"mirvok_level1", "mirvok_level2", "mirvok_level30"}));
}

TEST_F(AchievementsTest, LoadOutcomesWithoutAList)
{
    shared.signInResult.signedIn = true;
    shared.loadResult.failed = true;
    shared.loadResult.errorText = "timed out";
    Printed r = start({1});
    EXPECT_EQ(r.log, "Error in loading achievement data: timed out\n");
    EXPECT_TRUE(shared.reports.empty());
    // A failed load drops the catch-up but does not undo the sign-in.
    EXPECT_TRUE(achievements->enabled());

    shared = FakeService::Shared();
    shared.signInResult.signedIn = true; // no error and no list: nothing
    r = start({1});
    EXPECT_EQ(r.log, "");
    EXPECT_TRUE(shared.reports.empty());
}
