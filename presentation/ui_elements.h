#pragma once

#include <string>

#include "framework/coord.h"

union SDL_Event;
class C_Board;

// A picture of the "screens/" folder placed on a screen. x is normally the
// picture's centre and y its top; C_Graphics::drawUI pins it to the window edges.
class C_UIElement
{
public:
    C_UIElement(std::string image = "", bool localised = false, int x = 0, int y = 0);
    virtual void draw();
    virtual ~C_UIElement();

    void hide() { visible = false; }
    void show() { visible = true; }
    bool isVisible() const { return visible; }
    const std::string& getImage() const { return image; }

protected:
    // "screens/", the language folder when the picture is localised, then name.
    std::string screenPath(const std::string& name) const;

    std::string image;
    bool localised;
    bool visible;
    int x;
    int y;
};

typedef void (*C_ButtonAction)();
typedef bool (*C_ButtonQuery)();

bool buttonAlwaysOn();
void buttonDoNothing();

// A picture that reacts to one key and to clicks and then calls a plain function.
// Buttons know nothing of screens: the screen offers them each event.
class C_Button : public C_UIElement
{
public:
    C_Button(std::string image, int key, C_ButtonAction action, bool localised, int x, int y,
             C_ButtonQuery isOn = buttonAlwaysOn, bool hasOffState = false, bool active = true);
    void draw() override;
    ~C_Button() override;
    // mouse is the screen's remembered pointer: clicks are tested where the
    // pointer was last seen moving, not where the click event says.
    virtual bool parseInput(const SDL_Event& event, C_Coord& mouse);
    virtual bool checkForHover(C_Coord mouse);
    virtual void activate();

    std::string getPath() const;
    void setActive(bool a) { active = a; }
    void setHover(bool h) { hover = h; }
    void resetHover() { hover = false; }
    bool isActive() const { return active; }
    bool isHovered() const { return hover; }

protected:
    bool hitTest(C_Coord point) const;

    C_ButtonAction action;
    C_ButtonQuery isOn;
    int key;
    bool hover;
    bool hasOffState;
    bool active;
    std::string hoverImage;
    std::string offImage;
    std::string offHoverImage;
    std::string inactiveImage;
};

// One level of the level-select page: a frame and a small live drawing of the
// level's board. Copies share the board; clear releases it.
class C_LevelSelectButton : public C_Button
{
public:
    static const C_Rect previewPos[4];

    C_LevelSelectButton(unsigned int slot, int key, std::string image, bool unlocked, C_Board* board);
    void draw() override;
    ~C_LevelSelectButton() override;
    bool parseInput(const SDL_Event& event, C_Coord& mouse) override;
    bool checkForHover(C_Coord mouse) override;
    void activate() override;
    void clear();

    unsigned int getSlot() const { return slot; }
    bool isUnlocked() const { return unlocked; }
    C_Board* getBoard() const { return board; }
    const C_Button& getFrame() const { return frame; }

private:
    bool inPreview(C_Coord point) const;

    unsigned int slot;
    C_Button frame;
    C_Board* board;
    bool unlocked;
};
