// The pattern clock: which steps fall into a block, on the host's transport or on the
// engine's own clock, and which of the pads' cells sound on them.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vesk::tolvane
{
namespace
{
    // Step lengths in quarter notes for RATE 1/8, 1/16, 1/16T and 1/32.
    constexpr double stepLengths[] = { 0.5, 0.25, 1.0 / 6.0, 0.125 };

    // Beyond this a position in steps no longer counts single steps in a double (and a
    // NaN or infinite position or tempo fails the comparison too).
    constexpr double largestStepNumber = 1.0e15;

    // The most steps one block looks at: 64 passes of a 16-step row, long after any row
    // with a sure cell has filled the block's 64 events. Only a tempo in the millions of
    // BPM reaches it, and then the loop ends rather than spinning through the block.
    constexpr std::int64_t mostStepsPerBlock = Engine::maxEvents * Pattern::steps + 3;

    // The remainder that keeps its sign positive, so a position before the start
    // (a host's pre-roll) still names one of the sixteen steps.
    inline int floorModulo (std::int64_t i, int length) noexcept
    {
        const auto r = (int) (i % length);
        return r < 0 ? r + length : r;
    }
} // namespace

void Engine::runPatternClock (const float* values, const Transport& transport, int numSamples) noexcept
{
    double bpm, position;
    bool runs;
    if (transport.hostDriven)
    {
        bpm = transport.bpm;
        position = transport.ppqPosition;
        runs = transport.playing && bpm > 0.0;
    }
    else
    {
        bpm = values[global::tempo];
        position = clockPosition;
        runs = running.load (std::memory_order_relaxed) && bpm > 0.0;
    }

    const double stepLength = stepLengths[std::clamp ((int) values[global::seqRate], 0, 3)];
    const double beatsPerSample = bpm / 60.0 / sampleRate;
    const double end = position + numSamples * beatsPerSample;

    // A position or tempo no double can count steps in stops the clock rather than the audio.
    runs = runs && std::abs (position / stepLength) < largestStepNumber && std::abs (end / stepLength) < largestStepNumber;

    if (! runs)
    {
        currentStep = -1;
        if (! transport.hostDriven)
            clockPosition = 0.0; // PLAY always starts from the first step
        return;
    }

    if (! transport.hostDriven)
        clockPosition = end;

    const auto firstStep = (std::int64_t) std::floor (position / stepLength);
    currentStep = floorModulo (firstStep, Pattern::steps);

    if (values[global::seqOn] < 0.5f)
        return;

    const double swing = values[global::swing];
    const auto lastStep = std::min ((std::int64_t) std::floor (end / stepLength) + 1, firstStep - 1 + mostStepsPerBlock);

    for (auto i = firstStep - 1; i <= lastStep; ++i)
    {
        // Odd steps come late by SWING of a step; nothing plays before the start.
        const double t = (double) i * stepLength + ((i & 1) != 0 ? swing * stepLength : 0.0);
        if (i < 0 || t < position || t >= end)
            continue;

        const int offset = std::clamp ((int) ((t - position) / beatsPerSample), 0, numSamples - 1);

        for (int pad = 0; pad < numPads; ++pad)
        {
            // Each row cycles on its own length against the global step count.
            const int length = std::clamp (pattern.length[pad], 1, Pattern::steps);
            const int cell = floorModulo (i, length);
            const float level = pattern.level[pad][cell];
            if (! (level > 0.0f) || eventCount >= maxEvents)
                continue;

            // A sure cell draws nothing, so the chances of the others always fall alike.
            const float chance = pattern.chance[pad][cell];
            if (chance < 1.0f && ! (chance > stepRandom.nextFloat()))
                continue;

            events[eventCount++] = { offset, pad, level, pattern.position[pad][cell], pattern.pitch[pad][cell] };
        }
    }
}

} // namespace vesk::tolvane
