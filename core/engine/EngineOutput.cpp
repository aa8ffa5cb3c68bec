// The output stage: OUTPUT gain on a 15 ms ramp, then the soft clip, so the engine's
// output never leaves ±1 however hot the mix runs.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"
#include "core/dsp/SoftClip.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace vesk::tolvane
{

void Engine::runOutputStage (const float* values, const float* left, const float* right,
                             float* outLeft, float* outRight, int numSamples) noexcept
{
    // The gain is worked out again only when OUTPUT moved.
    const float decibels = values[global::output];
    if (! outputGainKnown || std::memcmp (&decibels, &outputDecibels, sizeof (float)) != 0)
    {
        outputDecibels = decibels;
        outputGain = decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
        outputGainKnown = true;
    }
    const float gain = outputGain;

    // The first sub-block after prepare starts at the gain; later changes glide.
    if (! outputRampReady)
    {
        outputRamp.snap (gain);
        outputRampReady = true;
    }
    outputRamp.aim (gain, rates.rampSamples);

    // At a steady gain the products and the clip go in one pass of whole vectors; while
    // the gain glides, the products sample by sample, then the clip.
    if (! outputRamp.running())
    {
        const float g = outputRamp.now;
        for (auto [from, to] : { std::pair { left, outLeft }, std::pair { right, outRight } })
        {
            if (to == nullptr)
                continue;
            scaleAndClip (from, g, to, numSamples);
        }
        return;
    }

    for (int n = 0; n < numSamples; ++n)
    {
        outputRamp.advance();
        const float g = outputRamp.now;
        if (outLeft != nullptr)
            outLeft[n] = left[n] * g;
        if (outRight != nullptr)
            outRight[n] = right[n] * g;
    }
    for (float* out : { outLeft, outRight })
        if (out != nullptr)
            softClipRun (out, numSamples);
}

} // namespace vesk::tolvane
