// Pictures and buttons on their own: the pictures a button shows, and which
// keys and clicks it takes, driven by SDL events handed straight to parseInput.
#include "presentation/ui_fixture.h"

#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "presentation/ui_elements.h"

namespace
{
// Counts the runs of countAction. It lives outside the fixture because the action is a free
// function with no object to reach; SetUp puts it back to 0, or one test's runs would be counted
// in the next.
int actions = 0;
void countAction()
{
    ++actions;
}
// The query of a setting that is switched off, the counterpart of buttonAlwaysOn.
bool offQuery()
{
    return false;
}

class Buttons : public InterfaceTest
{
protected:
    void SetUp() override
    {
        // The base creates the renderer that is given the sizes below, so it has to run first.
        InterfaceTest::SetUp();
        actions = 0;
        // A 200 x 50 picture in every look the buttons below can take.
        for (const char* look : {"", "_hover", "_inactive", "_off", "_off_hover"})
        {
            // menu_play is registered in the en folder for the localised buttons, menu_sound
            // straight under screens for the others.
            renderer->setSize(std::string("images/images32/screens/en/menu_play") + look + ".png", 200, 50);
            renderer->setSize(std::string("images/images32/screens/menu_sound") + look + ".png", 200, 50);
        }
    }
};
}

TEST_F(Buttons, PicturesFollowOffInactiveAndHoverInThatOrder)
{
    // The field on chooses which query the button is given. The third row hovers over an inactive
    // button and still expects the plain _inactive picture, while the fifth shows that off and
    // hover combine into one name.
    struct
    {
        bool hasOff, on, active, hover;
        const char* path;
    } cases[] = {
        {false, true, true, false, "screens/menu_sound.png"},
        {false, true, true, true, "screens/menu_sound_hover.png"},
        {false, true, false, true, "screens/menu_sound_inactive.png"},
        {true, false, true, false, "screens/menu_sound_off.png"},
        {true, false, true, true, "screens/menu_sound_off_hover.png"},
        // Off wins over inactive.
        {true, false, false, false, "screens/menu_sound_off.png"},
        {true, true, false, false, "screens/menu_sound_inactive.png"},
        // Without an off state the query is never asked.
        {false, false, true, false, "screens/menu_sound.png"},
    };
    for (const auto& c : cases)
    {
        C_Button b("menu_sound.png", SDLK_s, countAction, false, 1024, 767, c.on ? buttonAlwaysOn : offQuery,
                   c.hasOff, c.active);
        b.setHover(c.hover);
        EXPECT_EQ(b.getPath(), c.path) << c.hasOff << c.on << c.active << c.hover;
    }

    C_Button localised("menu_play.png", SDLK_p, countAction, true, 512, 362);
    EXPECT_EQ(localised.getPath(), "screens/en/menu_play.png");
    // The language is looked up at each getPath call and not kept from construction, so a change
    // takes hold on buttons already made.
    g_Game.localization = "fr";
    EXPECT_EQ(localised.getPath(), "screens/fr/menu_play.png");
}

TEST_F(Buttons, AClickCountsWhereThePointerWasLastSeenEdgesIncluded)
{
    // Centred at x 512: the picture spans 412..612 by 362..412.
    C_Button b("menu_play.png", SDLK_p, countAction, true, 512, 362);
    // The far edges count as inside, which makes the hit area one pixel wider and taller than the
    // picture: x 612 and y 412 hit, y 413 misses.
    struct
    {
        int x, y;
        bool hit;
    } cases[] = {{412, 362, true}, {612, 412, true}, {411, 380, false}, {500, 413, false}, {512, 380, true}};
    for (const auto& c : cases)
    {
        C_Coord pointer(c.x, c.y);
        // The click's own position is elsewhere: only the remembered pointer counts.
        EXPECT_EQ(b.parseInput(click(0, 0), pointer), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b.checkForHover(C_Coord(c.x, c.y)), c.hit);
    }
    C_Coord nowhere(0, 0);
    // Keys do not depend on the pointer, which is off the button here.
    EXPECT_TRUE(b.parseInput(keyDown(SDLK_p), nowhere));
    EXPECT_FALSE(b.parseInput(keyDown(SDLK_q), nowhere));
    SDL_Event up = keyDown(SDLK_p);
    // The key code still matches, so only the event type can cause the refusal.
    up.type = SDL_KEYUP;
    EXPECT_FALSE(b.parseInput(up, nowhere));
    // parseInput only reports that the input is meant for the button; running the action is left
    // to activate. Several inputs were accepted above, yet the count is 1.
    b.activate();
    EXPECT_EQ(actions, 1);
}

// The pointer lies on the button throughout, so a refused click is due to the button's state and
// not to its position. The two states differ on hover, which an inactive button refuses as well.
TEST_F(Buttons, HiddenAndInactiveButtonsIgnoreInput)
{
    C_Coord over(512, 380);
    C_Button hidden("menu_play.png", SDLK_p, countAction, true, 512, 362);
    hidden.hide();
    EXPECT_FALSE(hidden.parseInput(keyDown(SDLK_p), over));
    EXPECT_FALSE(hidden.parseInput(click(512, 380), over));
    // Its hover still follows the pointer.
    EXPECT_TRUE(hidden.checkForHover(over));

    C_Button inactive("menu_play.png", SDLK_p, countAction, true, 512, 362, buttonAlwaysOn, false, false);
    EXPECT_FALSE(inactive.parseInput(keyDown(SDLK_p), over));
    EXPECT_FALSE(inactive.parseInput(click(512, 380), over));
    EXPECT_FALSE(inactive.checkForHover(over));
    EXPECT_FALSE(inactive.isHovered());
}

// getPath still answers with the bare folder for a button without a picture, so draw has to hold
// back by itself and not pass that path to the renderer.
TEST_F(Buttons, AKeyOnlyButtonHasNoPicturesAndTakesNoClicks)
{
    C_Button escape("", SDLK_ESCAPE, countAction, false, 0, 0);
    EXPECT_EQ(escape.getPath(), "screens/");
    escape.draw();
    EXPECT_TRUE(renderer->draws.empty());
    // A click before the pointer ever moved is at (0, 0): it must not reach the
    // quit button that stands there.
    C_Coord origin(0, 0);
    EXPECT_FALSE(escape.parseInput(click(0, 0), origin));
    EXPECT_FALSE(escape.checkForHover(origin));
    EXPECT_TRUE(escape.parseInput(keyDown(SDLK_ESCAPE), origin));
}

TEST_F(Buttons, ButtonsAreDrawnWithThePlacementOfTheInterface)
{
    C_Button b("menu_sound.png", SDLK_s, countAction, false, 1024, 767, buttonAlwaysOn, true);
    b.draw();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(renderer->draws[0].path, "images/images32/screens/menu_sound.png");
    // Against the right edge and raised above the bottom.
    EXPECT_EQ(renderer->draws[0].dst.x, 824);
    // The left edge is 1024 - 200 = 824. Below, 767 + 50 = 817 would pass the bottom at 768, so
    // the top becomes 767 - 50 = 717.
    EXPECT_EQ(renderer->draws[0].dst.y, 717);
    b.hide();
    b.draw();
    // The record was not cleared, so a count still at 1 means that the hidden button drew nothing.
    EXPECT_EQ(renderer->draws.size(), 1u);
}

// The buttons get no board, since slot, key and lock state are enough for handling input.
TEST_F(Buttons, LevelButtonsTakeKeysAndClicksOnTheirPreviewOnlyWhenUnlocked)
{
    C_LevelSelectButton open(2, SDLK_2, "level1.png", true, nullptr);
    C_LevelSelectButton locked(3, SDLK_3, "level2.png", false, nullptr);
    C_Coord pointer(0, 0);

    EXPECT_TRUE(open.parseInput(keyDown(SDLK_2), pointer));
    EXPECT_FALSE(locked.parseInput(keyDown(SDLK_3), pointer));

    // Slot 2's preview is 594..850 by 163..355, both far edges inside; the
    // click's own position is taken and remembered.
    EXPECT_TRUE(open.parseInput(click(850, 355), pointer));
    // A level of 32 x 24 squares at 8 pixels measures 256 x 192, hence the far corner at 594 + 256
    // = 850 and 163 + 192 = 355.
    EXPECT_EQ(pointer.x, 850);
    EXPECT_EQ(pointer.y, 355);
    EXPECT_FALSE(open.parseInput(click(851, 300), pointer));
    EXPECT_FALSE(open.parseInput(click(593, 300), pointer));
    EXPECT_FALSE(locked.parseInput(click(300, 500), pointer));

    EXPECT_TRUE(open.checkForHover(C_Coord(600, 200)));
    EXPECT_TRUE(open.getFrame().isHovered());
    EXPECT_FALSE(open.checkForHover(C_Coord(100, 100)));
    EXPECT_FALSE(open.getFrame().isHovered());
    EXPECT_FALSE(locked.checkForHover(C_Coord(300, 500)));

    // Page 3 and slot 2 must lead to level 10, which fits four slots a page: (3 - 1) * 4 + 2.
    g_Game.curPage = 3;
    g_Game.state = STATE_LEVEL_SELECT;
    // The locked button goes first: once the open one has set the game playing, an ignored lock
    // would no longer show in the state.
    locked.activate();
    EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_SELECT));
    open.activate();
    EXPECT_EQ(g_Game.getCurrentLevel(), 10u);
    EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_PLAYING));
}

// The button is locked and must draw its frame and preview all the same. The frame comes first, so
// that it does not cover the preview.
TEST_F(Buttons, ALevelButtonDrawsItsFrameAndAnEightPixelPreview)
{
    C_Board* board = new C_Board();
    ASSERT_TRUE(g_Game.fileIO.loadLevel(USER_LEVELS + "level1", *board));
    C_LevelSelectButton button(4, SDLK_4, "level3.png", false, board);
    // Clearing here makes entry 0 the button's own first draw, whatever was recorded before.
    renderer->draws.clear();
    button.draw();
    ASSERT_FALSE(renderer->draws.empty());
    EXPECT_EQ(renderer->draws[0].path, "images/images32/screens/levelframe4.png");
    // Without this flag the loop would pass even if no preview had been drawn.
    bool preview = false;
    for (const auto& d : renderer->draws)
        if (d.path.find("images/images8/") == 0)
        {
            preview = true;
            // Slot 4's preview begins at 594, 416, so a tile to the left of or above that point
            // would be misplaced.
            EXPECT_GE(d.dst.x, 594);
            EXPECT_GE(d.dst.y, 416);
            EXPECT_EQ(d.dst.w, 8);
        }
    EXPECT_TRUE(preview);
    button.clear();
    EXPECT_EQ(button.getBoard(), nullptr);
}
