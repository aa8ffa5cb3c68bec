#pragma once

#include "processor/records/Shore.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace vesk::vaiven
{

// Hands the VAIVEN shores from the message thread to the audio thread and keeps the
// crossing's state. The writer fills its side under the lock; the audio thread copies
// it across only when a try-lock succeeds, so it never waits for a publish.
struct Ferry
{
    // How each parameter crosses between two shores.
    enum Kind : int
    {
        untouched = 0,  // both engines take the knobs
        continuous = 1, // blended
        stepped = 2     // taken whole from one shore
    };

    Ferry(); // kinds from the parameter table; every vector holds a value per parameter

    std::vector<int> kind;

    juce::SpinLock lock;
    std::vector<float> shoreValues[tolvane::numShores]; // normalised 0..1, writer side
    bool shoreOn[tolvane::numShores] {};
    int version = 0; // raised at every publish

    std::vector<float> audioValues[tolvane::numShores]; // the audio thread's copies
    bool audioOn[tolvane::numShores] {};
    int seenVersion = 0;

    // Written by the audio thread, read by the views.
    std::atomic<float> vaivenPosition { 0.0f }; // 0..1 along the route
    std::atomic<float> vaivenPuck[2] { 0.0f, 0.0f }; // x, y on the pad

    int cornerPair[2] { 0, 1 }; // the pad corners whose stepped values engines A and B take
    double tidePhase = 0.0;     // in cycles

    // The kind of parameter index for a crossing: PLAY, PATTERN, RATE, SWING, OUTPUT,
    // TEMPO and VAIVEN itself always stay with the knobs.
    static int kindOf (int index);

    // Message thread: shore k (1..7) takes these normalised values (one per parameter), or goes empty.
    // Spins for the lock, which the audio thread holds only for its copy.
    void publish (int k, const float* normalised) noexcept;
    void withdraw (int k) noexcept;

    // Audio thread: copies the writer side across when it changed since the last copy
    // and the lock is free at once; otherwise the copies already held serve this block.
    void takeShores() noexcept;
};

} // namespace vesk::vaiven
