#pragma once

#include "presentation/ui_screen.h"

// The controls help and the preferences screen are plain screens, defined only
// by their pictures and buttons.
C_Screen makeControlsScreen();
C_Screen makePrefsScreen();

// Shown before the first game, drawn over the first level; any key that nothing
// else claims continues.
class C_WelcomeScreen : public C_Screen
{
public:
    C_WelcomeScreen();
    void draw() override;
    bool parseInput(const SDL_Event& event) override;
};

// Shown after a death, over the last picture of the death animation.
class C_GameOverScreen : public C_Screen
{
public:
    C_GameOverScreen();
    void draw() override;
};

// Shown after the last built-in level; it switches the game to the user levels.
class C_EndScreen : public C_Screen
{
public:
    C_EndScreen();
    void draw() override;
    void setup() override;
};
