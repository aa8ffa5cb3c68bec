// The CASE: SPACE and ECHO on the voices' shared sends. Each has an on/off switch that
// fades over 20 ms and a level that ramps over 15 ms; once faded out it is cleared, so
// it never brings an old tail back when switched on again.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <algorithm>

namespace vesk::tolvane
{
namespace
{
    // ECHO TIME in beats: 1/16, 1/8T, 1/16., 1/8, 1/4T, 1/8., 1/4, 1/4., 1/2.
    constexpr double echoBeats[] = { 0.25, 1.0 / 3.0, 0.375, 0.5, 2.0 / 3.0, 0.75, 1.0, 1.5, 2.0 };

    // One switched effect over a sub-block. render (outL, outR, level) adds the effect's
    // wet signal at that level; clear empties it once it has faded out.
    template <typename Render, typename Clear>
    void runSwitched (bool on, float level, float& gain, Engine::Ramp& levelRamp, int rampSamples, float fadeStep,
                      float* left, float* right, int numSamples, Render&& render, Clear&& clear) noexcept
    {
        // The first sub-block after prepare takes the switch and level as they are.
        if (gain < 0.0f)
        {
            gain = on ? 1.0f : 0.0f;
            levelRamp.snap (level);
        }

        levelRamp.aim (level, rampSamples);

        if (on && gain >= 1.0f && ! levelRamp.running())
        {
            render (left, right, level);
            return;
        }

        if (! on && gain <= 0.0f)
        {
            levelRamp.snap (levelRamp.target);
            return;
        }

        // Fading or ramping: the effect renders at unity and the gains apply per sample.
        float wetLeft[Engine::subBlock] {}, wetRight[Engine::subBlock] {};
        render (wetLeft, wetRight, 1.0f);
        for (int n = 0; n < numSamples; ++n)
        {
            gain = on ? std::min (1.0f, gain + fadeStep) : std::max (0.0f, gain - fadeStep);
            levelRamp.advance();
            const float g = gain * levelRamp.now;
            left[n] += wetLeft[n] * g;
            right[n] += wetRight[n] * g;
        }

        if (! on && gain <= 0.0f)
            clear();
    }
} // namespace

void Engine::runSpace (const float* values, float* left, float* right, int numSamples) noexcept
{
    vesk::SpaceReverb::Params params;
    params.size = values[global::spaceSize];
    params.decay = values[global::spaceDecay];
    params.damping = 0.45f;
    params.predelayMs = 12.0f;
    params.freeze = false;
    params.type = (int) values[global::spaceType];

    runSwitched (values[global::spaceOn] > 0.5f, values[global::spaceLevel], spaceGain, spaceRamp,
                 rates.rampSamples, rates.caseFade, left, right, numSamples,
                 [&] (float* outL, float* outR, float level)
                 {
                     params.level = level;
                     reverb.process (spaceSend[0], spaceSend[1], outL, outR, numSamples, params);
                 },
                 [&] { reverb.reset(); });
}

void Engine::runEcho (const float* values, const Transport& transport, float* left, float* right, int numSamples) noexcept
{
    // The delay follows the host's tempo whenever a host drives the clock, playing or not.
    const double bpm = transport.hostDriven ? transport.bpm : (double) values[global::tempo];
    const double beats = echoBeats[std::clamp ((int) values[global::echoTime], 0, 8)];

    vesk::TapeEcho::Params params;
    params.time = beats * 60.0 / (bpm > 20.0 ? bpm : 20.0) * sampleRate;
    params.feedback = values[global::echoFeedback] * 0.95f;
    params.tone = 5200.0f;
    params.mod = 0.15f;
    params.pingPong = true;
    params.type = (int) values[global::echoType];

    runSwitched (values[global::echoOn] > 0.5f, values[global::echoLevel], echoGain, echoRamp,
                 rates.rampSamples, rates.caseFade, left, right, numSamples,
                 [&] (float* outL, float* outR, float level)
                 {
                     params.level = level;
                     echo.process (echoSend[0], echoSend[1], outL, outR, numSamples, params);
                 },
                 [&] { echo.clear(); });
}

} // namespace vesk::tolvane
