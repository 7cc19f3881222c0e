#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/coord.h"
#include "presentation/ui_elements.h"

class C_Entity;

// One screen of the interface, serving one game state: a background, buttons
// and pictures, and the frame loop that runs while its state is the game state.
class C_Screen : public C_UIElement
{
public:
    C_Screen(std::string background, std::vector<C_Button> buttons, std::vector<C_UIElement> elements,
             int state, int frameDelay);

    void draw() override;
    ~C_Screen() override;
    // The scene without one entity, for the slide of a moved piece.
    virtual void drawSome(C_Entity* skip, bool present);
    virtual void setup();
    virtual void cleanup();
    virtual void drawToScreen();
    virtual void update();
    virtual bool shouldRedraw();
    virtual std::string drawToTexture();
    virtual bool parseInput(const SDL_Event& event);
    virtual void animateIn(C_Screen* previous);

    void frame();
    int getState() const { return state; }
    std::string getTexPath() const { return "tex_" + image; }

    C_Coord getMouse() const { return mouse; }
    void setMouse(C_Coord m) { mouse = m; }
    C_Button& getButton(std::size_t i) { return buttons.at(i); }
    C_UIElement& getElement(std::size_t i) { return elements.at(i); }

    // The interface's clock in whole seconds; tests replace it to play idle
    // times and timed redraws without waiting.
    static long (*clockSource)();
    // Called once per turn of every frame loop, before input is read. Tests
    // push their scripted input from here, once the screen they wait for runs.
    static std::function<void()> frameHook;

protected:
    // A window close (or an interrupt): the game ends.
    bool parseQuit(const SDL_Event& event);
    // Offers the event to the buttons in order; the first that claims it is
    // activated. True when one did.
    bool pressButton(const SDL_Event& event);
    // The common keys every screen understands when nothing claimed them first:
    // "f" full screen and "s" sound. True when the event was one of them.
    bool parseCommonKeys(const SDL_Event& event);
    // The background, then every button and element, over whatever is drawn.
    void drawOverlay();
    void drawControls();
    static long now() { return clockSource(); }

    C_Coord mouse;
    int state;
    int frameDelay;
    bool exitFrame;
    bool needsRedraw;
    std::vector<C_Button> buttons;
    std::vector<C_UIElement> elements;
};
