#include "core/effects/TapeEcho.h"
#include "tests/support/EffectRender.h"
#include "tests/support/ScopedClone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using vesk::TapeEcho;
using namespace vesk::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64; // the engine's sub-block
constexpr double quarterAt120 = 24000.0; // one beat at 120 BPM and 48 kHz, in samples

const char* const typeNames[] = { "TAPE", "DIGITAL", "BUCKET", "REVERSE" };

std::unique_ptr<TapeEcho> preparedEcho (double sampleRate = rate)
{
    auto echo = std::make_unique<TapeEcho>();
    echo->prepare (sampleRate);
    return echo;
}

TapeEcho::Params paramsFor (int type, double time = quarterAt120, float feedback = 0.5f)
{
    TapeEcho::Params params;
    params.time = time;
    params.feedback = feedback;
    params.type = type;
    return params;
}

int loudest (const std::vector<float>& s, int from, int to)
{
    int at = from;
    for (int i = from; i < to; ++i)
        if (std::abs (s[(size_t) i]) > std::abs (s[(size_t) at]))
            at = i;
    return at;
}

float peak (const std::vector<float>& s, int from, int to)
{
    return std::abs (s[(size_t) loudest (s, from, to)]);
}

double rms (const std::vector<float>& s, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) s[(size_t) i] * s[(size_t) i];
    return std::sqrt (sum / (to - from));
}

bool silent (const std::vector<float>& s, int from, int to)
{
    return std::all_of (s.begin() + from, s.begin() + to, [] (float v) { return v == 0.0f; });
}
} // namespace

TEST (TapeEcho, DigitalRepeatsComeOnTimeAndOnTheirSides)
{
    // A quarter note at 120 BPM and 48 kHz: with ping-pong the first repeat is heard on
    // the left after 24000 samples, the second on the right after 48000; without it each
    // side repeats only itself.
    const int length = 100000;
    const auto click = impulse (length);
    const std::vector<float> none ((size_t) length, 0.0f);

    {
        SCOPED_TRACE ("ping-pong");
        auto echo = preparedEcho();
        auto params = paramsFor (TapeEcho::digital);
        Stereo out;
        render (*echo, params, click, click, out);

        EXPECT_EQ (loudest (out.left, 0, 40000), 24000);
        EXPECT_FLOAT_EQ (out.left[24000], 1.0f) << "the first repeat is heard unfiltered";
        EXPECT_TRUE (silent (out.right, 0, 48000));
        EXPECT_EQ (loudest (out.right, 40000, 60000), 48000);
        EXPECT_TRUE (silent (out.left, 24001, 72000));
        EXPECT_NE (out.left[72000], 0.0f) << "the third repeat is back on the left";
    }
    {
        SCOPED_TRACE ("no ping-pong");
        auto echo = preparedEcho();
        auto params = paramsFor (TapeEcho::digital);
        params.pingPong = false;
        Stereo out;
        render (*echo, params, click, none, out);

        EXPECT_EQ (loudest (out.left, 0, 40000), 24000);
        EXPECT_EQ (loudest (out.left, 40000, 60000), 48000);
        EXPECT_TRUE (silent (out.right, 0, length));
    }
}

TEST (TapeEcho, DigitalRepeatsFallByTheFeedback)
{
    // A 1 kHz burst: the low-pass at 5200 Hz and the high-pass at 30 Hz in the loop
    // take under 2 % of it per repeat, and nothing saturates.
    const int length = 80000;
    const int burst = 4800;
    std::vector<float> tone ((size_t) length, 0.0f);
    for (int i = 0; i < burst; ++i)
        tone[(size_t) i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate);
    const std::vector<float> none ((size_t) length, 0.0f);

    for (float feedback : { 0.3f, 0.95f })
    {
        SCOPED_TRACE (feedback);
        auto echo = preparedEcho();
        auto params = paramsFor (TapeEcho::digital, quarterAt120, feedback);
        params.pingPong = false;
        Stereo out;
        render (*echo, params, tone, none, out);

        const int settle = 200; // skip the filters' onset
        const double first = rms (out.left, 24000 + settle, 24000 + burst);
        const double second = rms (out.left, 48000 + settle, 48000 + burst);
        EXPECT_NEAR (first, 0.5 / std::sqrt (2.0), 0.01);
        EXPECT_GT (second / first, feedback * 0.97);
        EXPECT_LT (second / first, feedback * 1.0);
    }
}

TEST (TapeEcho, TypeChangeAndClearSilenceEveryRepeat)
{
    const int length = (int) (1.0 * rate);
    const auto burst = noiseBurst (length, length / 2, 11);
    const std::vector<float> none ((size_t) length, 0.0f);

    for (int type = 0; type < TapeEcho::numTypes; ++type)
    {
        const int next = (type + 1) % TapeEcho::numTypes;
        SCOPED_TRACE (juce::String (typeNames[type]) + " to " + typeNames[next]);

        auto echo = preparedEcho();
        Stereo ringing;
        render (*echo, paramsFor (type, 4800.0, 0.9f), burst, burst, ringing);
        ASSERT_GT (peak (ringing.left, length - 4800, length), 0.0f);

        Stereo afterSwitch;
        render (*echo, paramsFor (next, 4800.0, 0.9f), none, none, afterSwitch);
        EXPECT_TRUE (silent (afterSwitch.left, 0, length));
        EXPECT_TRUE (silent (afterSwitch.right, 0, length));

        // clear() does the same without a type change.
        Stereo again;
        render (*echo, paramsFor (next, 4800.0, 0.9f), burst, burst, again);
        ASSERT_GT (peak (again.left, length - 4800, length), 0.0f);
        echo->clear();
        Stereo afterClear;
        render (*echo, paramsFor (next, 4800.0, 0.9f), none, none, afterClear);
        EXPECT_TRUE (silent (afterClear.left, 0, length));
        EXPECT_TRUE (silent (afterClear.right, 0, length));
    }
}

TEST (TapeEcho, ATimeChangeGlidesWithoutAJump)
{
    // The input is a ramp (sample n holds n), so each output sample tells how far back
    // it was read: delay = n - output. Without modulation and feedback that is the
    // smoothed delay itself.
    struct Case
    {
        int type;
        double timeConstantSeconds;
    };
    const Case cases[] = { { TapeEcho::tape, 0.120 }, { TapeEcho::digital, 0.010 } };

    const double from = 24000.0, to = 12000.0;
    const int change = 30016; // a block boundary past the first delay
    for (const auto& c : cases)
    {
        SCOPED_TRACE (typeNames[c.type]);
        const int tau = (int) (c.timeConstantSeconds * rate);
        const int length = change + 12 * tau;
        std::vector<float> ramp ((size_t) length);
        for (int i = 0; i < length; ++i)
            ramp[(size_t) i] = (float) i;
        const std::vector<float> none ((size_t) length, 0.0f);

        auto echo = preparedEcho();
        auto params = paramsFor (c.type, from, 0.0f);
        params.mod = 0.0f;
        params.pingPong = false;
        Stereo out;
        std::vector<float> head (ramp.begin(), ramp.begin() + change);
        render (*echo, params, head, none, out);
        params.time = to;
        render (*echo, params, ramp, none, out, change);

        auto delayAt = [&] (int i) { return i - (double) out.left[(size_t) i]; };
        EXPECT_NEAR (delayAt (change - 1), from, 0.1) << "the first call takes the time at once";

        const double largestStep = (from - to) * (1.0 - std::exp (-1.0 / (c.timeConstantSeconds * rate)));
        for (int i = change; i < length; ++i)
        {
            const double step = delayAt (i) - delayAt (i - 1);
            ASSERT_LE (step, 0.1) << "sample " << i;
            ASSERT_GE (step, -largestStep - 0.1) << "sample " << i;
        }
        EXPECT_NEAR (delayAt (change + tau), to + (from - to) / std::exp (1.0), 0.02 * (from - to));
        EXPECT_NEAR (delayAt (length - 1), to, 1.0);
    }
}

TEST (TapeEcho, LargestFeedbackStaysBoundedForEveryType)
{
    const int length = (int) (6.0 * rate);
    const auto loud = noiseBurst (length, (int) (0.5 * rate), 12);

    for (int type = 0; type < TapeEcho::numTypes; ++type)
        for (bool pingPong : { true, false })
        {
            SCOPED_TRACE (juce::String (typeNames[type]) + (pingPong ? ", ping-pong" : ""));
            auto echo = preparedEcho();
            auto params = paramsFor (type, 3000.0, 1.05f);
            params.pingPong = pingPong;
            params.mod = 1.0f;
            Stereo out;
            std::vector<float> hot (loud);
            for (auto& v : hot)
                v *= 4.0f;
            render (*echo, params, hot, hot, out);

            for (size_t i = 0; i < out.left.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << "sample " << i;
                ASSERT_LT (std::abs (out.left[i]), 6.0f) << "sample " << i;
                ASSERT_LT (std::abs (out.right[i]), 6.0f) << "sample " << i;
            }
            // The loop neither dies nor runs away once the input has stopped.
            EXPECT_GT (rms (out.left, length - 24000, length) + rms (out.right, length - 24000, length), 0.01);
        }
}

TEST (TapeEcho, LongestAndShortestDelaysStayInsideTheLine)
{
    // The lines hold (int) (4 × rate) + 16 samples; a rate that is not above 0 stands
    // for 44100. Times beyond the line, below one sample or not a number are clamped.
    struct Case
    {
        double sampleRate, time;
        int firstRepeat;
    };
    const Case cases[] = {
        { 48000.0, 1.0e9, 192008 },
        { 0.0, 1.0e9, 176408 },
        { -5.0, 200000.0, 176408 },
        { 48000.0, 0.0, 1 },
        { 48000.0, -100.0, 1 },
        { 48000.0, std::numeric_limits<double>::quiet_NaN(), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, time " + juce::String (c.time));
        auto echo = preparedEcho (c.sampleRate);
        auto params = paramsFor (TapeEcho::digital, c.time, 0.0f);
        params.pingPong = false;
        const int length = c.firstRepeat + 1000;
        const auto click = impulse (length);
        Stereo out;
        render (*echo, params, click, click, out);
        EXPECT_EQ (loudest (out.left, 0, length), c.firstRepeat);
        EXPECT_FLOAT_EQ (out.left[(size_t) c.firstRepeat], 1.0f);
    }
}

TEST (TapeEcho, ReversePlaysThePastBackwards)
{
    // A sawtooth tooth, rising over 200 samples and dropping at once, must come back
    // dropping first: a sharp rise, then a fall over the same 200 samples, since each
    // head moves backwards through the line at normal speed.
    const int length = (int) (1.0 * rate);
    const int tooth = 200;
    std::vector<float> rising ((size_t) length, 0.0f);
    for (int i = 0; i < tooth; ++i)
        rising[(size_t) i] = (float) (i + 1) / tooth;
    const std::vector<float> none ((size_t) length, 0.0f);

    auto echo = preparedEcho();
    auto params = paramsFor (TapeEcho::reverse, 0.3 * rate, 0.0f);
    params.pingPong = false;
    Stereo out;
    render (*echo, params, rising, none, out);

    int riseAt = 0;
    float rise = 0.0f, fall = 0.0f;
    for (int i = 1; i < length; ++i)
    {
        const float step = out.left[(size_t) i] - out.left[(size_t) i - 1];
        if (step > rise)
        {
            rise = step;
            riseAt = i;
        }
        fall = std::max (fall, -step);
    }
    EXPECT_GT (rise, 0.5f);
    EXPECT_GT (rise, 20.0f * fall);

    int falling = 0;
    while (riseAt + falling < length && out.left[(size_t) (riseAt + falling)] > 0.01f * rise)
        ++falling;
    EXPECT_NEAR (falling, tooth, 4);
}

// REVERSE's two heads, worked out sample by sample in double precision from their
// definition: each reads at its phase p times twice the window, plus one, behind the
// write index, weighted 1 - |2p - 1|, the phases turning by 1 / window a sample. The
// echo steps its heads by whole samples instead while its window stands still, which
// may change the result only by float rounding: within 1e-6 of a signal of 0.5.
TEST (TapeEcho, ReverseHeadsFollowTheirDefinition)
{
    const int length = (int) (1.5 * rate);
    const auto input = noiseBurst (length, length, 9);
    const double time = 0.3 * rate + 0.37;

    auto echo = preparedEcho();
    auto params = paramsFor (TapeEcho::reverse, time, 0.0f);
    params.pingPong = false;
    Stereo out;
    render (*echo, params, input, input, out);

    const int lineLength = (int) (4.0 * rate) + 16;
    std::vector<double> line ((size_t) lineLength, 0.0);
    const double window = std::max (time, 64.0);
    double rho = 0.0, worst = 0.0;
    for (int i = 0; i < length; ++i)
    {
        double expected = 0.0;
        for (int head = 0; head < 2; ++head)
        {
            double p = rho + 0.5 * head;
            p -= std::floor (p);
            double position = i - (p * 2.0 * window + 1.0);
            if (position < 0.0)
                position += lineLength;
            const int i0 = (int) position;
            const double t = position - i0;
            auto x = [&] (int k) { return line[(size_t) ((k % lineLength + lineLength) % lineLength)]; };
            const double xm = x (i0 - 1), x0 = x (i0), x1 = x (i0 + 1), x2 = x (i0 + 2);
            const double read = x0 + t * (0.5 * (x1 - xm) + t * (xm - 2.5 * x0 + 2.0 * x1 - 0.5 * x2 + t * (0.5 * (x2 - xm) + 1.5 * (x0 - x1))));
            expected += (1.0 - std::abs (2.0 * p - 1.0)) * read;
        }
        line[(size_t) (i % lineLength)] = input[(size_t) i];
        rho += 1.0 / window;
        rho -= std::floor (rho);
        worst = std::max (worst, std::abs (expected - (double) out.left[(size_t) i]));
    }
    EXPECT_LT (worst, 1.0e-6);
}

TEST (TapeEcho, AddsNothingBeforePrepare)
{
    const auto loud = noiseBurst (block, block, 13);
    for (int type = 0; type < TapeEcho::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        TapeEcho echo;
        std::vector<float> left ((size_t) block, 0.25f), right ((size_t) block, 0.25f);
        echo.process (loud.data(), loud.data(), left.data(), right.data(), block, paramsFor (type, 10.0));
        EXPECT_EQ (left, std::vector<float> ((size_t) block, 0.25f));
        EXPECT_EQ (right, std::vector<float> ((size_t) block, 0.25f));
    }
}

TEST (TapeEcho, AddsIntoTheOutputAndReadsANullInputAsSilence)
{
    const int length = 20000;
    const auto burst = noiseBurst (length, block, 14);
    for (int type = 0; type < TapeEcho::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        auto withZeros = preparedEcho();
        auto withNull = preparedEcho();
        const auto params = paramsFor (type, 1000.0, 0.7f);

        std::vector<float> zerosL ((size_t) length, 0.0f), zerosR ((size_t) length, 0.0f);
        std::vector<float> nullL ((size_t) length, 0.5f), nullR ((size_t) length, -0.5f);
        withZeros->process (burst.data(), burst.data(), zerosL.data(), zerosR.data(), block, params);
        withNull->process (burst.data(), burst.data(), nullL.data(), nullR.data(), block, params);
        for (int done = block; done < length; done += block)
        {
            const int n = std::min (block, length - done);
            withZeros->process (burst.data() + done, burst.data() + done, zerosL.data() + done, zerosR.data() + done, n, params);
            withNull->process (nullptr, nullptr, nullL.data() + done, nullR.data() + done, n, params);
        }

        ASSERT_GT (peak (zerosL, 1000, length) + peak (zerosR, 1000, length), 0.0f);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_NEAR (nullL[(size_t) i] - 0.5f, zerosL[(size_t) i], 1.0e-6f) << "sample " << i;
            ASSERT_NEAR (nullR[(size_t) i] + 0.5f, zerosR[(size_t) i], 1.0e-6f) << "sample " << i;
        }
    }
}

TEST (TapeEcho, OutputDoesNotDependOnHowCallsSplitTheSignal)
{
    // Any state a call failed to carry over would show as a difference here.
    const int length = (int) (0.5 * rate);
    const auto burst = noiseBurst (length, 2000, 15);

    for (int type = 0; type < TapeEcho::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        const auto params = paramsFor (type, 3100.5, 0.8f);

        auto whole = preparedEcho();
        Stereo expected;
        render (*whole, params, burst, burst, expected);

        auto pieces = preparedEcho();
        expectSameSignal (renderInUnevenCalls (*pieces, params, burst), expected, 1.0e-6f);
    }
}

// The wider clones step a REVERSE call whose window stands still through whole runs
// (the heads' reads, the tone filters, the feedback and the output each over the call);
// the baseline goes sample by sample. Both must give the same bits, with the ping-pong
// and without, through heads that turn over, a glide and calls of every length; and
// for a signal so quiet that the tone filters' states pass below the flush's threshold,
// where a run goes again with the flushes.
TEST (TapeEcho, ReverseRendersTheSameBitsOnEveryClone)
{
    const auto wider = widerClonesHere();
    if (wider.empty())
        GTEST_SKIP() << "this processor runs only the baseline clone";

    const int length = (int) (1.5 * rate);
    const auto loudLeft = noiseBurst (length, length, 21), loudRight = noiseBurst (length, length / 2, 22);
    std::vector<float> left, right;
    const auto renderOn = [&] (vesk::dsp::Clone clone, bool pingPong)
    {
        const ScopedClone scoped (clone);
        auto echo = preparedEcho();
        auto params = paramsFor (TapeEcho::reverse, 700.0, 0.9f);
        params.pingPong = pingPong;
        Stereo out { std::vector<float> ((size_t) length, 0.0f), std::vector<float> ((size_t) length, 0.0f) };
        static constexpr int calls[] = { 64, 64, 37, 1, 64, 16, 63, 2, 64, 64, 64, 5 };
        for (int done = 0, k = 0; done < length; ++k)
        {
            // A new time half way: the window glides, then stands still again.
            if (done >= length / 2)
                params.time = 1900.0;
            const int n = std::min (calls[k % std::size (calls)], length - done);
            echo->process (left.data() + done, right.data() + done, out.left.data() + done, out.right.data() + done, n,
                           params);
            done += n;
        }
        return out;
    };
    const auto sameBits = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
    };

    for (const float level : { 1.0f, 1.0e-19f })
    {
        left = loudLeft;
        right = loudRight;
        for (auto* channel : { &left, &right })
            for (auto& v : *channel)
                v *= level;
        for (const bool pingPong : { true, false })
        {
            const auto expected = renderOn (vesk::dsp::Clone::baseline, pingPong);
            EXPECT_GT (*std::max_element (expected.left.begin(), expected.left.end()), 0.05f * level);
            for (const auto clone : wider)
            {
                SCOPED_TRACE (juce::String (clone == vesk::dsp::Clone::avx2 ? "AVX2" : "AVX-512") + (pingPong ? ", ping-pong" : "")
                              + ", level " + juce::String (level));
                const auto got = renderOn (clone, pingPong);
                EXPECT_TRUE (sameBits (got.left, expected.left));
                EXPECT_TRUE (sameBits (got.right, expected.right));
            }
        }
    }
}
