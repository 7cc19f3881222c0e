// A screen fades in from a picture of itself: it is drawn into a render target
// of its own, which the fade then shows.
#include "presentation/ui_fixture.h"

#include "game/game.h"
#include "presentation/ui.h"
#include "presentation/ui_screen.h"

namespace
{
class ScreenFade : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        skipFirstStartScreens();
    }
};
}

TEST_F(ScreenFade, TheScreenIsDrawnIntoItsOwnTarget)
{
    std::size_t targetsBefore = 0;
    std::vector<std::string> targets;
    std::size_t drawnInto = 0;
    std::string name;
    ASSERT_TRUE(run({{STATE_MAIN_MENU, {}, [&] {
                         C_Screen* menu = screens().ui->getCurrentScreen();
                         ASSERT_NE(menu, nullptr);
                         targetsBefore = renderer->textures.size();
                         renderer->draws.clear();
                         name = menu->drawToTexture();
                         targets = renderer->textures;
                         drawnInto = renderer->draws.size();
                     }}}));
    ASSERT_EQ(targets.size(), targetsBefore + 1);
    EXPECT_EQ(targets.back(), "images/images32/" + name);
    EXPECT_GT(drawnInto, 0u) << "the screen's pictures went into the target";
}
