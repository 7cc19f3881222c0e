#pragma once

#include <string>
#include <vector>

#include "presentation/ui_screen.h"

// One page of four levels of the set in use, each a live preview. In the
// built-in set a level opens when the one before it is complete, when it is
// complete itself, or when it begins a new part of the game.
class C_LevelSelectScreen : public C_Screen
{
public:
    enum
    {
        BUTTON_BACK,
        BUTTON_LEFT,
        BUTTON_RIGHT,
        BUTTON_USER,
        BUTTON_DEFAULT,
        BUTTON_ESCAPE
    };
    enum
    {
        ELEMENT_TITLE,
        ELEMENT_CHECK1 // 1 to 4: the checkmarks of slots 1 to 4
    };

    C_LevelSelectScreen();
    ~C_LevelSelectScreen() override;

    void draw() override;
    void setup() override;
    bool shouldRedraw() override;
    bool parseInput(const SDL_Event& event) override;

    std::vector<C_LevelSelectButton>& getLevelButtons() { return levelButtons; }
    int getPage() const { return page; }

    // A level whose name begins with one of these opens without the level before it.
    static bool isOpener(const std::string& levelName, bool includeFirst = true);

private:
    void clearLevelButtons();

    int page;
    long double lastTick;
    bool defaultSet;
    std::vector<C_LevelSelectButton> levelButtons;
};
