#pragma once

// Frame counter of a horizontal sprite strip.
class C_Animation
{
public:
    int steps;
    int numSteps;

    explicit C_Animation(int n = 1);

    int getSteps() const { return steps; }
    int getNumSteps() const { return numSteps; }
    void increment();
    // Frames follow the wall clock, so all boards animate in step.
    void stepWithTime();

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & steps;
        ar & numSteps;
        // A damaged save could hold a zero or negative frame count; every later
        // use divides by it.
        if (numSteps < 1)
            numSteps = 1;
        if (steps < 0 || steps >= numSteps)
            steps = 0;
    }
};
