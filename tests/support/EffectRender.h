#pragma once

// Signals and block-wise rendering shared by the tests of the CASE effects, which all
// take (inL, inR, outL, outR, n, params) and add into their outputs.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace vesk::test
{

struct Stereo
{
    std::vector<float> left, right;
};

inline std::vector<float> impulse (int length, int at = 0)
{
    std::vector<float> signal ((size_t) length, 0.0f);
    signal[(size_t) at] = 1.0f;
    return signal;
}

inline std::vector<float> noiseBurst (int length, int burst, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> signal ((size_t) length, 0.0f);
    for (int i = 0; i < std::min (burst, length); ++i)
        signal[(size_t) i] = random.nextFloat() - 0.5f;
    return signal;
}

// Renders the inputs in blocks of blockSize (the engine's sub-block by default),
// adding into out from sample `from` on.
template <typename Effect, typename Params>
void render (Effect& effect, const Params& params, const std::vector<float>& inL, const std::vector<float>& inR,
             Stereo& out, int from = 0, int blockSize = 64)
{
    const int length = (int) inL.size();
    out.left.resize ((size_t) length, 0.0f);
    out.right.resize ((size_t) length, 0.0f);
    for (int done = from; done < length; done += blockSize)
    {
        const int n = std::min (blockSize, length - done);
        effect.process (inL.data() + done, inR.data() + done, out.left.data() + done, out.right.data() + done, n, params);
    }
}

// Renders a mono input into both sides in calls of uneven lengths: any state a call
// failed to carry over to the next shows as a difference from an even rendering.
template <typename Effect, typename Params>
Stereo renderInUnevenCalls (Effect& effect, const Params& params, const std::vector<float>& input)
{
    static constexpr int splits[] = { 1, 7, 64, 13, 3, 33, 2, 64, 64, 5 };
    const int length = (int) input.size();
    Stereo out { std::vector<float> ((size_t) length, 0.0f), std::vector<float> ((size_t) length, 0.0f) };
    for (int done = 0, k = 0; done < length; ++k)
    {
        const int n = std::min (splits[k % std::size (splits)], length - done);
        effect.process (input.data() + done, input.data() + done, out.left.data() + done, out.right.data() + done, n, params);
        done += n;
    }
    return out;
}

inline void expectSameSignal (const Stereo& actual, const Stereo& expected, float tolerance)
{
    ASSERT_EQ (actual.left.size(), expected.left.size());
    for (size_t i = 0; i < actual.left.size(); ++i)
    {
        ASSERT_NEAR (actual.left[i], expected.left[i], tolerance) << "sample " << i;
        ASSERT_NEAR (actual.right[i], expected.right[i], tolerance) << "sample " << i;
    }
}

} // namespace vesk::test
