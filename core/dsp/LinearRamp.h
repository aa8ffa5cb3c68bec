#pragma once

namespace vesk::tolvane::ramp
{

// Linear ramps toward a target, moved once per sample, shared by the voices' level,
// B level and pan and by the engine's SPACE, ECHO and output gains, so every level in
// the engine glides the same way.

// Aims at a new target over rampSamples samples; an unchanged target leaves it be.
inline void aim (float target, float now, float& storedTarget, float& step, int& steps, int rampSamples) noexcept
{
    if (target == storedTarget)
        return;
    storedTarget = target;
    steps = rampSamples;
    step = (target - now) / (float) rampSamples;
}

// Jumps to the target with no steps left.
inline void snap (float target, float& now, float& storedTarget, int& steps) noexcept
{
    now = storedTarget = target;
    steps = 0;
}

// Moves a running ramp one sample; the last step lands exactly on the target.
inline void move (float& now, float target, float step, int& steps) noexcept
{
    if (steps <= 0)
        return;
    now = --steps == 0 ? target : now + step;
}

// A ramp's values over a sub-block: one number while it stands still (the usual case),
// else one per sample.
struct Values
{
    const float* perSample = nullptr; // null while the ramp stands still
    float steady = 0.0f;

    float operator[] (int n) const noexcept { return perSample != nullptr ? perSample[n] : steady; }

    // The ramp's values for numSamples; written into `run` only while it moves.
    static Values of (float* run, float& now, float target, float step, int& steps, int numSamples) noexcept
    {
        if (steps <= 0)
            return { nullptr, now };
        for (int n = 0; n < numSamples; ++n)
        {
            move (now, target, step, steps);
            run[n] = now;
        }
        return { run, 0.0f };
    }
};

} // namespace vesk::tolvane::ramp
