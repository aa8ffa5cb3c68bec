#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vesk
{

// The ECHO effect: a stereo delay fed once per sub-block by the engine's ECHO send.
// TAPE glides and wobbles, DIGITAL is clean and fast, BUCKET is dark, REVERSE plays
// the past backwards with two crossfading heads. Repeats may bounce left and right.
// The lines are sized in prepare; process never allocates, locks or waits.
class TapeEcho
{
public:
    enum Type : int { tape = 0, digital, bucket, reverse };
    static constexpr int numTypes = 4;

    // Read afresh on every call.
    struct Params
    {
        double time = 0.0;     // delay in samples
        float feedback = 0.0f; // 0..1.05
        float tone = 5200.0f;  // Hz, the feedback low-pass
        float mod = 0.15f;     // 0..1, depth of wow and flutter
        bool pingPong = true;
        float level = 1.0f;    // wet gain
        int type = tape;       // Type, clamped to 0..3
    };

    TapeEcho() = default;

    // Sizes both lines for about four seconds at the rate (44100 when it is not above 0)
    // and clears them. Allocates: call it while audio is stopped.
    void prepare (double newSampleRate);

    // Zeroes both lines, the write index, the smoothed delay, the phases and the filters.
    void clear() noexcept;

    // Adds n samples of repeats into outL and outR. A null input reads as silence.
    // Before prepare it adds nothing. A type change clears the echo first.
    void process (const float* inL, const float* inR, float* outL, float* outR, int n,
                  const Params& params) noexcept;

private:
    double sampleRate = 44100.0;
    // Both lines, left and right side by side sample by sample, with a few samples
    // repeated past the ends so that a read never wraps.
    std::vector<float> lines;
    int lineLength = 0;
    int writeIndex = 0;
    double smoothedDelay = 0.0; // samples; 0 until the first call after clearing
    double wowPhase = 0.0;
    double flutterPhase = 0.0;
    float toneL = 0.0f, toneR = 0.0f;
    float highPassL = 0.0f, highPassR = 0.0f;
    float bucketL = 0.0f, bucketR = 0.0f; // BUCKET's second tone stage
    double reversePhase = 0.0;
    int currentType = tape;
    double glideOf[numTypes] {};  // per type, for the rate
    float highPassOf[numTypes] {};
    float toneOf = -1.0f, toneCoefficientOf = 0.0f; // the last tone and its coefficient

    JUCE_DECLARE_NON_COPYABLE (TapeEcho)
};

} // namespace vesk
