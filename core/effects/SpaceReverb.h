#pragma once

#include "core/dsp/Clones.h"
#include "core/effects/SpringChirp.h"
#include "core/effects/SpringDispersion.h"
#include "core/effects/StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vesk
{

// The SPACE effect: a stereo reverb fed once per sub-block by the engine's SPACE send.
// HALL, ROOM, PLATE, SHIMMER and CLOUD run one eight-line feedback delay network with
// a per-type shape; SPRING runs four dispersive spring loops and a chirping loop.
// Buffers are sized in prepare; process never allocates, locks or waits.
class SpaceReverb
{
public:
    enum Type : int { hall = 0, room, plate, spring, shimmer, cloud };
    static constexpr int numTypes = 6;

    // Read afresh on every call, so a host of the reverb can change any of them at will.
    struct Params
    {
        float size = 0.45f;       // 0..1
        float decay = 1.8f;       // seconds to fall 60 dB, clamped per type
        float damping = 0.45f;    // 0..1
        float predelayMs = 12.0f; // 0..250
        bool freeze = false;      // input shut off, tail held
        float level = 1.0f;       // wet gain
        int type = hall;          // Type, clamped to 0..5
    };

    SpaceReverb() = default;

    // Sizes every buffer for the rate (44100 when it is not above 0) and clears them.
    // Allocates: call it while audio is stopped.
    void prepare (double newSampleRate);

    // Back to silence: lines, buffers, indices, filter states and phases are zeroed.
    // The sample rate, sizes, smoothed size, the spring walks' countdowns, the random
    // generator and the current type stay as they are.
    void reset() noexcept;

    // Adds n samples of wet signal into outL and outR. A null input reads as silence.
    // Before prepare it adds nothing. A type change clears the reverb first.
    void process (const float* inL, const float* inR, float* outL, float* outR, int n,
                  const Params& params) noexcept;

    // The structure's fixed sizes.
    static constexpr int numLines = 8;
    static constexpr int numDiffusers = 4;
    static constexpr int numSprings = spring::Dispersion::springs;
    static constexpr int dispersionStages = spring::Dispersion::stages;
    static constexpr int dispersionSlots = spring::Dispersion::slots; // room for the longest stage delay (31)
    static constexpr int dispersionSize = dispersionStages * numSprings * dispersionSlots; // 10240
    static constexpr int chirpStages = chirp::stages;

private:
    // What a SPRING call computes once and its chunks share.
    struct SpringCall
    {
        bool frozen;
        float sizeTarget;
        float sizeCoefficient;
        int predelay;
        int stageDelay;
        float lengthBase[numSprings]; // samples at size factor 1
        float tapOffset[numSprings];  // samples
        float loopGain[numSprings];   // g_k × 0.5, before the saturator
        float loopLowPass;
        float chirpLengthBase;
        float chirpLoopGain;
        float chirpSplitCoefficient;
        float chirpLowPassCoefficient;
        float outputGain;
        dsp::SvfCoefficients inputHighPass, inputLowPass, outputHighPass, outputLowPass;
    };

    // What the coefficients of a SPRING call depend on, compared byte for byte (so no
    // member may leave padding).
    struct SpringSettings
    {
        int frozen;
        float size, decay, damping, level, predelayMs, smoothedSize;
    };
    static_assert (sizeof (SpringSettings) == 7 * 4);

    void processNetwork (const float* inL, const float* inR, float* outL, float* outR, int n,
                         const Params& params) noexcept;
    void processSpring (const float* inL, const float* inR, float* outL, float* outR, int n,
                        const Params& params) noexcept;
    void prepareSpringCall (const Params& params) noexcept;
    void springChunk (const float* inL, const float* inR, float* outL, float* outR, int n,
                      const SpringCall& call) noexcept;
    // A chunk's steps, each its own loop over the chunk: a loop with a short body lets
    // successive samples overlap in the processor, where one long body would leave each
    // sample waiting on its own chain of results.
    // V: the vectors the drive's saturation runs in, four lanes or sixteen.
    template <typename V>
    __attribute__ ((always_inline)) inline void springInputBand (const float* inL, const float* inR, int n, const SpringCall& call,
                                                                 float* sizeFactor, float* drive) noexcept;
    template <bool bySixteen>
    __attribute__ ((always_inline)) inline void springTaps (int n, const SpringCall& call, const float* sizeFactor,
                                                            const float* drive) noexcept;
    void chirpAllpasses (int n) noexcept;
    void springLoops (int n, const SpringCall& call, const float* dispersed) noexcept;
    template <bool frozen>
    __attribute__ ((always_inline)) inline void springLoopsWith (int n, const SpringCall& call, const float* dispersed) noexcept;
    void springOutput (float* outL, float* outR, int n, const SpringCall& call, const float* dispersed) noexcept;
    template <dsp::Clone clone>
    void springInputSteps (const float* inL, const float* inR, int n, const SpringCall& call, float* sizeFactor,
                           float* drive) noexcept;
    template <dsp::Clone clone>
    void springOutputSteps (float* outL, float* outR, int n, const SpringCall& call, const float* dispersed) noexcept;
    static int longestSpringChunk (double rate) noexcept;
    int predelaySamples (const Params& params) const noexcept;

    double sampleRate = 44100.0;

    std::vector<float> predelay;
    int predelayIndex = 0;

    std::vector<float> diffuser[numDiffusers];
    int diffuserIndex[numDiffusers] {};
    int diffuserLength[numDiffusers] {};

    std::vector<float> lines[numLines];
    int lineIndex[numLines] {};
    float lineDamp[numLines] {};
    double modPhase = 0.0;
    double modPhaseSlow = 0.0; // the second modulator keeps a phase of its own, so it never jumps

    float smoothedSize = 0.5f;

    // One array per quantity with the four springs side by side, so a step can work on
    // all four at once.
    std::vector<float> springLine[numSprings];
    // The springs' lines share one length and move together, so they share one write
    // index and one mask.
    int springIndex = 0;
    int springMask = 0;
    float walkValue[numSprings] {};
    float walkSlope[numSprings] {};
    int walkCountdown[numSprings] {};

    spring::Dispersion dispersion {};

    std::vector<float> chirpLine;
    int chirpIndex = 0;
    int chirpMask = 0;

    dsp::Svf inputBand[3];     // 90 Hz high-pass, two 4800 Hz low-passes
    dsp::Svf outputBand[2][3]; // per channel: 100 Hz high-pass, two 5000 Hz low-passes
    float springLowPass[numSprings] {};
    float chirpSplit = 0.0f; // the input's 2 kHz low-pass: what lies above it feeds the chirp
    float chirpLowPass = 0.0f;
    float chirpX[chirpStages] {}; // each stage's last input and output
    float chirpY[chirpStages] {};

    juce::Random random { 11 };

    std::vector<float> shimmerBuffer;
    int shimmerIndex = 0;
    double shimmerPhase = 0.0;
    float shimmerFeedback = 0.0f;
    float shimmerHighPassState = 0.0f;
    float shimmerHighPassed = 0.0f;

    int currentType = hall;

    // SPRING runs in chunks no longer than its shortest possible loop, so a chunk's reads
    // of the spring and chirp lines never need what the same chunk writes: the allpass
    // chains can then run stage by stage over the whole chunk rather than sample by sample.
    static constexpr int maxChunk = spring::Dispersion::maxChunk;
    int springChunkLimit = 1;
    SpringCall springCall {};
    SpringSettings springSettings {};
    bool springCallValid = false;
    float chirpSignal[maxChunk] {};
    static_assert (maxChunk <= chirp::maxChunk);

    JUCE_DECLARE_NON_COPYABLE (SpaceReverb)
};

} // namespace vesk
