/*
 * Starts a frame index at random, then cycles it.
 */
#include "framework/animation.h"
#include <cstdlib>
#include <ctime>

// A count below 1 becomes 1, avoiding modulo by zero.
C_Animation::C_Animation(int n) : steps(0), numSteps(n < 1 ? 1 : n)
{
    steps = std::rand() % numSteps;
}

void C_Animation::increment()
{
    steps = (steps + 1) % numSteps;
}

void C_Animation::stepWithTime()
{
    steps = static_cast<int>(std::time(nullptr) % numSteps);
}
