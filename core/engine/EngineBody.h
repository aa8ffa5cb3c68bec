#pragma once

#include "core/params/Part.h"

namespace vesk::tolvane
{

// A bank of up to 32 resonant modes: each mode is a decaying complex phasor, struck by
// an impulse and pushed by a continuous drive. The arrays are laid out side by side so
// that the per-sample step runs over all modes in vector registers.
//
// Modes from `count` on always hold zero poles, gains and state, so the step may run
// over whole groups of lanes past `count` and still add exactly nothing for them.
struct EngineBody
{
    static constexpr int maxModes = 32;
    static constexpr int lanes = 8; // modes stepped together; maxModes is a multiple

    int count = 0;
    alignas (64) float poleRe[maxModes] {};     // r cos w
    alignas (64) float poleIm[maxModes] {};     // r sin w
    alignas (64) float stateRe[maxModes] {};
    alignas (64) float stateIm[maxModes] {};    // a mode's output
    alignas (64) float strikeGain[maxModes] {};
    alignas (64) float driveGain[maxModes] {};
    alignas (64) float frequency[maxModes] {};  // Hz; 0 for a silenced mode and past count
    float output = 0.0f;                        // sum of the modes' stateIm at the last step

    // What set was last given, so that a set with nothing new costs only a comparison.
    struct Inputs
    {
        double sampleRate = 0.0;
        float frequency = 0.0f, decayScale = 0.0f, material = 0.0f, position = 0.0f;
        float bright = 0.0f, stretch = 0.0f, felt = 0.0f, ringCap = 0.0f;
        int modes = 0;
        int unused = 0; // keeps the record free of padding, so it compares byte by byte
    };
    static_assert (sizeof (Inputs) == 48);
    Inputs memo;
    float memoRatio[maxModes] {}, memoDecay[maxModes] {}, memoAmp[maxModes] {};
    bool memoValid = false;

    // Recomputes the modes from a part. The state of the modes that stay goes on, so a
    // change of pitch or decay bends a ringing body instead of restarting it.
    void set (const Part& part, double sampleRate, float frequency, float decayScale,
              float material, float position, float bright, float stretch, int modeCount,
              float felt, float ringCap) noexcept;

    // Silences the ring; the modes themselves stay as they are.
    void clearState() noexcept;

    // Back to a body without modes, as a voice starting from idle needs it.
    void clear() noexcept;

    // One sample: impulse K into the strike gains, drive D into the drive gains.
    inline float step (float impulse, float drive) noexcept
    {
        float sum[lanes] {};
        const int stepped = steppedModes();
        for (int base = 0; base < stepped; base += lanes)
        {
            for (int j = 0; j < lanes; ++j)
            {
                const int i = base + j;
                const float re = stateRe[i];
                const float im = stateIm[i];
                // The excitation is added last, off the chain from one sample to the next.
                const float nextRe = (poleRe[i] * re - poleIm[i] * im) + (strikeGain[i] * impulse + driveGain[i] * drive);
                const float nextIm = poleRe[i] * im + poleIm[i] * re;
                stateRe[i] = nextRe;
                stateIm[i] = nextIm;
                sum[j] += nextIm;
            }
        }
        output = addLanes (sum);
        return output;
    }

    // numSamples steps at once, each mode's state held in registers across the run:
    // the same operations and sums, in the same order, as numSamples calls of step.
    // For an impulse and a drive that do not depend on the body's own output.
    void stepBlock (const float* impulse, const float* drive, float* out, int numSamples) noexcept;

    // stepBlock with no impulse: the values are those of stepBlock given zeros.
    void driveBlock (const float* drive, float* out, int numSamples) noexcept;

    // numSamples steps with neither impulse nor drive: the body rings on by itself.
    void ringBlock (float* out, int numSamples) noexcept;

    // Body a rung on (impulse null) or stepped with impulse and drive, and body b
    // driven by gainB times a's output, as the wire drives it, with impulseB as its
    // impulse unless that is null: the values of a's block step and then b's, given
    // at once. signal receives a's output, y b's.
    static void stepWired (EngineBody& a, EngineBody& b, const float* impulse, const float* drive, const float* impulseB,
                           float gainB, float* signal, float* y, int numSamples) noexcept;

    // Bodies x and y, with nothing between them, each stepped (impulse and drive given),
    // driven (drive alone) or rung (neither) through numSamples at once: the values of
    // stepBlock, driveBlock or ringBlock on each.
    static void stepPaired (EngineBody& x, EngineBody& y, const float* impulseX, const float* driveX,
                            const float* impulseY, const float* driveY, float* outX, float* outY, int numSamples) noexcept;

    // A body's run for the steps of several bodies at once: impulse and drive as
    // stepPaired takes them (both null: it rings on; impulse null: it is only driven).
    struct Run
    {
        EngineBody* body;
        const float* impulse;
        const float* drive;
        float* out;
    };

    // Two pairs of bodies, none tied to another, each pair as stepPaired steps it.
    static void stepTwoPairs (const Run (&first)[2], const Run (&second)[2], int numSamples) noexcept;

    // Four pairs, likewise.
    static void stepFourPairs (const Run (&pairs)[4][2], int numSamples) noexcept;

    // stepBlock, driveBlock or ringBlock, as impulse and drive are given or null.
    void stepRun (const float* impulse, const float* drive, float* out, int numSamples) noexcept;

    // Whole groups of lanes that cover count.
    inline int steppedModes() const noexcept { return (count + lanes - 1) / lanes * lanes; }

    // The fixed order in which the lanes are summed, shared by step and stepBlock.
    static inline float addLanes (const float* sum) noexcept
    {
        return ((sum[0] + sum[4]) + (sum[2] + sum[6])) + ((sum[1] + sum[5]) + (sum[3] + sum[7]));
    }
};

} // namespace vesk::tolvane
