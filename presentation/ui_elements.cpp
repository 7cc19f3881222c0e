/*
 * Draws the pictures and buttons of the screens and decides whether an event or the pointer hits
 * them. parseInput only reports a hit; running the action is a separate call to activate. A plain
 * button picks its picture from its on, active and hover flags, and that same picture is used for
 * hit testing. A level button replaces this with a fixed preview rectangle, a frame and a drawing
 * of its board.
 */
#include "presentation/ui_elements.h"

#include <vector>

#include <SDL.h>

#include "framework/board.h"
#include "game/game.h"
#include "presentation/graphics.h"

// Stands in for a missing query, so getPath can call isOn without a null test.
bool buttonAlwaysOn()
{
    return true;
}

void buttonDoNothing() {}

// ---------------------------------------------------------------- C_UIElement

C_UIElement::C_UIElement(std::string image, bool localised, int x, int y)
    : image(image), localised(localised), visible(true), x(x), y(y)
{
}

C_UIElement::~C_UIElement() {}

std::string C_UIElement::screenPath(const std::string& name) const
{
    std::string path = "screens/";
    if (localised)
        path += g_Game.getLocalization() + "/";
    return path + name;
}

void C_UIElement::draw()
{
    if (visible && !image.empty())
        C_Graphics::drawUI(screenPath(image), x, y);
}

// ------------------------------------------------------------------- C_Button

C_Button::C_Button(std::string image, int key, C_ButtonAction action, bool localised, int x, int y,
                   C_ButtonQuery isOn, bool hasOffState, bool active)
    : C_UIElement(image, localised, x, y),
      action(action),
      isOn(isOn != nullptr ? isOn : buttonAlwaysOn),
      key(key),
      hover(false),
      hasOffState(hasOffState),
      active(active),
      hoverImage(image),
      offImage(image),
      offHoverImage(image),
      inactiveImage(image)
{
    // A key-only button has no pictures at all, so no suffixes either.
    if (image.size() < 4)
        return;
    // Cuts the four characters of ".png" to build the variants: "play.png" gives "play_hover.png"
    // and "play_inactive.png". Without an off state, the off names keep the plain image.
    std::string stem = image.substr(0, image.size() - 4);
    hoverImage = stem + "_hover.png";
    inactiveImage = stem + "_inactive.png";
    if (hasOffState)
    {
        offImage = stem + "_off.png";
        offHoverImage = stem + "_off_hover.png";
    }
}

C_Button::~C_Button() {}

std::string C_Button::getPath() const
{
    // The off state wins over the inactive state: a switched-off language
    // button shows "off", not "inactive".
    const std::string* chosen = &image;
    if (hasOffState && !isOn())
        chosen = hover ? &offHoverImage : &offImage;
    else if (!active)
        chosen = &inactiveImage;
    else if (hover)
        chosen = &hoverImage;
    return screenPath(*chosen);
}

void C_Button::draw()
{
    if (visible && !image.empty())
        C_Graphics::drawUI(getPath(), x, y);
}

bool C_Button::hitTest(C_Coord point) const
{
    // A key-only button (no picture) would measure 0 by 0 at (0, 0) and catch a
    // click made before the pointer ever moved; it answers to its key alone.
    if (image.empty())
        return false;
    return g_Game.inRect(point, getPath(), x, y);
}

bool C_Button::parseInput(const SDL_Event& event, C_Coord& mouse)
{
    // An inactive or hidden button ignores its key as well as clicks.
    if (!active || !visible)
        return false;
    if (event.type == SDL_KEYDOWN)
        return event.key.keysym.sym == key;
    if (event.type == SDL_MOUSEBUTTONDOWN)
        return hitTest(mouse);
    return false;
}

bool C_Button::checkForHover(C_Coord mouse)
{
    hover = active && hitTest(mouse);
    return hover;
}

void C_Button::activate()
{
    if (action != nullptr)
        action();
}

// -------------------------------------------------------- C_LevelSelectButton

const C_Rect C_LevelSelectButton::previewPos[4] = {
    C_Rect(171, 163, 256, 192), C_Rect(594, 163, 256, 192),
    C_Rect(171, 416, 256, 192), C_Rect(594, 416, 256, 192)};

namespace
{
// Slots count from 1 in two rows of two, odd ones on the left: slot 3 lies at x 301, y 401.
int slotX(unsigned int slot)
{
    return slot % 2 == 1 ? 301 : 723;
}
int slotY(unsigned int slot)
{
    return slot <= 2 ? 148 : 401;
}
}

C_LevelSelectButton::C_LevelSelectButton(unsigned int slot, int key, std::string image, bool unlocked,
                                         C_Board* board)
    : C_Button(image, key, buttonDoNothing, false, slotX(slot), slotY(slot)),
      slot(slot),
      frame("levelframe" + std::to_string(slot) + ".png", key, buttonDoNothing, false, slotX(slot),
            slotY(slot)),
      board(board),
      unlocked(unlocked)
{
}

// Copies share the board, so only clear releases it.
C_LevelSelectButton::~C_LevelSelectButton() {}

void C_LevelSelectButton::clear()
{
    // Only this copy forgets the board. Other copies keep the old pointer, so they must not draw
    // or clear it afterwards.
    delete board;
    board = nullptr;
}

bool C_LevelSelectButton::inPreview(C_Coord point) const
{
    // Slot is unsigned, so 0 minus 1 would wrap to a huge index; this test keeps the lookup within
    // the four rectangles.
    if (slot < 1 || slot > 4)
        return false;
    const C_Rect& r = previewPos[slot - 1];
    return point.inRect(r.x, r.y, r.x + r.w, r.y + r.h);
}

void C_LevelSelectButton::draw()
{
    frame.C_Button::draw();
    if (board == nullptr)
        return;
    std::vector<C_Entity*> skip;
    // Shifts from the frame's centre and top to the preview's corner: slot 1 gives 301 - 129 = 172
    // and 148 + 15 = 163. Cells of 8 pixels fit a 32 by 24 board into the 256 by 192 preview.
    C_Graphics::drawGame(board, false, skip, C_Rect(x - 129, y + 15, 8, 8), false, false);
}

bool C_LevelSelectButton::parseInput(const SDL_Event& event, C_Coord& mouse)
{
    if (!unlocked)
        return false;
    if (event.type == SDL_KEYDOWN)
        return event.key.keysym.sym == key;
    if (event.type == SDL_MOUSEBUTTONDOWN)
    {
        // Unlike the base class, this takes the position from the click itself and writes it back
        // to the caller's remembered pointer.
        mouse = C_Coord(event.button.x, event.button.y);
        return inPreview(mouse);
    }
    return false;
}

bool C_LevelSelectButton::checkForHover(C_Coord mouse)
{
    bool over = unlocked && inPreview(mouse);
    // The frame is what gets drawn, so the highlight goes there and not to this button's own hover
    // flag.
    frame.setHover(over);
    return over;
}

void C_LevelSelectButton::activate()
{
    if (!unlocked)
        return;
    // Four levels to a page, with pages counted from 1: slot 3 on page 2 gives 3 + 8 - 4 = 7.
    g_Game.setCurrentLevel(slot + g_Game.getCurPage() * 4 - 4);
    g_Game.setState(STATE_PLAYING);
}
