#pragma once

#include "presentation/ui_screen.h"

class C_Player;

// The three-point orientation test behind the click triangles.
float sign(int x1, int y1, int x2, int y2, int x3, int y3);
// True when p lies inside the triangle a, b, c. A point on an edge tests as
// not negative there, so two triangles never both claim a shared edge.
bool pointInTriangle(int px, int py, int ax, int ay, int bx, int by, int cx, int cy);

// The screen of a level in play: keys and mouse become the player's steps,
// waits, restarts, saves and loads; idle players yawn and fall asleep; a
// completed level advances to the next behind a closing iris.
class C_GameScreen : public C_Screen
{
public:
    C_GameScreen();

    void draw() override;
    void drawSome(C_Entity* skip, bool present) override;
    void setup() override;
    void cleanup() override;
    void drawToScreen() override;
    void update() override;
    bool shouldRedraw() override;
    bool parseInput(const SDL_Event& event) override;
    void animateIn(C_Screen* previous) override;

private:
    // The player of the played board, or null (a failed load from the open
    // panel can leave a board without one; every input then does nothing).
    static C_Player* player();
    // The direction of the triangle the pointer lies in, seen from the player's
    // tile; (0, 0) when it lies in none.
    C_Coord triangleDirection(C_Coord point, C_Player* p) const;
    void step(C_Coord direction);
    void wait();
    bool click(const SDL_Event& event);
    void setCursor(const SDL_Event& event);
    void completeLevel();
    long idleTime() const { return now() - lastInput; }

    long lastInput;
    bool dozing;
};
