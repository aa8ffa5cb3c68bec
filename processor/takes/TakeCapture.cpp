// The audio thread's half of REC IN: the inputs summed into two channels, the input
// level the editor draws, and the take recorded from the first loud frame on. It only
// writes into buffers sized by prepareToPlay, and changes the take state only by
// compare and swap, so the message thread can arm and stop it at any moment.
#include "processor/VeskTolvaneProcessor.h"

#include <cmath>

namespace
{
    // |left| + |right| of a frame must rise above this to start a take.
    constexpr float startThreshold = 0.004f;

    float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
} // namespace

void VeskTolvaneProcessor::captureTake (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    auto* left = capture.getWritePointer (0);
    auto* right = capture.getWritePointer (1);
    juce::FloatVectorOperations::clear (left, numSamples);
    juce::FloatVectorOperations::clear (right, numSamples);

    // The main input, then the side input. A mono bus feeds both sides.
    for (int busIndex = 0; busIndex < juce::jmin (2, getBusCount (true)); ++busIndex)
    {
        const auto* bus = getBus (true, busIndex);
        const int channels = bus->getNumberOfChannels();
        const int first = getChannelIndexInProcessBlockBuffer (true, busIndex, 0);
        if (! bus->isEnabled() || channels < 1 || first < 0 || first + channels > buffer.getNumChannels())
            continue;
        juce::FloatVectorOperations::add (left, buffer.getReadPointer (first), numSamples);
        juce::FloatVectorOperations::add (right, buffer.getReadPointer (channels > 1 ? first + 1 : first), numSamples);
    }

    // A peak that is not a number would hold the meter up for good; it only decays then.
    float peak = 0.0f;
    bool finite = true;
    for (const auto* side : { left, right })
        for (int i = 0; i < numSamples; ++i)
        {
            const float magnitude = std::abs (side[i]);
            if (std::isfinite (magnitude))
                peak = std::max (peak, magnitude);
            else
                finite = false;
        }
    const float decayed = inputLevel.load (std::memory_order_relaxed)
                        * (float) std::exp2 (-numSamples / (0.1 * takeRate)); // halves every 0.1 s
    inputLevel.store (finite ? std::max (decayed, peak) : decayed, std::memory_order_relaxed);

    int state = takeState.load();
    if (state != 1 && state != 2)
        return;

    const int length = takeBuffer.getNumSamples();
    auto* takeLeft = takeBuffer.getWritePointer (0);
    auto* takeRight = takeBuffer.getWritePointer (1);
    int written = takeWritten.load();
    for (int i = 0; i < numSamples; ++i)
    {
        if (state == 1)
        {
            if (! (std::abs (left[i]) + std::abs (right[i]) > startThreshold))
                continue;
            int armed = 1;
            if (! takeState.compare_exchange_strong (armed, 2))
                break; // stopped meanwhile: this block records nothing
            state = 2;
            written = 0;
        }
        if (written >= length)
            break;
        takeLeft[written] = finiteOrZero (left[i]);
        takeRight[written] = finiteOrZero (right[i]);
        ++written;
    }

    if (state == 2)
    {
        takeWritten.store (written);
        if (written >= length)
        {
            int recording = 2;
            takeState.compare_exchange_strong (recording, 3);
        }
    }
}
