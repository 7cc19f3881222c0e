// A tile animation: a strip of frames from one picture played over a piece's
// cell while the game waits (a door opening, a balloon popping, a death).
// The graphics front end keeps a queue of these and plays them in lockstep.
#pragma once

#include <string>

#include "framework/coord.h"

class C_Entity;
class C_Board;

class C_AnimationObject
{
public:
    // dstSpec: offset from the cell's top-left pixel and size; srcStart: the
    // source rectangle of frame 0; srcStep: source offset per frame, an x
    // below 0 meaning frames side by side at their own size.
    C_AnimationObject(C_Entity* entity, std::string image, int steps, int stepDelay, C_Rect dstSpec,
                      C_Rect srcStart, C_Coord srcStep, bool reverse, C_Board* board);

    // Moves src to frame i (0-based) and returns it.
    C_Rect getSrcrectForStep(int i);

    C_Entity* entity;
    std::string image;
    int steps;
    int stepDelay;
    C_Rect baseDst;
    C_Rect dst;
    C_Rect dstSpec;
    C_Rect srcStart;
    C_Rect src;
    C_Coord srcStep;
    bool reverse;
    C_Board* board;
};
