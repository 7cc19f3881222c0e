// Quitting from the screens: the play records that could not be written while
// playing are written on the way out.
#include "presentation/ui_fixture.h"

#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"

namespace
{
class Quitting : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
        writeLevel("levels/level1", "First", {"@ H"});
        g_Game.useDefaultLevels();
        g_Game.saveQueue->popAll();
    }
    void TearDown() override
    {
        g_Game.saveQueue->popAll();
        InterfaceTest::TearDown();
    }
};
}

TEST_F(Quitting, RecordsWaitingInMemoryAreWrittenOnTheWayOut)
{
    g_Game.saveQueue->push(C_LevelRecord(1, true, "First", "", std::string(32, ' ') + "\n", "RR", true, 3.5));
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {keyDown(SDLK_q)}, nullptr}}));
    const std::vector<C_LevelRecord> kept = loadUsageFile(C_FileIO::appSuppPath + "solution");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].solution, "RR");
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}
