#include "core/effects/TapeEcho.h"

#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"

#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <xmmintrin.h>

namespace vesk
{
namespace
{
    using dsp::clampSafe;
    using dsp::flush;

    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // How each type colours its repeats.
    struct Voicing
    {
        double glideSeconds;   // time constant of the delay's glide
        float toneCeiling;     // the tone low-pass goes no higher
        bool twoToneStages;
        double highPassHz;     // the feedback high-pass
        float modScale;        // of mod: depth of wow and flutter
        double wowHz;
        float drive;           // the feedback saturator's drive
        bool cleanUpToUnity;   // no saturation while the feedback stays at or below 1
        bool filteredOutput;   // the output is the filtered signal rather than the read one
    };

    constexpr Voicing voicings[TapeEcho::numTypes] = {
        { 0.120, 16000.0f, false, 90.0, 1.0f, 0.55, 1.1f, false, false },  // TAPE
        { 0.010, 16000.0f, false, 30.0, 0.0f, 0.55, 1.1f, true, false },   // DIGITAL
        { 0.120, 3000.0f, true, 140.0, 0.35f, 0.9, 1.8f, false, true },    // BUCKET
        { 0.120, 16000.0f, false, 90.0, 0.0f, 0.55, 1.1f, false, false },  // REVERSE
    };

    constexpr double wowSeconds = 0.0035;
    constexpr double flutterSeconds = 0.0006;
    constexpr double flutterHz = 6.3;
    constexpr int lineMargin = 8;

    // Left and right side by side in lanes 0 and 1 (2 and 3 unused): both channels go
    // through the same operations, each lane exactly as the channel alone would.
    using Pair = dsp::simd::Four;
    using PairBits = dsp::simd::FourBits;

    inline Pair pairOf (float left, float right) noexcept { return Pair { left, right, 0.0f, 0.0f }; }

    inline Pair all (float x) noexcept { return Pair { x, x, x, x }; }

    // dsp::flush, lane by lane: below dsp::tiny in magnitude becomes +0, a NaN stays.
    inline Pair flushed (Pair v) noexcept
    {
        const auto bits = (PairBits) v;
        const Pair magnitude = (Pair) (bits & PairBits { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
        const PairBits small = magnitude < all (dsp::tiny);
        return (Pair) (bits & ~small);
    }

    // dsp::clampSafe, lane by lane: a NaN becomes lo.
    inline Pair clamped (Pair x, float lo, float hi) noexcept
    {
        const Pair below = x < all (hi) ? x : all (hi);
        return x > all (lo) ? below : all (lo);
    }

    // dsp::saturate, lane by lane.
    inline Pair saturated (Pair x) noexcept
    {
        const Pair y = clamped (x, -3.0f, 3.0f);
        const Pair y2 = y * y;
        return y * (all (27.0f) + y2) / (all (27.0f) + all (9.0f) * y2);
    }

    // The two lines side by side, sample by sample: pair p holds sample p - 1 of both,
    // and three pairs more guard the ends, pair 0 repeating the last sample and the two
    // after the last the first two, so the four samples around any sample lie next to
    // each other whatever the wrap.
    inline int firstPair (int sample) noexcept { return sample + 1; }

    // A pair in and out of the lower half of a register with one move each: a copy
    // through memory would leave the register waiting on two narrower stores.
    inline Pair loadPair (const float* lines, int pair) noexcept
    {
        return (Pair) _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (lines + 2 * pair));
    }

    inline void storePair (float* lines, int length, int sample, Pair v) noexcept
    {
        _mm_storel_pi (reinterpret_cast<__m64*> (lines + 2 * firstPair (sample)), (__m128) v);
        if (sample == length - 1)
            _mm_storel_pi (reinterpret_cast<__m64*> (lines), (__m128) v);
        else if (sample < 2)
            _mm_storel_pi (reinterpret_cast<__m64*> (lines + 2 * (length + 1 + sample)), (__m128) v);
    }

    // Four-point Catmull-Rom read of both lines at a position in [0, length).
    inline Pair cubicRead (const float* lines, double position) noexcept
    {
        const int i0 = (int) position;
        const Pair t = all ((float) (position - i0));
        const int at = firstPair (i0);
        const Pair xm = loadPair (lines, at - 1), x0 = loadPair (lines, at), x1 = loadPair (lines, at + 1),
                   x2 = loadPair (lines, at + 2);
        return x0 + t * (all (0.5f) * (x1 - xm)
                         + t * (xm - all (2.5f) * x0 + all (2.0f) * x1 - all (0.5f) * x2
                                + t * (all (0.5f) * (x2 - xm) + all (1.5f) * (x0 - x1))));
    }

    // The position `distance` samples behind the write index, wrapped into the line.
    inline double behind (int writeIndex, double distance, int length) noexcept
    {
        double position = writeIndex - distance;
        if (position < 0.0)
            position += length;
        // A distance a hair above the write index would round up to the length itself.
        return position < (double) length ? position : 0.0;
    }

    inline double wrapPhase (double phase) noexcept { return phase >= 1.0 ? phase - 1.0 : phase; }

    // One REVERSE head while the window stands still: each sample its distance grows by
    // two while the write index moves on by one, so it reads one sample further back
    // with the same fraction, and the four-point read is four fixed weights. Placed
    // afresh from its phase whenever that wraps.
    struct SteadyHead
    {
        double phase = 0.0;
        int at = 0; // the read's whole sample
        Pair weightBefore {}, weightAt {}, weightAfter {}, weightAfterNext {};

        void place (int writeIndex, double window, double longestRead, int length) noexcept
        {
            const double position = behind (writeIndex, clampSafe (phase * 2.0 * window + 1.0, 1.0, longestRead), length);
            at = (int) position;
            const float t = (float) (position - at);
            // cubicRead's polynomial, gathered by sample
            weightBefore = all (t * (-0.5f + t * (1.0f - 0.5f * t)));
            weightAt = all (1.0f + t * t * (-2.5f + 1.5f * t));
            weightAfter = all (t * (0.5f + t * (2.0f - 1.5f * t)));
            weightAfterNext = all (t * t * (-0.5f + 0.5f * t));
        }

        Pair read (const float* lines) const noexcept
        {
            const int pair = firstPair (at);
            return (weightBefore * loadPair (lines, pair - 1) + weightAt * loadPair (lines, pair))
                 + (weightAfter * loadPair (lines, pair + 1) + weightAfterNext * loadPair (lines, pair + 2));
        }

        // The next sample's read, at the write index it will have.
        void advance (double turn, int nextWriteIndex, double window, double longestRead, int length) noexcept
        {
            phase += turn;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                place (nextWriteIndex, window, longestRead, length);
            }
            else
            {
                at = at == 0 ? length - 1 : at - 1;
            }
        }

        float weight() const noexcept { return (float) (1.0 - std::abs (2.0 * phase - 1.0)); }
    };
    // REVERSE with the window standing still over a whole call in which neither head
    // turns over and no head reads what the call writes: each head's four-point reads
    // for every sample come first, over the line as the call found it, then the tone
    // filters sample by sample (their chains allow nothing else), then the feedback
    // into the line and the output over the whole call, in vectors as wide as the
    // clone has. Every sample goes through the operations of the loop in
    // TapeEcho::process, in the same order; the baseline clone takes that loop, so
    // that the clone tests hold this path to its bits.
    constexpr int longestReverseRun = 64;
    alignas (64) constexpr float silence[longestReverseRun] {};

    struct ReverseRun
    {
        float* line;
        int at;       // the write index
        int n;
        const float* inL;
        const float* inR;
        float* outL;
        float* outR;
        const SteadyHead* heads;
        double turn;
        float toneCoefficient, highPassCoefficient, feedback, drive, level;
        bool pingPong;
    };

    // Whether ReverseRun may take a call of n samples from write index `at`: the writes
    // touch no guard pair, neither head turns over or wraps, and no head reads a pair
    // the call writes.
    inline bool reverseRunFits (const SteadyHead* heads, int at, int n, int length, double turn) noexcept
    {
        if (n <= 0 || n > longestReverseRun || at < 2 || at + n > length - 1)
            return false;
        for (int h = 0; h < 2; ++h)
        {
            const SteadyHead& head = heads[h];
            // n turns of rounding each leave the phase far below this margin.
            if (! (head.phase + turn * n < 1.0 - 1.0e-9) || head.at < n - 1)
                return false;
            const int lowest = head.at - n + 1, highest = head.at + 3; // pairs read
            if (lowest <= firstPair (at + n - 1) && highest >= firstPair (at))
                return false;
        }
        return true;
    }

    __attribute__ ((always_inline)) inline void reverseRunWith (const ReverseRun& r, Pair& lp, Pair& hp, double* phases) noexcept
    {
        const int n = r.n;
        const float* const line = r.line;

        // Each head's read of every sample: one sample further back each, with the same
        // four weights.
        alignas (64) float heard[2][2 * longestReverseRun];
        for (int h = 0; h < 2; ++h)
        {
            const SteadyHead& head = r.heads[h];
            const float before = head.weightBefore[0], on = head.weightAt[0], after = head.weightAfter[0],
                        afterNext = head.weightAfterNext[0];
            float* const to = heard[h];
            const float* const from = line + 2 * head.at;
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    const float* const x = from - 2 * i + c;
                    to[2 * i + c] = (before * x[0] + on * x[2]) + (after * x[4] + afterNext * x[6]);
                }
        }

        // The tone filters, sample by sample. A flush changes a state only near zero,
        // which a sounding echo all but never meets: the run goes first with no flush on
        // the filters' chains, noting beside them any state a flush would change, and
        // only when it met one again with the flushes, from the same start.
        alignas (64) float read[2 * longestReverseRun], thin[2 * longestReverseRun];
        const Pair toneCoefficient = all (r.toneCoefficient), highPassCoefficient = all (r.highPassCoefficient);
        const auto tone = [&] (auto flushing) __attribute__ ((always_inline))
        {
            double phase0 = phases[0], phase1 = phases[1];
            Pair low = lp, high = hp; // in registers through the loop
            PairBits kept = PairBits {} - 1; // every state's bits as its flush leaves them
            for (int i = 0; i < n; ++i)
            {
                const float w0 = (float) (1.0 - std::abs (2.0 * phase0 - 1.0));
                const float w1 = (float) (1.0 - std::abs (2.0 * phase1 - 1.0));
                Pair sum {};
                sum += all (w0) * loadPair (heard[0], i);
                sum += all (w1) * loadPair (heard[1], i);
                low = low + (sum - low) * toneCoefficient;
                if constexpr (flushing)
                    low = flushed (low);
                high = high + (low - high) * highPassCoefficient;
                if constexpr (flushing)
                    high = flushed (high);
                else
                {
                    const Pair both = (Pair) _mm_movelh_ps ((__m128) low, (__m128) high);
                    kept &= (PairBits) flushed (both) == (PairBits) both;
                }
                _mm_storel_pi (reinterpret_cast<__m64*> (read + 2 * i), (__m128) sum);
                _mm_storel_pi (reinterpret_cast<__m64*> (thin + 2 * i), (__m128) (low - high));
                phase0 += r.turn;
                phase1 += r.turn;
            }
            if (! flushing && _mm_movemask_ps ((__m128) kept) != 0xf)
                return false;
            lp = low;
            hp = high;
            phases[0] = phase0;
            phases[1] = phase1;
            return true;
        };
        if (! tone (std::false_type {}))
            tone (std::true_type {});

        // The feedback into the line and the repeats into the output.
        const float feedback = r.feedback, drive = r.drive, level = r.level;
        alignas (64) float fed[2 * longestReverseRun];
        for (int k = 0; k < 2 * n; ++k)
            fed[k] = dsp::saturate (feedback * thin[k] * drive) / drive;
        float* const written = r.line + 2 * firstPair (r.at);
        const float* const inL = r.inL != nullptr ? r.inL : silence;
        const float* const inR = r.inR != nullptr ? r.inR : silence;
        if (r.pingPong)
        {
            // The right line takes the left's feedback alone: -0 plus any value is that
            // value, as a plain copy would leave it.
            for (int i = 0; i < n; ++i)
            {
                written[2 * i] = flush ((inL[i] + inR[i]) * 0.5f + fed[2 * i + 1]);
                written[2 * i + 1] = flush (-0.0f + fed[2 * i]);
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                written[2 * i] = flush (inL[i] + fed[2 * i]);
                written[2 * i + 1] = flush (inR[i] + fed[2 * i + 1]);
            }
        }
        for (int i = 0; i < n; ++i)
        {
            r.outL[i] += level * read[2 * i];
            r.outR[i] += level * read[2 * i + 1];
        }
    }

    __attribute__ ((target ("avx2"))) void reverseRunAvx2 (const ReverseRun& r, Pair& lp, Pair& hp, double* phases) noexcept
    {
        reverseRunWith (r, lp, hp, phases);
    }

    __attribute__ ((target ("avx512f"))) void reverseRunAvx512 (const ReverseRun& r, Pair& lp, Pair& hp,
                                                               double* phases) noexcept
    {
        reverseRunWith (r, lp, hp, phases);
    }
} // namespace

void TapeEcho::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    lineLength = (int) (4.0 * sampleRate) + 16;
    lines.assign ((size_t) (2 * (lineLength + 3)), 0.0f);
    for (int type = 0; type < numTypes; ++type)
    {
        glideOf[type] = 1.0 - std::exp (-1.0 / (voicings[type].glideSeconds * sampleRate));
        highPassOf[type] = dsp::onePoleCoefficient (voicings[type].highPassHz, sampleRate);
    }
    toneOf = -1.0f;
    clear();
}

void TapeEcho::clear() noexcept
{
    std::fill (lines.begin(), lines.end(), 0.0f);
    writeIndex = 0;
    smoothedDelay = 0.0;
    wowPhase = 0.0;
    flutterPhase = 0.0;
    toneL = toneR = 0.0f;
    highPassL = highPassR = 0.0f;
    bucketL = bucketR = 0.0f;
    reversePhase = 0.0;
}

void TapeEcho::process (const float* inL, const float* inR, float* outL, float* outR, int n,
                        const Params& params) noexcept
{
    if (lines.empty())
        return;

    const int type = std::clamp (params.type, 0, numTypes - 1);
    if (type != currentType)
    {
        currentType = type;
        clear();
    }

    const double sr = sampleRate;
    const int length = lineLength;
    const bool reversed = type == reverse;
    const Voicing& voicing = voicings[type];

    const double longest = reversed ? length / 2 - lineMargin : length - lineMargin;
    const double target = clampSafe (params.time, 1.0, longest);
    if (! (smoothedDelay > 0.0))
        smoothedDelay = target;

    // The coefficients that depend on the rate and type alone come from prepare; the
    // tone's is worked out again only when the tone moves.
    const double glide = glideOf[type];
    const Pair highPassCoefficient = all (highPassOf[type]);
    const float tone = std::min (clampSafe (params.tone, 200.0f, 16000.0f), voicing.toneCeiling);
    if (tone != toneOf)
    {
        toneOf = tone;
        toneCoefficientOf = dsp::onePoleCoefficient (tone, sr);
    }
    const Pair toneCoefficient = all (toneCoefficientOf);
    const float depth = voicing.modScale * clampSafe (params.mod, 0.0f, 1.0f);
    const float wowSamples = (float) (wowSeconds * sr) * depth;
    const float flutterSamples = (float) (flutterSeconds * sr) * depth;
    const double wowStep = voicing.wowHz / sr;
    const double flutterStep = flutterHz / sr;

    const float feedback = clampSafe (params.feedback, 0.0f, 1.05f);
    const bool clean = voicing.cleanUpToUnity && feedback <= 1.0f;
    const float drive = voicing.drive;
    const auto saturate = [clean, drive] (Pair x) noexcept
    {
        if (clean)
            return clamped (x, -2.0f, 2.0f);
        return saturated (x * all (drive)) / all (drive);
    };

    const Pair level = all (params.level);
    const bool pingPong = params.pingPong;
    const bool twoStages = voicing.twoToneStages;
    const bool filteredOutput = voicing.filteredOutput;
    const double shortestRead = 1.0, longestRead = length - lineMargin;

    // REVERSE reads no wow or flutter: its sines are not worked out.
    auto wowSine = reversed ? dsp::TurningSine::still() : dsp::TurningSine (twoPi * wowPhase, twoPi * wowStep);
    auto flutterSine = reversed ? dsp::TurningSine::still() : dsp::TurningSine (twoPi * flutterPhase, twoPi * flutterStep);

    // REVERSE's heads turn by 1 / window a sample; the window moves only while the
    // delay glides, so its reciprocal is worked out again only then.
    double window = 0.0, turn = 0.0;

    float* const line = lines.data();
    int at = writeIndex;
    double d = smoothedDelay, wow = wowPhase, flutter = flutterPhase, rho = reversePhase;
    Pair lp = pairOf (toneL, toneR), hp = pairOf (highPassL, highPassR), lp2 = pairOf (bucketL, bucketR);

    // Once the glide has settled the delay no longer moves within a call, and REVERSE's
    // heads step as SteadyHead says.
    const bool steady = d + (target - d) * glide == d;
    const bool steadyReverse = reversed && steady;
    SteadyHead heads[2];
    if (steadyReverse)
    {
        window = std::max (d, 64.0);
        turn = 1.0 / window;
        for (int head = 0; head < 2; ++head)
        {
            heads[head].phase = wrapPhase (rho + 0.5 * head);
            heads[head].place (at, window, longestRead, length);
        }
    }

    int looped = n; // the samples the loop below goes through
    const auto clone = dsp::activeClone();
    if (clone != dsp::Clone::baseline && steadyReverse && ! clean && ! twoStages && ! filteredOutput
        && reverseRunFits (heads, at, n, length, turn))
    {
        const ReverseRun run { line, at, n, inL, inR, outL, outR, heads, turn, toneCoefficientOf, highPassOf[type], feedback,
                               drive, params.level, pingPong };
        double phases[2] = { heads[0].phase, heads[1].phase };
        if (clone == dsp::Clone::avx512)
            reverseRunAvx512 (run, lp, hp, phases);
        else
            reverseRunAvx2 (run, lp, hp, phases);
        at += n;
        for (int h = 0; h < 2; ++h)
        {
            heads[h].phase = phases[h];
            heads[h].at = heads[h].at >= n ? heads[h].at - n : length - 1;
        }
        looped = 0;
    }

    for (int i = 0; i < looped; ++i)
    {
        if (! steady)
            d += (target - d) * glide;

        Pair read {};
        if (steadyReverse)
        {
            for (const auto& head : heads)
                read += all (head.weight()) * head.read (line);
        }
        else if (reversed)
        {
            const double nowWindow = std::max (d, 64.0);
            if (nowWindow != window)
            {
                window = nowWindow;
                turn = 1.0 / window;
            }
            for (int head = 0; head < 2; ++head)
            {
                const double p = wrapPhase (rho + 0.5 * head);
                const double distance = clampSafe (p * 2.0 * window + 1.0, shortestRead, longestRead);
                const double position = behind (at, distance, length);
                const float weight = (float) (1.0 - std::abs (2.0 * p - 1.0));
                read += all (weight) * cubicRead (line, position);
            }
            rho = wrapPhase (rho + turn);
        }
        else
        {
            const double r = d + wowSamples * wowSine.value() + flutterSamples * flutterSine.value();
            read = cubicRead (line, behind (at, clampSafe (r, shortestRead, longestRead), length));
        }

        lp = flushed (lp + (read - lp) * toneCoefficient);
        Pair filtered = lp;
        if (twoStages)
        {
            lp2 = flushed (lp2 + (lp - lp2) * toneCoefficient);
            filtered = lp2;
        }
        hp = flushed (hp + (filtered - hp) * highPassCoefficient);
        const Pair thin = filtered - hp;
        const Pair fed = saturate (all (feedback) * thin);

        const float xL = inL != nullptr ? inL[i] : 0.0f;
        const float xR = inR != nullptr ? inR[i] : 0.0f;
        if (pingPong)
        {
            // The right line takes the left's feedback alone: -0 plus any value is that
            // value, as a plain copy would leave it.
            const Pair in = pairOf ((xL + xR) * 0.5f, -0.0f);
            storePair (line, length, at, flushed (in + __builtin_shufflevector (fed, fed, 1, 0, 3, 2)));
        }
        else
        {
            storePair (line, length, at, flushed (pairOf (xL, xR) + fed));
        }

        const Pair heard = level * (filteredOutput ? thin : read);
        outL[i] += heard[0];
        outR[i] += heard[1];

        if (++at == length)
            at = 0;
        if (steadyReverse)
            for (auto& head : heads)
                head.advance (turn, at, window, longestRead, length);
        if (! reversed)
        {
            wow = wrapPhase (wow + wowStep);
            flutter = wrapPhase (flutter + flutterStep);
            wowSine.advance();
            flutterSine.advance();
        }
    }

    // REVERSE never reads the wow and flutter, but they turn on under it, so that a
    // switch back to TAPE sounds as if they had never stopped; once a call is enough.
    if (reversed)
    {
        wow = wow + wowStep * n;
        wow -= std::floor (wow);
        flutter = flutter + flutterStep * n;
        flutter -= std::floor (flutter);
    }

    if (steadyReverse)
        rho = heads[0].phase;
    writeIndex = at;
    smoothedDelay = d;
    wowPhase = wow;
    flutterPhase = flutter;
    reversePhase = rho;
    toneL = lp[0];
    toneR = lp[1];
    highPassL = hp[0];
    highPassR = hp[1];
    bucketL = lp2[0];
    bucketR = lp2[1];
}

} // namespace vesk
