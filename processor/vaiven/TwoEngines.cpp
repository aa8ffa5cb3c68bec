// VAIVEN in the audio block: both engines render from the two shores around the
// position and their outputs are crossfaded sample by sample. Only the knobs' values (one per
// parameter) are normalised per block; the shores arrive normalised through the ferry.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/vaiven/Crossing.h"

using namespace vesk::tolvane;

namespace
{
    // The parameters' own conversions, as the parameter objects make them.
    float toNormalised (const juce::NormalisableRange<float>& range, float real) noexcept
    {
        return range.convertTo0to1 (range.snapToLegalValue (real));
    }

    float toReal (const juce::NormalisableRange<float>& range, float normalised) noexcept
    {
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    }
} // namespace

bool VeskTolvaneProcessor::renderCrossing (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                                           const Transport& transport) noexcept
{
    const int numSamples = output.getNumSamples();

    for (size_t i = 0; i < (size_t) numParams; ++i)
        knobsNorm[i] = knobsToNorm (i, values[i], [&] (float real) { return toNormalised (*ranges[i], real); });

    // The host's clock, or the standalone's as it stands before engine A moves it.
    vesk::vaiven::BlockClock clock;
    const double tempo = transport.hostDriven ? transport.bpm : (double) values[global::tempo];
    clock.beatPosition = transport.hostDriven ? transport.ppqPosition : engineA.clockPosition;
    clock.blockBeats = vesk::vaiven::blockBeats (numSamples, getSampleRate(), tempo);
    clock.tideRunsFree = transport.hostDriven && ! transport.playing;

    ferry.takeShores();
    const float share = vesk::vaiven::cross (ferry, values.data(), knobsNorm.data(), clock, normA.data(), normB.data());

    valuesB = values;
    for (size_t i = 0; i < (size_t) numParams; ++i)
    {
        if (ferry.kind[i] == vesk::vaiven::Ferry::untouched)
            continue;
        const auto real = [&] (float normalised) { return toReal (*ranges[i], normalised); };
        values[i] = blendToRealA (i, normA[i], real);
        valuesB[i] = blendToRealB (i, normB[i], real);
    }

    if (numSamples > scratchB.getNumSamples() || output.getNumChannels() > scratchB.getNumChannels())
        return false;

    // The first two-engine block after engine A sounded alone starts where it stands.
    if (! hasLastFade)
    {
        lastFade = share;
        hasLastFade = true;
    }

    // Both engines play the pattern in step.
    engineB.clockPosition = engineA.clockPosition;
    engineB.running.store (engineA.running.load (std::memory_order_relaxed), std::memory_order_relaxed);

    juce::AudioBuffer<float> heardB (scratchB.getArrayOfWritePointers(), output.getNumChannels(), numSamples);
    engineA.process (values.data(), output, midi, transport);
    engineB.process (valuesB.data(), heardB, midi, transport);

    // Engine B's share moves evenly from where the last block left it and reaches the
    // new share at the last sample, so the crossing never clicks.
    const float from = lastFade;
    const float stepPerSample = (share - from) / (float) juce::jmax (numSamples, 1);
    for (int c = 0; c < output.getNumChannels(); ++c)
    {
        float* out = output.getWritePointer (c);
        const float* b = heardB.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
            out[i] += (b[i] - out[i]) * (from + stepPerSample * (float) (i + 1));
    }
    lastFade = share;
    return true;
}
