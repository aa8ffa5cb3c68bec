// SPRING: four dispersive spring loops and a chirping high-frequency loop, run in chunks
// no longer than the shortest loop, so that each stage of a chunk can run over all of
// its samples at once.
#include "core/effects/SpaceReverb.h"

#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"
#include "core/dsp/FourLanes.h"
#include "core/effects/LowPassPair.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

namespace vesk
{
namespace
{
    using dsp::clampSafe;
    using dsp::flush;
    using dsp::FourLanes;
    using dsp::onePoleCoefficient;
    using dsp::saturate;

    constexpr double springMs[SpaceReverb::numSprings] = { 29.3, 36.7, 44.9, 40.3 };
    constexpr double springTapMs[SpaceReverb::numSprings] = { 1.7, 2.15, 2.6, 3.05 };
    alignas (16) constexpr float springInputGain[SpaceReverb::numSprings] = { 1.0f, -0.9f, 0.8f, -0.7f };
    constexpr double springWalkDepth = 0.00008; // of the sample rate: a few samples of drift
    constexpr double chirpMs = 10.841;
    constexpr int springHeadroom = 512; // the second tap reads past the delay

    double rateLimited (double hz, double rate) noexcept { return std::min (hz, 0.45 * rate); }

    // Linear read d samples behind the write index of a power-of-two line.
    __attribute__ ((always_inline)) inline float readBehindMasked (const float* line, int mask, int writeIndex, float d) noexcept
    {
        const int whole = (int) d;
        const float fraction = d - (float) whole;
        const int newer = (writeIndex - whole) & mask;
        const int older = (newer - 1) & mask;
        return line[newer] + (line[older] - line[newer]) * fraction;
    }

    // The output band's filters for left and right side by side, in lanes 0 and 1.
    struct StereoSvf
    {
        FourLanes ic1, ic2;

        __attribute__ ((always_inline)) StereoSvf (const dsp::Svf& left, const dsp::Svf& right) noexcept
            : ic1 { { left.ic1, right.ic1, 0.0f, 0.0f } }, ic2 { { left.ic2, right.ic2, 0.0f, 0.0f } }
        {
        }

        __attribute__ ((always_inline)) void flushStates() noexcept
        {
            ic1 = ic1.flushed();
            ic2 = ic2.flushed();
        }

        __attribute__ ((always_inline)) void keep (dsp::Svf& left, dsp::Svf& right) const noexcept
        {
            left.ic1 = ic1.v[0];
            left.ic2 = ic2.v[0];
            right.ic1 = ic1.v[1];
            right.ic2 = ic2.v[1];
        }

        // dsp::Svf's operations, lane by lane.
        __attribute__ ((always_inline)) FourLanes lowPass (FourLanes input, const dsp::SvfCoefficients& c) noexcept
        {
            FourLanes band, low;
            step (input, c, band, low);
            return low;
        }

        __attribute__ ((always_inline)) FourLanes highPass (FourLanes input, const dsp::SvfCoefficients& c) noexcept
        {
            FourLanes band, low;
            step (input, c, band, low);
            return input - FourLanes::all ((float) dsp::SvfCoefficients::damping) * band - low;
        }

    private:
        __attribute__ ((always_inline)) void step (FourLanes input, const dsp::SvfCoefficients& c, FourLanes& band, FourLanes& low) noexcept
        {
            const FourLanes a1 = FourLanes::all (c.a1), a2 = FourLanes::all (c.a2), a3 = FourLanes::all (c.a3);
            const FourLanes v3 = input - ic2;
            band = a1 * ic1 + a2 * v3;
            low = ic2 + a2 * ic1 + a3 * v3;
            ic1 = FourLanes::all (2.0f) * band - ic1;
            ic2 = FourLanes::all (2.0f) * low - ic2;
        }
    };
    // What the taps of a chunk read and write.
    struct TapsChunk
    {
        const float* lines[SpaceReverb::numSprings];
        int mask, firstWrite, whole;
        float longest;
        const float* lengthBase;
        const float* tapOffset;
        const float (*walks)[SpaceReverb::numSprings];
        const float* sizeFactor;
        const float* drive;
        float* springInput;
    };

    // The taps' four samples of all four springs in one vector of sixteen, lane 4 k + s
    // spring k's sample s: the same operations on each lane as four samples at a time
    // spring by spring, with a quarter of the instructions.
    __attribute__ ((target ("avx512f"))) void tapsBySixteen (const TapsChunk& c) noexcept
    {
        constexpr int springs = SpaceReverb::numSprings;
        // Sample-major (4 s + k) to spring-major (4 k + s) and back: a transpose, its own inverse.
        const __m512i turn = _mm512_setr_epi32 (0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        alignas (64) float perLane[3][16];
        for (int k = 0; k < springs; ++k)
            for (int s = 0; s < 4; ++s)
            {
                perLane[0][4 * k + s] = c.lengthBase[k];
                perLane[1][4 * k + s] = c.tapOffset[k];
                perLane[2][4 * k + s] = springInputGain[k];
            }
        const __m512 lengthBase = _mm512_load_ps (perLane[0]), tapOffset = _mm512_load_ps (perLane[1]),
                     inputGain = _mm512_load_ps (perLane[2]);
        const __m512 shortest = _mm512_set1_ps (1.0f), longest = _mm512_set1_ps (c.longest);
        const unsigned lastPlain = (unsigned) (c.mask - 4);
        const __m512i firstOfEach = _mm512_setr_epi32 (0, 4, 8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m128i lineMask = _mm_set1_epi32 (c.mask), pastPlain = _mm_set1_epi32 (c.mask - 2);
        // Every lane, through the zero-masking forms: the plain ones leave gcc warning of
        // the undefined vector they start from.
        constexpr __mmask16 all = 0xffff;

        for (int i = 0; i < c.whole; i += 4)
        {
            const __m512 walk = _mm512_maskz_permutexvar_ps (all, turn, _mm512_loadu_ps (c.walks[i]));
            const __m512 z = _mm512_maskz_broadcast_f32x4 (all, _mm_loadu_ps (c.sizeFactor + i));
            const __m512 u = _mm512_maskz_broadcast_f32x4 (all, _mm_loadu_ps (c.drive + i));
            const __m512 delay = _mm512_maskz_min_ps (all, _mm512_maskz_max_ps (all, _mm512_sub_ps (_mm512_add_ps (walk, _mm512_mul_ps (lengthBase, z)), shortest),
                                                               shortest),
                                                longest);
            __m512 taps[2];
            for (int tap = 0; tap < 2; ++tap)
            {
                const __m512 read = tap == 0 ? delay : _mm512_add_ps (delay, tapOffset);
                const __m512i truncated = _mm512_maskz_cvttps_epi32 (all, read);
                const __m512 fraction = _mm512_sub_ps (read, _mm512_maskz_cvtepi32_ps (all, truncated));
                const unsigned oneWhole = _mm512_cmpeq_epi32_mask (truncated, _mm512_maskz_shuffle_epi32 (all, truncated, _MM_PERM_AAAA));
                // Each spring's first read place, the four side by side; a spring reads
                // four neighbouring places with two plain loads where its four samples
                // share one whole part and the read wraps neither end of its line.
                const __m128i firstBack = _mm512_maskz_extracti32x4_epi32 (0xf, _mm512_maskz_permutexvar_epi32 (all, firstOfEach, truncated), 0);
                const __m128i at4 = _mm_and_si128 (_mm_sub_epi32 (_mm_set1_epi32 (c.firstWrite + i), firstBack), lineMask);
                const int plain = _mm_movemask_ps (_mm_castsi128_ps (_mm_and_si128 (_mm_cmpgt_epi32 (at4, _mm_setzero_si128()),
                                                                                    _mm_cmplt_epi32 (at4, pastPlain))));
                if (oneWhole == 0xffff && plain == 0xf)
                {
                    alignas (16) std::int32_t at[springs];
                    _mm_store_si128 ((__m128i*) at, at4);
                    const auto spring = [&c, &at] (int k, int from) { return _mm_loadu_ps (c.lines[k] + at[k] - from); };
                    static_assert (springs == 4);
                    __m512 n16 = _mm512_maskz_broadcast_f32x4 (all, spring (0, 0)), o16 = _mm512_maskz_broadcast_f32x4 (all, spring (0, 1));
                    n16 = _mm512_insertf32x4 (_mm512_insertf32x4 (_mm512_insertf32x4 (n16, spring (1, 0), 1), spring (2, 0), 2), spring (3, 0), 3);
                    o16 = _mm512_insertf32x4 (_mm512_insertf32x4 (_mm512_insertf32x4 (o16, spring (1, 1), 1), spring (2, 1), 2), spring (3, 1), 3);
                    taps[tap] = _mm512_add_ps (n16, _mm512_mul_ps (_mm512_sub_ps (o16, n16), fraction));
                    continue;
                }
                alignas (64) std::int32_t back[16];
                _mm512_store_si512 (back, truncated);
                __m128 newer[springs], older[springs];
                for (int k = 0; k < springs; ++k)
                {
                    const float* const line = c.lines[k];
                    const int at = (c.firstWrite + i - back[4 * k]) & c.mask;
                    if (((oneWhole >> (4 * k)) & 0xf) == 0xf && (unsigned) (at - 1) <= lastPlain)
                    {
                        newer[k] = _mm_loadu_ps (line + at);
                        older[k] = _mm_loadu_ps (line + at - 1);
                    }
                    else
                    {
                        alignas (16) float n4[4], o4[4];
                        for (int s = 0; s < 4; ++s)
                        {
                            const int newerAt = (c.firstWrite + i + s - back[4 * k + s]) & c.mask;
                            n4[s] = line[newerAt];
                            o4[s] = line[(newerAt - 1) & c.mask];
                        }
                        newer[k] = _mm_load_ps (n4);
                        older[k] = _mm_load_ps (o4);
                    }
                }
                __m512 n16 = _mm512_maskz_broadcast_f32x4 (all, newer[0]), o16 = _mm512_maskz_broadcast_f32x4 (all, older[0]);
                static_assert (springs == 4);
                n16 = _mm512_insertf32x4 (_mm512_insertf32x4 (_mm512_insertf32x4 (n16, newer[1], 1), newer[2], 2), newer[3], 3);
                o16 = _mm512_insertf32x4 (_mm512_insertf32x4 (_mm512_insertf32x4 (o16, older[1], 1), older[2], 2), older[3], 3);
                taps[tap] = _mm512_add_ps (n16, _mm512_mul_ps (_mm512_sub_ps (o16, n16), fraction));
            }
            const __m512 mixed = _mm512_add_ps (_mm512_mul_ps (inputGain, u),
                                                _mm512_mul_ps (_mm512_add_ps (_mm512_mul_ps (taps[1], _mm512_set1_ps (0.2f)), taps[0]),
                                                               _mm512_set1_ps (0.8333333f)));
            auto kept = (dsp::simd::Sixteen) mixed;
            dsp::simd::flushLanes (kept);
            _mm512_storeu_ps (c.springInput + i * springs, _mm512_maskz_permutexvar_ps (all, turn, (__m512) kept));
        }
    }
} // namespace

// The shortest delay a SPRING call can read: the chirp at the smallest size (the springs
// are longer even with their walk at its lowest), less a sample of margin; the clamps
// keep every delay at least 1.
int SpaceReverb::longestSpringChunk (double sr) noexcept
{
    const double shortestSpring = springMs[0] * 0.6 * sr / 1000.0 - 1.0 - springWalkDepth * sr;
    const double shortestChirp = chirpMs * 0.6 * sr / 1000.0 - 1.0;
    return juce::jlimit (1, maxChunk, (int) (std::min (shortestSpring, shortestChirp) - 1.0));
}

void SpaceReverb::processSpring (const float* inL, const float* inR, float* outL, float* outR, int n,
                                 const Params& params) noexcept
{
    if (springLine[0].empty())
        return;

    // The coefficients take a dozen calls into the maths library; most calls come with
    // the same settings as the last, and then the last call's coefficients stand.
    const SpringSettings settings { params.freeze ? 1 : 0, params.size, params.decay, params.damping,
                                    params.level, params.predelayMs, smoothedSize };
    if (! springCallValid || std::memcmp (&settings, &springSettings, sizeof (SpringSettings)) != 0)
    {
        springSettings = settings;
        springCallValid = true;
        prepareSpringCall (params);
    }

    for (int done = 0; done < n;)
    {
        const int chunk = std::min (n - done, springChunkLimit);
        springChunk (inL != nullptr ? inL + done : nullptr, inR != nullptr ? inR + done : nullptr,
                     outL + done, outR + done, chunk, springCall);
        done += chunk;
    }
}

void SpaceReverb::prepareSpringCall (const Params& params) noexcept
{
    const double sr = sampleRate;
    SpringCall& call = springCall;
    call = {};
    call.frozen = params.freeze;
    call.sizeTarget = clampSafe (params.size, 0.0f, 1.0f);
    call.sizeCoefficient = onePoleCoefficient (2.0, sr);
    call.predelay = predelaySamples (params);

    call.stageDelay = std::clamp ((int) std::round (sr / 8800.0), 1, dispersionSlots - 1);
    const double dispersionDelay = call.stageDelay * dispersionStages * 1.5;

    const double z = smoothedSize * 0.8 + 0.6;
    const double decay = clampSafe (params.decay, 0.2f, 6.0f);

    double energy = 0.0;
    for (int k = 0; k < numSprings; ++k)
    {
        const double ms = springMs[k];
        call.lengthBase[k] = (float) (ms * sr / 1000.0);
        call.tapOffset[k] = (float) (springTapMs[k] * sr / 1000.0);
        const double g = call.frozen ? 1.0 : std::pow (10.0, -3.0 * (ms * z * sr / 1000.0 + dispersionDelay) / sr / decay);
        call.loopGain[k] = (float) (g * 0.5);
        const double headroom = 1.0 - g * g;
        energy += headroom <= 0.0001 ? 10000.0 : 1.0 / headroom;
    }
    // A longer ring gathers more energy; the output gain evens the loudness out.
    const double meanEnergy = call.frozen ? 10000.0 : energy / numSprings;
    call.outputGain = (float) (0.35 * params.level * std::clamp (std::pow (3.0 / meanEnergy, 0.2), 0.3, 1.3));

    call.loopLowPass = onePoleCoefficient (rateLimited (7000.0 - 4000.0 * clampSafe (params.damping, 0.0f, 1.0f), sr), sr);
    call.chirpLengthBase = (float) (chirpMs * sr / 1000.0);
    call.chirpLoopGain = (float) (0.5 * (call.frozen ? 1.0 : std::pow (10.0, -3.0 * chirpMs / 1000.0 * z / (0.45 * decay))));
    call.chirpSplitCoefficient = onePoleCoefficient (rateLimited (2000.0, sr), sr);
    call.chirpLowPassCoefficient = onePoleCoefficient (rateLimited (7000.0, sr), sr);

    call.inputHighPass = dsp::SvfCoefficients::butterworth (rateLimited (90.0, sr), sr);
    call.inputLowPass = dsp::SvfCoefficients::butterworth (rateLimited (4800.0, sr), sr);
    call.outputHighPass = dsp::SvfCoefficients::butterworth (rateLimited (100.0, sr), sr);
    call.outputLowPass = dsp::SvfCoefficients::butterworth (rateLimited (5000.0, sr), sr);
}

// The steps on either side of the dispersion and the chirp's allpasses, built for each
// clone: the same operations, in each clone's instructions. These loops are bound more
// by their count of instructions than by their recursions, and the wider builds take
// fewer: three operands instead of two and a copy, and twice the registers.
template <>
void SpaceReverb::springInputSteps<dsp::Clone::baseline> (const float* inL, const float* inR, int n, const SpringCall& call,
                                                         float* sizeFactor, float* drive) noexcept
{
    springInputBand<dsp::simd::Four> (inL, inR, n, call, sizeFactor, drive);
    springTaps<false> (n, call, sizeFactor, drive);
}

template <>
__attribute__ ((target ("avx2"))) void SpaceReverb::springInputSteps<dsp::Clone::avx2> (const float* inL, const float* inR, int n,
                                                                                       const SpringCall& call, float* sizeFactor,
                                                                                       float* drive) noexcept
{
    springInputBand<dsp::simd::Four> (inL, inR, n, call, sizeFactor, drive);
    springTaps<false> (n, call, sizeFactor, drive);
}

template <>
__attribute__ ((target ("avx512f"))) void SpaceReverb::springInputSteps<dsp::Clone::avx512> (const float* inL, const float* inR, int n,
                                                                                            const SpringCall& call, float* sizeFactor,
                                                                                            float* drive) noexcept
{
    springInputBand<dsp::simd::Sixteen> (inL, inR, n, call, sizeFactor, drive);
    springTaps<true> (n, call, sizeFactor, drive);
}

template <>
void SpaceReverb::springOutputSteps<dsp::Clone::baseline> (float* outL, float* outR, int n, const SpringCall& call,
                                                          const float* dispersed) noexcept
{
    springLoops (n, call, dispersed);
    springOutput (outL, outR, n, call, dispersed);
}

template <>
__attribute__ ((target ("avx2"))) void SpaceReverb::springOutputSteps<dsp::Clone::avx2> (float* outL, float* outR, int n,
                                                                                        const SpringCall& call,
                                                                                        const float* dispersed) noexcept
{
    springLoops (n, call, dispersed);
    springOutput (outL, outR, n, call, dispersed);
}

template <>
__attribute__ ((target ("avx512f"))) void SpaceReverb::springOutputSteps<dsp::Clone::avx512> (float* outL, float* outR, int n,
                                                                                             const SpringCall& call,
                                                                                             const float* dispersed) noexcept
{
    springLoops (n, call, dispersed);
    springOutput (outL, outR, n, call, dispersed);
}

void SpaceReverb::springChunk (const float* inL, const float* inR, float* outL, float* outR, int n,
                               const SpringCall& call) noexcept
{
    using InputSteps = void (SpaceReverb::*) (const float*, const float*, int, const SpringCall&, float*, float*) noexcept;
    using OutputSteps = void (SpaceReverb::*) (float*, float*, int, const SpringCall&, const float*) noexcept;
    static constexpr InputSteps inputSteps[] { &SpaceReverb::springInputSteps<dsp::Clone::baseline>,
                                               &SpaceReverb::springInputSteps<dsp::Clone::avx2>,
                                               &SpaceReverb::springInputSteps<dsp::Clone::avx512> };
    static constexpr OutputSteps outputSteps[] { &SpaceReverb::springOutputSteps<dsp::Clone::baseline>,
                                                 &SpaceReverb::springOutputSteps<dsp::Clone::avx2>,
                                                 &SpaceReverb::springOutputSteps<dsp::Clone::avx512> };
    const InputSteps input = dsp::byClone (inputSteps[0], inputSteps[1], inputSteps[2]);
    const OutputSteps output = dsp::byClone (outputSteps[0], outputSteps[1], outputSteps[2]);

    alignas (16) float sizeFactor[maxChunk], drive[maxChunk];
    (this->*input) (inL, inR, n, call, sizeFactor, drive);
    const float* const dispersed = spring::chosen().disperse (dispersion, n, call.stageDelay);
    chirpAllpasses (n);
    (this->*output) (outL, outR, n, call, dispersed);

    springIndex = (springIndex + n) & springMask;
    chirpIndex = (chirpIndex + n) & chirpMask;
}

// The smoothed size's factor z and the band-limited, saturated input u of each sample,
// and the chirp loop's input: its line read behind and what lies above 2 kHz in u.
template <typename V>
__attribute__ ((always_inline)) inline void SpaceReverb::springInputBand (const float* inL, const float* inR, int n, const SpringCall& call,
                                   float* sizeFactor, float* drive) noexcept
{
    float* const preLine = predelay.data();
    const int preLength = (int) predelay.size();
    int preIndex = predelayIndex;
    float size = smoothedSize;

    // The size's glide, and the input through the predelay: sample i's input to the band.
    const auto bandInput = [&] (int i) __attribute__ ((always_inline))
    {
        size += (call.sizeTarget - size) * call.sizeCoefficient;
        sizeFactor[i] = size * 0.8f + 0.6f;

        const float x = call.frozen ? 0.0f : 0.5f * ((inL != nullptr ? inL[i] : 0.0f) + (inR != nullptr ? inR[i] : 0.0f));
        preLine[preIndex] = x;
        float band = x;
        if (call.predelay > 0)
        {
            int at = preIndex - call.predelay;
            if (at < 0)
                at += preLength;
            band = preLine[at];
        }
        if (++preIndex == preLength)
            preIndex = 0;
        return band;
    };

    // The band: its high-pass, then its two low-passes side by side.
    dsp::Svf high = inputBand[0];
    const dsp::SvfCoefficients highPass = call.inputHighPass;
    spring::LowPassPair<1, false> lows (FourLanes { { inputBand[1].ic1 } }, FourLanes { { inputBand[1].ic2 } },
                                        FourLanes { { inputBand[2].ic1 } }, FourLanes { { inputBand[2].ic2 } }, call.inputLowPass);
    spring::runLowPassPair (
        n, lows,
        [&] (int i) __attribute__ ((always_inline))
        {
            if (i % dsp::flushInterval == 0)
                high.flushStates();
            return FourLanes { { high.highPass (bandInput (i), highPass) } };
        },
        [drive] (int i, const auto& filtered) __attribute__ ((always_inline)) { drive[i] = filtered.second (0); });
    high.flushStates();
    lows.flushLanes (FourLanes::allBits (-1));
    inputBand[0] = high;
    inputBand[1] = { lows.firstIc1().v[0], lows.firstIc2().v[0] };
    inputBand[2] = { lows.secondIc1().v[0], lows.secondIc2().v[0] };
    predelayIndex = preIndex;
    smoothedSize = size;

    // u, a vector at a time. Both arrays have room for whole vectors, their tails
    // silent, for the taps to read four samples at a time too.
    constexpr int width = dsp::simd::widthOf<V>;
    static_assert (maxChunk % width == 0);
    for (int i = n; i % width != 0; ++i)
        sizeFactor[i] = drive[i] = 0.0f;
    V into, outOf;
    dsp::simd::broadcast (into, 1.6f);
    dsp::simd::broadcast (outOf, 0.625f);
    for (int i = 0; i < n; i += width)
    {
        V u;
        dsp::simd::load (u, drive + i);
        u = u * into;
        dsp::simd::fastTanhLanes (u);
        u = u * outOf;
        dsp::simd::flushLanes (u);
        dsp::simd::store (drive + i, u);
    }

    // What lies above 2 kHz in u joins the chirp loop, a run of samples between flushes
    // at a time. The delay's clamp is clampSafe's as one maxss and one minss, without
    // its branches.
    float split = chirpSplit;
    const float splitCoefficient = call.chirpSplitCoefficient;
    const float chirpLengthBase = call.chirpLengthBase;
    const float* const chirpData = chirpLine.data();
    const int chirpAt = chirpIndex, chirpLimit = chirpMask;
    const __m128 shortestChirp = _mm_set_ss (1.0f), longestChirp = _mm_set_ss ((float) (chirpMask - 8));
    for (int first = 0; first < n; first += dsp::flushInterval)
    {
        split = flush (split);
        const int end = std::min (first + dsp::flushInterval, n);
        for (int i = first; i < end; ++i)
        {
            const float u = drive[i];
            split += (u - split) * splitCoefficient;
            const __m128 delay = _mm_set_ss (chirpLengthBase * sizeFactor[i] - 1.0f);
            const float chirpDelay = _mm_cvtss_f32 (_mm_min_ss (_mm_max_ss (delay, shortestChirp), longestChirp));
            chirpSignal[i] = readBehindMasked (chirpData, chirpLimit, (chirpAt + i) & chirpLimit, chirpDelay) + (u - split);
        }
    }
    chirpSplit = flush (split);
}

// Each spring's walk, its delay, and its two taps read behind the write index with
// linear interpolation, mixed with the input into the dispersion.
template <bool bySixteen>
__attribute__ ((always_inline)) inline void SpaceReverb::springTaps (int n, const SpringCall& call, const float* sizeFactor, const float* drive) noexcept
{
    const double sr = sampleRate;
    const int mask = springMask;
    const int firstWrite = springIndex;

    // The walks, sample by sample, the four springs at once: a spring whose walk has
    // run out starts a new one, in spring order; until the next one runs out, every
    // walk only moves by its slope.
    alignas (16) float walks[maxChunk][numSprings];
    for (int i = 0; i < n;)
    {
        int run = n - i;
        for (int k = 0; k < numSprings; ++k)
        {
            if (walkCountdown[k] <= 0)
            {
                const float u1 = random.nextFloat();
                const float u2 = random.nextFloat();
                walkCountdown[k] = std::max (1, (int) ((0.05 + 0.12 * u1) * sr));
                const float target = (float) ((2.0 * u2 - 1.0) * springWalkDepth * sr);
                walkSlope[k] = (target - walkValue[k]) / (float) walkCountdown[k];
            }
            run = std::min (run, walkCountdown[k]);
        }
        for (int& countdown : walkCountdown)
            countdown -= run;
        FourLanes walk = FourLanes::load (walkValue);
        const FourLanes slope = FourLanes::load (walkSlope);
        for (const int end = i + run; i < end; ++i)
        {
            walk = walk + slope;
            walk.store (walks[i]);
        }
        walk.store (walkValue);
    }

    // Then spring by spring, four samples at a time. A spring's delay moves by a small
    // fraction of a sample from one sample to the next, so four samples mostly read
    // four neighbouring places with the same whole part: two plain loads per tap, where
    // sample by sample each tap of each spring takes two loads of its own.
    const int whole = (n + 3) / 4 * 4;
    for (int i = n; i < whole; ++i)
        std::fill (std::begin (walks[i]), std::end (walks[i]), 0.0f);
    const FourLanes shortest = FourLanes::all (1.0f);
    const FourLanes longest = FourLanes::all ((float) (mask - springHeadroom));
    float* const springInput = dispersion.chunkInput();
    // Each spring's constants, spread across the lanes once a chunk.
    const float* springLines[numSprings];
    FourLanes lengthBase[numSprings], tapOffset[numSprings], inputGain[numSprings];
    for (int k = 0; k < numSprings; ++k)
    {
        springLines[k] = springLine[k].data();
        lengthBase[k] = FourLanes::all (call.lengthBase[k]);
        tapOffset[k] = FourLanes::all (call.tapOffset[k]);
        inputGain[k] = FourLanes::all (springInputGain[k]);
    }
    // A read of four places from `at` and one before wraps neither end of the line when
    // at - 1 lies in 0 .. mask - 3.
    const unsigned lastPlain = (unsigned) (mask - 4);

    if constexpr (bySixteen)
    {
        TapsChunk chunk { {}, mask, firstWrite, whole, (float) (mask - springHeadroom), call.lengthBase, call.tapOffset, walks,
                          sizeFactor, drive, springInput };
        for (int k = 0; k < numSprings; ++k)
            chunk.lines[k] = springLines[k];
        tapsBySixteen (chunk);
        return;
    }

    for (int i = 0; i < whole; i += 4)
    {
        __m128 rows[numSprings];
        for (int k = 0; k < numSprings; ++k)
            rows[k] = _mm_load_ps (walks[i + k]);
        _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]); // rows[k]: spring k's walk over the four samples

        const FourLanes z = FourLanes::load (sizeFactor + i);
        const FourLanes u = FourLanes::load (drive + i);
        __m128 mixed[numSprings];
        for (int k = 0; k < numSprings; ++k)
        {
            const float* const line = springLines[k];
            const FourLanes delay = FourLanes::min (FourLanes::max (FourLanes { (FourLanes::Values) rows[k] }
                                                                        + lengthBase[k] * z - shortest,
                                                                    shortest),
                                                    longest);
            FourLanes taps[2];
            for (int tap = 0; tap < 2; ++tap)
            {
                // FourLanes::split, its whole parts tested for being one in the vector
                // rather than lane by lane.
                const FourLanes read = tap == 0 ? delay : delay + tapOffset[k];
                const __m128i truncated = _mm_cvttps_epi32 ((__m128) read.v);
                const FourLanes fraction { read.v - (FourLanes::Values) _mm_cvtepi32_ps (truncated) };
                const bool oneWhole = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (truncated, _mm_shuffle_epi32 (truncated, 0)))) == 0xf;
                FourLanes newer, older;
                const int at = (firstWrite + i - _mm_cvtsi128_si32 (truncated)) & mask;
                if (oneWhole && (unsigned) (at - 1) <= lastPlain)
                {
                    newer = FourLanes::load (line + at);
                    older = FourLanes::load (line + at - 1);
                }
                else
                {
                    alignas (16) std::int32_t back[4];
                    _mm_store_si128 ((__m128i*) back, truncated);
                    for (int s = 0; s < 4; ++s)
                    {
                        const int newerAt = (firstWrite + i + s - back[s]) & mask;
                        newer.v[s] = line[newerAt];
                        older.v[s] = line[(newerAt - 1) & mask];
                    }
                }
                taps[tap] = newer + (older - newer) * fraction;
            }
            mixed[k] = (FourLanes::Values) (inputGain[k] * u
                                            + (taps[1] * FourLanes::all (0.2f) + taps[0]) * FourLanes::all (0.8333333f))
                           .flushed()
                           .v;
        }
        _MM_TRANSPOSE4_PS (mixed[0], mixed[1], mixed[2], mixed[3]); // back to the four springs of each sample
        for (int s = 0; s < 4; ++s)
            FourLanes { (FourLanes::Values) mixed[s] }.store (springInput + (i + s) * numSprings);
    }
}

// Each spring's and the chirp's loop: low-passed (not when frozen), scaled by its loop
// gain, saturated and written back into its line.
//
// The loop is bound by its count of instructions rather than by its recursions, so it
// runs four samples at a time: the low-passes step sample by sample, the four springs
// at once, and what they give is turned around in registers into each spring's four
// samples, one write of four per line where sample by sample it takes four writes of
// one; the chirp's four saturate at once. Freezing is decided once a chunk.
__attribute__ ((always_inline)) inline void SpaceReverb::springLoops (int n, const SpringCall& call, const float* dispersed) noexcept
{
    if (call.frozen)
        springLoopsWith<true> (n, call, dispersed);
    else
        springLoopsWith<false> (n, call, dispersed);
}

template <bool frozen>
__attribute__ ((always_inline)) inline void SpaceReverb::springLoopsWith (int n, const SpringCall& call, const float* dispersed) noexcept
{
    constexpr int width = 4;
    static_assert (dsp::flushInterval % width == 0);
    const int mask = springMask;
    const int firstWrite = springIndex;
    float* springWrite[numSprings];
    for (int k = 0; k < numSprings; ++k)
        springWrite[k] = springLine[k].data();
    float* const chirpData = chirpLine.data();
    const int chirpWrite = chirpIndex, chirpLimit = chirpMask;
    FourLanes lowPass = FourLanes::load (springLowPass);
    const FourLanes loopLowPass = FourLanes::all (call.loopLowPass);
    const FourLanes loopGain = FourLanes::load (call.loopGain);
    const float chirpLowCoefficient = call.chirpLowPassCoefficient, chirpGain = call.chirpLoopGain;
    float chirpLow = chirpLowPass;

    const auto springStep = [&] (int i) __attribute__ ((always_inline))
    {
        FourLanes loop = FourLanes::load (dispersed + i * numSprings);
        if constexpr (! frozen)
        {
            lowPass = lowPass + (loop - lowPass) * loopLowPass;
            loop = lowPass;
        }
        return (loop * loopGain).saturated() * FourLanes::all (2.0f);
    };
    const auto chirpStep = [&] (int i) __attribute__ ((always_inline))
    {
        const float s = chirpSignal[i];
        if constexpr (frozen)
            return s;
        chirpLow += (s - chirpLow) * chirpLowCoefficient;
        return chirpLow;
    };

    int first = 0;
    for (; first + width <= n; first += width)
    {
        if (first % dsp::flushInterval == 0)
        {
            lowPass = lowPass.flushed();
            chirpLow = flush (chirpLow);
        }
        __m128 written[width];
        float chirpLoop[width];
        for (int s = 0; s < width; ++s)
        {
            written[s] = (__m128) springStep (first + s).v;
            chirpLoop[s] = chirpStep (first + s);
        }
        _MM_TRANSPOSE4_PS (written[0], written[1], written[2], written[3]); // written[k]: spring k's four samples
        const int writeAt = (firstWrite + first) & mask;
        if (writeAt + width - 1 <= mask)
        {
            for (int k = 0; k < numSprings; ++k)
                _mm_storeu_ps (springWrite[k] + writeAt, written[k]);
        }
        else
        {
            for (int k = 0; k < numSprings; ++k)
                for (int s = 0; s < width; ++s)
                    springWrite[k][(writeAt + s) & mask] = written[k][s];
        }

        const FourLanes chirpLoops { { chirpLoop[0], chirpLoop[1], chirpLoop[2], chirpLoop[3] } };
        const FourLanes chirpWritten = (chirpLoops * FourLanes::all (chirpGain)).saturated() * FourLanes::all (2.0f);
        const int chirpAt = (chirpWrite + first) & chirpLimit;
        if (chirpAt + width - 1 <= chirpLimit)
            chirpWritten.store (chirpData + chirpAt);
        else
            for (int s = 0; s < width; ++s)
                chirpData[(chirpAt + s) & chirpLimit] = chirpWritten.v[s];
    }

    // What is left of the chunk, sample by sample.
    for (int i = first; i < n; ++i)
    {
        if (i % dsp::flushInterval == 0)
        {
            lowPass = lowPass.flushed();
            chirpLow = flush (chirpLow);
        }
        const FourLanes written = springStep (i);
        const int writeAt = (firstWrite + i) & mask;
        for (int k = 0; k < numSprings; ++k)
            springWrite[k][writeAt] = written.v[k];
        chirpData[(chirpWrite + i) & chirpLimit] = saturate (chirpStep (i) * chirpGain) * 2.0f;
    }

    lowPass.flushed().store (springLowPass);
    chirpLowPass = flush (chirpLow);
}

// The stereo mix of the four springs and the chirp, through the output band.
__attribute__ ((always_inline)) inline void SpaceReverb::springOutput (float* outL, float* outR, int n, const SpringCall& call, const float* dispersed) noexcept
{
    // The stereo mix, four samples at a time: J + 0.6 L - 0.45 M + 0.35 S on the left,
    // K - 0.6 L + 0.45 M - 0.35 S on the right. The dispersion's output and the chirp
    // have room past the chunk for whole vectors.
    alignas (16) float left[maxChunk], right[maxChunk];
    const int whole = (n + 3) / 4 * 4;
    for (int i = 0; i < whole; i += 4)
    {
        __m128 j = _mm_loadu_ps (dispersed + i * numSprings), k = _mm_loadu_ps (dispersed + (i + 1) * numSprings);
        __m128 l = _mm_loadu_ps (dispersed + (i + 2) * numSprings), m = _mm_loadu_ps (dispersed + (i + 3) * numSprings);
        _MM_TRANSPOSE4_PS (j, k, l, m); // each spring over the four samples
        const __m128 s = _mm_loadu_ps (chirpSignal + i);
        const __m128 l6 = _mm_mul_ps (_mm_set1_ps (0.6f), l), m45 = _mm_mul_ps (_mm_set1_ps (0.45f), m);
        const __m128 s35 = _mm_mul_ps (_mm_set1_ps (0.35f), s);
        _mm_store_ps (left + i, _mm_add_ps (_mm_sub_ps (_mm_add_ps (j, l6), m45), s35));
        _mm_store_ps (right + i, _mm_sub_ps (_mm_add_ps (_mm_sub_ps (k, l6), m45), s35));
    }

    // The output band, left in lane 0 and right in lane 1: the high-pass, then the two
    // low-passes side by side.
    StereoSvf high (outputBand[0][0], outputBand[1][0]);
    const dsp::SvfCoefficients highPass = call.outputHighPass;
    const StereoSvf low1 (outputBand[0][1], outputBand[1][1]), low2 (outputBand[0][2], outputBand[1][2]);
    spring::LowPassPair<2, true> lows (low1.ic1, low1.ic2, low2.ic1, low2.ic2, call.outputLowPass);
    spring::runLowPassPair (
        n, lows,
        [&] (int i) __attribute__ ((always_inline))
        {
            if (i % dsp::flushInterval == 0)
                high.flushStates();
            return high.highPass (FourLanes { { left[i], right[i], 0.0f, 0.0f } }, highPass);
        },
        [&left, &right] (int i, const auto& filtered) __attribute__ ((always_inline))
        {
            left[i] = filtered.second (0);
            right[i] = filtered.second (1);
        });
    high.flushStates();
    lows.flushLanes (FourLanes::allBits (-1));
    high.keep (outputBand[0][0], outputBand[1][0]);
    for (int channel = 0; channel < 2; ++channel)
    {
        outputBand[channel][1] = { lows.firstIc1().v[channel], lows.firstIc2().v[channel] };
        outputBand[channel][2] = { lows.secondIc1().v[channel], lows.secondIc2().v[channel] };
    }

    for (int i = 0; i < n; ++i)
    {
        outL[i] += call.outputGain * left[i];
        outR[i] += call.outputGain * right[i];
    }
}

// The chirp's allpasses in the layout this processor runs fastest at the chunk's length.
void SpaceReverb::chirpAllpasses (int n) noexcept
{
    chirp::chosen().allpasses (chirpX, chirpY, chirpSignal, n);
}

} // namespace vesk
