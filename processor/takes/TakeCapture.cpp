// The audio thread's half of REC IN: the inputs summed into two channels, whose peak
// is the input level the editor draws, and, while REC IN takes, the take recorded from
// the first loud frame on. It only writes into buffers sized by prepareToPlay, and
// changes the take state only by compare and swap, so the message thread can arm and
// stop it at any moment.
#include "processor/VeskTolvaneProcessor.h"
#include "core/dsp/Clones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    // |left| + |right| of a frame must rise above this to start a take.
    constexpr float startThreshold = 0.004f;

    float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

    constexpr std::int32_t magnitudeBits = 0x7fffffff, infinityBits = 0x7f800000;

    // The input buses' channels for one side, main input first.
    struct Sources
    {
        const float* from[2] {};
        int count = 0;
    };

    // The sum of the sources, added in order onto +0 (not copied: a -0 comes out +0 and
    // a denormal flushes, as in every sum), into into when keep. Returns the sum's
    // largest magnitude as bits, which runs in vector lanes: for magnitudes (sign
    // cleared) the order of the bits, as positive integers, is the order of the
    // numbers, and every pattern from infinity's up is infinity or not a number. So
    // the largest bits are the peak when they lie below infinity's, and say that a
    // sample is not finite when they do not. Only adds and an integer maximum, so every
    // clone below gives the same bits.
    template <int count, bool keep>
    __attribute__ ((always_inline)) inline std::int32_t sumOf (float* into, const Sources& sources, int numSamples) noexcept
    {
        std::int32_t largest = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            float total = 0.0f;
            for (int k = 0; k < count; ++k)
                total += sources.from[k][i];
            if (keep)
                into[i] = total;
            std::int32_t bits;
            std::memcpy (&bits, &total, sizeof (bits));
            largest = std::max (largest, bits & magnitudeBits);
        }
        return largest;
    }

    // The sum into into, or only its largest magnitude when into is null.
    __attribute__ ((always_inline)) inline std::int32_t sumAny (float* into, const Sources& sources, int numSamples) noexcept
    {
        switch (sources.count)
        {
            case 1: return into != nullptr ? sumOf<1, true> (into, sources, numSamples) : sumOf<1, false> (into, sources, numSamples);
            case 2: return into != nullptr ? sumOf<2, true> (into, sources, numSamples) : sumOf<2, false> (into, sources, numSamples);
            default: return into != nullptr ? sumOf<0, true> (into, sources, numSamples) : 0;
        }
    }

    // Plain x86-64 has no integer maximum in vector lanes: it takes a compare and three
    // logic operations where AVX2 takes one, over twice the lanes.
    std::int32_t sumBaseline (float* into, const Sources& sources, int numSamples) noexcept
    {
        return sumAny (into, sources, numSamples);
    }

    __attribute__ ((target ("avx2"))) std::int32_t sumAvx2 (float* into, const Sources& sources, int numSamples) noexcept
    {
        return sumAny (into, sources, numSamples);
    }

    __attribute__ ((target ("avx512f"))) std::int32_t sumAvx512 (float* into, const Sources& sources, int numSamples) noexcept
    {
        return sumAny (into, sources, numSamples);
    }

    std::int32_t sum (float* into, const Sources& sources, int numSamples) noexcept
    {
        return vesk::dsp::byClone (sumBaseline, sumAvx2, sumAvx512) (into, sources, numSamples);
    }
} // namespace

void VeskTolvaneProcessor::captureTake (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // The main input, then the side input. A mono bus feeds both sides.
    Sources fromLeft, fromRight;
    for (int busIndex = 0; busIndex < juce::jmin (2, getBusCount (true)); ++busIndex)
    {
        const auto* bus = getBus (true, busIndex);
        const int channels = bus->getNumberOfChannels(); // none when the bus is disabled
        if (channels < 1)
            continue;
        const int first = getChannelIndexInProcessBlockBuffer (true, busIndex, 0);
        if (first < 0 || first + channels > buffer.getNumChannels())
            continue;
        fromLeft.from[fromLeft.count++] = buffer.getReadPointer (first);
        fromRight.from[fromRight.count++] = buffer.getReadPointer (channels > 1 ? first + 1 : first);
    }

    // The sums are kept only while REC IN takes; the meter needs only their peak.
    int state = takeState.load();
    const bool taking = state == 1 || state == 2;
    auto* left = capture.getWritePointer (0);
    auto* right = capture.getWritePointer (1);
    const std::int32_t largest = std::max (sum (taking ? left : nullptr, fromLeft, numSamples),
                                           sum (taking ? right : nullptr, fromRight, numSamples));

    // A peak that is not a number would hold the meter up for good; it only decays then.
    const bool finite = largest < infinityBits;
    float peak;
    std::memcpy (&peak, &largest, sizeof (peak));
    if (numSamples != decaySamples)
    {
        decaySamples = numSamples;
        decayPerBlock = (float) std::exp2 (-numSamples / (0.1 * takeRate)); // halves every 0.1 s
    }
    const float decayed = inputLevel.load (std::memory_order_relaxed) * decayPerBlock;
    inputLevel.store (finite ? std::max (decayed, peak) : decayed, std::memory_order_relaxed);

    if (! taking)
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
