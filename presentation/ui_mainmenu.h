#pragma once

#include "presentation/ui_screen.h"

// The first screen: the menu buttons over the menu board, on which a
// computer-steered player walks from chest to chest, one step every two seconds.
class C_MainMenuScreen : public C_Screen
{
public:
    // Indexes of the buttons that setup and update address.
    enum
    {
        BUTTON_PLAY,
        BUTTON_LEVEL_SELECT,
        BUTTON_CONTROLS,
        BUTTON_QUIT,
        BUTTON_ESCAPE,
        BUTTON_SOUND,
        BUTTON_ENGLISH,
        BUTTON_FRENCH,
        BUTTON_PREFS,
        BUTTON_ACHIEVEMENTS
    };
    enum
    {
        ELEMENT_CREDITS,
        ELEMENT_CREDITS_NEW
    };

    C_MainMenuScreen();

    void draw() override;
    void drawSome(C_Entity* skip, bool present) override;
    void setup() override;
    void update() override;
    bool shouldRedraw() override;

private:
    bool firstSetup;
    bool achievementsShown;
    long double lastTick;
};
