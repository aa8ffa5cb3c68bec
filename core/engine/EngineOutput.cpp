// The output stage: OUTPUT gain on a 15 ms ramp, then the soft clip, so the engine's
// output never leaves ±1 however hot the mix runs.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"
#include "core/dsp/SoftClip.h"

#include <cmath>

namespace vesk::tolvane
{

void Engine::runOutputStage (const float* values, const float* left, const float* right,
                             float* outLeft, float* outRight, int numSamples) noexcept
{
    const float decibels = values[global::output];
    const float gain = decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;

    // The first sub-block after prepare starts at the gain; later changes glide.
    if (! outputRampReady)
    {
        outputRamp.snap (gain);
        outputRampReady = true;
    }
    outputRamp.aim (gain, rates.rampSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        outputRamp.advance();
        const float g = outputRamp.now;
        if (outLeft != nullptr)
            outLeft[n] = softClip (left[n] * g);
        if (outRight != nullptr)
            outRight[n] = softClip (right[n] * g);
    }
}

} // namespace vesk::tolvane
