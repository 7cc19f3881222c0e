// Interface pictures drawn by the real OpenGL renderer and read back: a button's
// plain, hover and off looks, their placement against the window edges, and a
// screen's background under its buttons.
#include "gl/gl_fixture.h"

#include "presentation/ui_elements.h"
#include "presentation/ui_screen.h"

namespace
{
bool soundIsOn = true;
bool soundQuery()
{
    return soundIsOn;
}

class InterfaceGl : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        g_Game.localization = "en";
        // 64 x 32 pictures, one colour per look.
        picture("screens/en/menu_play.png", RED);
        picture("screens/en/menu_play_hover.png", BLUE);
        picture("screens/menu_sound.png", GREEN);
        picture("screens/menu_sound_hover.png", YELLOW);
        picture("screens/menu_sound_off.png", CYAN);
        picture("screens/menu_sound_off_hover.png", MAGENTA);
        picture("screens/smokebg.png", BLACK, 1024 / 32);
    }
    static void picture(const std::string& rel, C_Pixel colour, int columns = 2)
    {
        std::vector<Column> cols(columns, Column{colour, colour});
        writePicture("images/images32/" + rel, cols);
        C_Graphics::gfx->loadImage("images/images32/" + rel);
    }
};
}

TEST_F(InterfaceGl, AButtonShowsItsLookWhereTheInterfacePlacesIt)
{
    C_Button play("menu_play.png", SDLK_p, buttonDoNothing, true, 512, 362);
    play.draw();
    // Centred on x 512, top at 362: 480..544 by 362..394.
    EXPECT_EQ(pixel(481, 363), RED);
    EXPECT_EQ(pixel(543, 393), RED);
    EXPECT_EQ(pixel(478, 370), WHITE);
    EXPECT_TRUE(play.checkForHover(C_Coord(500, 370)));
    play.draw();
    EXPECT_EQ(pixel(512, 378), BLUE);

    // Against the right edge and raised above the bottom one.
    soundIsOn = false;
    C_Button sound("menu_sound.png", SDLK_s, buttonDoNothing, false, 1024, 767, soundQuery, true);
    sound.draw();
    EXPECT_EQ(pixel(1023, 767 - 32 + 1), CYAN);
    EXPECT_EQ(pixel(1024 - 64, 740), CYAN);
    EXPECT_EQ(pixel(1024 - 66, 740), WHITE);
    sound.checkForHover(C_Coord(1000, 750));
    sound.draw();
    EXPECT_EQ(pixel(1000, 750), MAGENTA);
    soundIsOn = true;
    sound.draw();
    EXPECT_EQ(pixel(1000, 750), YELLOW);
}

TEST_F(InterfaceGl, AScreenDrawsItsBackgroundUnderItsButtons)
{
    C_Screen screen("smokebg.png", {C_Button("menu_play.png", SDLK_p, buttonDoNothing, true, 512, 362)}, {}, 2, 1);
    screen.draw();
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(pixel(512, 370), RED);
}
