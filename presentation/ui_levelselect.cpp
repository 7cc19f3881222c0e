/*
 * Shows one page of four level previews and decides which of them are open. setup() copies the
 * page and the set in use from g_Game, loads the boards into level buttons and switches the paging
 * and set buttons on or off. The button callbacks change only g_Game; parseInput() then compares
 * g_Game with the copies and, on a difference, ends the frame loop so that the screen can be set
 * up again.
 */
#include "presentation/ui_levelselect.h"

#include <SDL.h>

#include "framework/board.h"
#include "game/game.h"
#include "presentation/graphics.h"

namespace
{
const char* const OPENERS[] = {"She stepped into the darkness...", "Twisting Caverns", "Cartastrophe",
                               "Eight Islands", "Compartments"};

void backToMenu()
{
    g_Game.setState(STATE_MAIN_MENU);
}
void previousPage()
{
    // On page 1 nothing changes, so parseInput() sees no difference and the screen stays as it is.
    if (g_Game.getCurPage() > 1)
        g_Game.setCurPage(g_Game.getCurPage() - 1);
}
void nextPage()
{
    if (g_Game.getCurPage() < g_Game.getMaxPages())
        g_Game.setCurPage(g_Game.getCurPage() + 1);
}
void userSet()
{
    g_Game.useUserLevels();
}
void defaultSetChosen()
{
    g_Game.useDefaultLevels();
}
bool userSetInUse()
{
    return !g_Game.defaultLevelsUsed();
}
bool defaultSetInUse()
{
    return g_Game.defaultLevelsUsed();
}

std::vector<C_Button> selectButtons()
{
    // The order must match the BUTTON_ enum, because setup() addresses these entries by index. The
    // last one has no picture; it gives the first button's action a second key.
    return {
        C_Button("menu_back.png", SDLK_m, backToMenu, true, 512, 648),
        C_Button("arrow_left.png", SDLK_LEFT, previousPage, false, 205, 642, buttonAlwaysOn, false, false),
        C_Button("arrow_right.png", SDLK_RIGHT, nextPage, false, 816, 642),
        C_Button("menu_user.png", SDLK_u, userSet, true, 1024, 730, userSetInUse, true),
        C_Button("menu_default.png", SDLK_d, defaultSetChosen, true, 1024, 763, defaultSetInUse, true),
        C_Button("", SDLK_ESCAPE, backToMenu, false, 0, 0),
    };
}

std::vector<C_UIElement> selectElements()
{
    // The title comes first and the checkmarks follow in slot order, since setup() finds a slot's
    // mark at ELEMENT_CHECK1 + slot - 1.
    return {
        C_UIElement("levelselect.png", true, 512, 50), C_UIElement("checkmark.png", false, 440, 346),
        C_UIElement("checkmark.png", false, 863, 346), C_UIElement("checkmark.png", false, 440, 599),
        C_UIElement("checkmark.png", false, 863, 599),
    };
}

bool complete(C_Board& board)
{
    // Completion is looked up by the name of the loaded board, not by its level number.
    return g_Game.isLevelComplete(board.getLevelName());
}
}

bool C_LevelSelectScreen::isOpener(const std::string& levelName, bool includeFirst)
{
    // A prefix match, so "Twisting Caverns 2" would count as well. A name shorter than the opener,
    // even an empty one, simply compares unequal.
    for (std::size_t i = includeFirst ? 0 : 1; i < sizeof(OPENERS) / sizeof(OPENERS[0]); ++i)
        if (levelName.compare(0, std::string(OPENERS[i]).size(), OPENERS[i]) == 0)
            return true;
    return false;
}

C_LevelSelectScreen::C_LevelSelectScreen()
    : C_Screen("levelselect.png", selectButtons(), selectElements(), STATE_LEVEL_SELECT, 1),
      page(1),
      lastTick(now()),
      defaultSet(true)
{
}

C_LevelSelectScreen::~C_LevelSelectScreen()
{
    clearLevelButtons();
}

void C_LevelSelectScreen::clearLevelButtons()
{
    // setup() gives each button a board made with new, so the buttons are cleared before the
    // vector drops them.
    for (C_LevelSelectButton& button : levelButtons)
        button.clear();
    levelButtons.clear();
}

void C_LevelSelectScreen::setup()
{
    exitFrame = false;
    defaultSet = g_Game.defaultLevelsUsed();
    page = static_cast<int>(g_Game.getCurPage());
    int maxPages = static_cast<int>(g_Game.getMaxPages());

    clearLevelButtons();

    bool previousComplete = false;
    if (page > 1)
    {
        C_Board previous;
        // The last level of the page before decides whether slot 1 opens: on page 3 that is 3 * 4
        // - 4 = level 8.
        g_Game.loadLevel(page * 4 - 4, previous);
        previousComplete = complete(previous);
    }

    for (int slot = 1; slot <= 4; ++slot)
    {
        // Page 2 holds levels 5 to 8: slot 1 gives 2 * 4 - 4 + 1 = 5.
        unsigned n = static_cast<unsigned>(page * 4 - 4 + slot);
        // The board goes to the level button when the level is found and is deleted below when it
        // is not.
        C_Board* board = new C_Board();
        bool found = g_Game.loadLevel(n, *board);
        // An opener is treated as if the level before it were complete, which unlocks it in the
        // tests below.
        if (isOpener(board->getLevelName()))
            previousComplete = true;
        C_UIElement& check = elements[ELEMENT_CHECK1 + slot - 1];
        if (found)
        {
            if (defaultSet && !previousComplete && !complete(*board))
            {
                // Level 0 is the picture of a locked level.
                board->clear();
                // From here on the board carries the name of level 0, so the completion tests
                // below ask about that name.
                g_Game.loadLevel(0, *board);
            }
            bool unlocked = !defaultSet || previousComplete || complete(*board);
            // Slots count from 1 but the pictures from 0: slot 1 answers to key 1 and uses
            // level0.png.
            levelButtons.push_back(C_LevelSelectButton(static_cast<unsigned>(slot), SDLK_1 + slot - 1,
                                                       "level" + std::to_string(slot - 1) + ".png", unlocked,
                                                       board));
            if (complete(*board))
                check.show();
            else
                check.hide();
            previousComplete = complete(*board);
        }
        else
        {
            // A missing level has no button and counts as not complete.
            check.hide();
            previousComplete = false;
            delete board;
        }
    }

    // A complete level or a part opener on a later page opens the way forward
    // even when this page's last level is not complete.
    bool laterOpen = false;
    if (defaultSet && page < maxPages)
    {
        // On page 2 the search begins at level 9. It ends at the first gap in the numbering or the
        // first level that opens the way.
        for (unsigned n = static_cast<unsigned>(page * 4 + 1);
             n < static_cast<unsigned>(maxPages * 4) && g_Game.levelExists(n); ++n)
        {
            C_Board later;
            g_Game.loadLevel(n, later);
            // The first opener is left out, as the start of the game says nothing about progress
            // beyond this page.
            if (isOpener(later.getLevelName(), false) || complete(later))
            {
                laterOpen = true;
                break;
            }
        }
    }

    buttons[BUTTON_LEFT].setActive(page != 1);
    // previousComplete now holds the result of slot 4. The user set needs no progress, only a
    // further page.
    buttons[BUTTON_RIGHT].setActive(page != maxPages && (!defaultSet || previousComplete || laterOpen));
    buttons[BUTTON_USER].setActive(defaultSet);
    buttons[BUTTON_DEFAULT].setActive(!defaultSet);
}

void C_LevelSelectScreen::draw()
{
    // The base class has already drawn the elements once, but the level buttons cover them, hence
    // the second pass below.
    C_Screen::draw();
    for (C_LevelSelectButton& button : levelButtons)
        button.draw();
    // The checkmarks lie over the frames and previews.
    for (C_UIElement& element : elements)
        element.draw();
}

bool C_LevelSelectScreen::shouldRedraw()
{
    // The base call also clears needsRedraw, so it comes first.
    if (C_Screen::shouldRedraw())
        return true;
    // Once a second, so the animated pieces of the previews move.
    long double t = now();
    if (lastTick < t)
    {
        lastTick = t;
        return true;
    }
    return false;
}

bool C_LevelSelectScreen::parseInput(const SDL_Event& event)
{
    if (parseQuit(event))
        return true;
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN)
    {
        // Clicks on this screen are tested at the click's own position.
        if (event.type == SDL_MOUSEMOTION)
            mouse = C_Coord(event.motion.x, event.motion.y);
        else
            mouse = C_Coord(event.button.x, event.button.y);
        // Only the level buttons are tested here; frame() does the same for the ordinary buttons
        // after each event.
        bool hovering = false;
        for (C_LevelSelectButton& button : levelButtons)
            if (button.checkForHover(mouse))
                hovering = true;
        if (hovering)
            needsRedraw = true;
    }
    // mouse must be up to date by now, because pressButton() tests clicks against it.
    if (pressButton(event))
    {
        // A page or set change rebuilds the screen through the loop, with its fade.
        if (g_Game.defaultLevelsUsed() != defaultSet || static_cast<int>(g_Game.getCurPage()) != page)
            exitFrame = true;
        return true;
    }
    for (C_LevelSelectButton& button : levelButtons)
    {
        if (!button.parseInput(event, mouse))
            continue;
        needsRedraw = true;
        button.activate();
        return true;
    }
    return parseCommonKeys(event);
}
