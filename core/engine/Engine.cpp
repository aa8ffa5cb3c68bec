/*
 * Puts the engine into its starting state and derives everything that depends on the sample rate.
 * The constructor gives it parts, seeds and usable rates; prepare then sets the real rate,
 * recomputes the constants before anything renders, and empties effects, sends and voices. It
 * leaves live and staged parts alone, so they outlast a rate change.
 */
#include "core/engine/Engine.h"
#include "core/dsp/DspUtil.h"
#include "core/factory/FactoryParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vesk::tolvane
{

Engine::Engine() : paramBounds (getParamBounds())
{
    const Part& cardboardBox = getFactoryParts()[0].part;
    for (int i = 0; i < 16; ++i)
    {
        live[i] = cardboardBox;
        staged[i] = cardboardBox;
    }

    // Fixed seeds: a given sequence of strikes always draws the same noise.
    for (int i = 0; i < numVoices; ++i)
    {
        // Seeds run 1 to 17 here and 101 to 117 below, so no two generators share one.
        voices[i].strikeRandom.setSeed (i + 1);
        voices[i].wireRandom.setSeed (i + 101);
    }

    computeRateConstants();
}

void Engine::prepare (double newSampleRate, int /*maxBlock: the engine works in sub-blocks*/)
{
    // NaN also fails this comparison and gets 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    computeRateConstants();

    reverb.prepare (sampleRate);
    echo.prepare (sampleRate);
    for (auto* send : { &spaceSend, &echoSend })
        for (auto& channel : *send)
            std::fill (std::begin (channel), std::end (channel), 0.0f);

    for (auto& voice : voices)
    {
        voice.active = false;
        voice.striking = false;
        voice.clearBodies();
        voice.wireFeedback = 0.0f;
        voice.fresh = true;
        voice.setupKnown = false;
    }

    // Negative marks the gain as unset: hearsSend then goes by the switch alone.
    spaceGain = -1.0f;
    echoGain = -1.0f;
    outputRampReady = false;
}

void Engine::computeRateConstants() noexcept
{
    // 720 samples at 48 kHz; the floor of 1 keeps a ramp from having no steps.
    rates.rampSamples = std::max (1, (int) (0.015 * sampleRate));
    rates.bodyAFade = (float) (1.0 / (0.01 * sampleRate));
    rates.silenceLimit = (int) (0.1 * sampleRate);
    rates.k8 = dsp::onePoleCoefficient (8.0, sampleRate);
    rates.k20 = dsp::onePoleCoefficient (20.0, sampleRate);
    rates.k05 = dsp::onePoleCoefficient (0.5, sampleRate);
    // Multiplied in once per sample, this leaves 1/e after one second.
    rates.d1 = (float) std::exp (-1.0 / sampleRate);
    rates.caseFade = (float) (1.0 / (0.02 * sampleRate));
    rates.k5 = dsp::onePoleCoefficient (5.0, sampleRate);
}

} // namespace vesk::tolvane
