/*
 * Runs the eight-line feedback delay network behind every reverb type but SPRING, and prepares and
 * clears the state of both, handing SPRING's audio to processSpring. prepare sizes the buffers and
 * ends in reset; until then process adds nothing. On each call process settles the type, clears
 * the reverb if the type changed, and picks the path. In the network a mono input goes through
 * predelay and allpass diffusers into the lines, whose decayed outputs feed both the stereo output
 * and, through an orthogonal mix, the lines again. SHIMMER also returns its output to the input,
 * an octave up.
 */
#include "core/effects/SpaceReverb.h"

#include "core/dsp/DspUtil.h"
#include "core/dsp/FourLanes.h"

#include <algorithm>
#include <cmath>

namespace vesk
{
namespace
{
    using dsp::clampSafe;
    using dsp::flush;
    using dsp::onePoleCoefficient;
    using dsp::saturate;

    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Mutually prime-ish lengths, so the network's echoes never pile up on one period.
    constexpr double lineMs[SpaceReverb::numLines] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };
    // The cap on the size factor, reached by HALL (0.4 + 1.8) and CLOUD (0.8 + 1.4) at full size.
    // prepare sizes the lines by it, so a shape that needs more must raise it here or its lines
    // stop growing.
    constexpr double longestLineFactor = 2.2;

    // A line's length is its lineMs times sizeOffset + sizeScale * size: HALL at size 0.45 has the
    // factor 1.21, so its 29.7 ms line lasts about 35.9 ms.
    struct Shape
    {
        double sizeOffset;
        double sizeScale;
        float diffusion; // input allpass coefficient
        float modDepth;  // samples
        // Multiplies the damping setting, and the product is clamped to 1: PLATE at full damping
        // still has the filter coefficient 1 - 0.85 * 0.35 = 0.70, where HALL goes down to 0.15.
        float dampScale;
        float maxDecay;  // seconds
    };

    // Row 3 (SPRING) is never read: the springs have constants of their own.
    constexpr Shape shapes[SpaceReverb::numTypes] = {
        { 0.4, 1.8, 0.65f, 6.0f, 1.0f, 30.0f },   // HALL
        { 0.22, 0.55, 0.6f, 2.0f, 1.15f, 2.5f },  // ROOM
        { 0.35, 0.75, 0.78f, 3.0f, 0.35f, 30.0f }, // PLATE
        { 0.18, 0.3, 0.55f, 1.0f, 0.6f, 6.0f },   // SPRING
        { 0.6, 1.55, 0.7f, 8.0f, 0.7f, 30.0f },   // SHIMMER
        { 0.8, 1.4, 0.8f, 28.0f, 0.9f, 30.0f },   // CLOUD
    };

    constexpr double diffuserMs[SpaceReverb::numDiffusers] = { 4.77, 3.59, 12.73, 9.31 };
    constexpr float hadamardScale = 0.35355338f; // 1 / sqrt (8): the mix keeps the energy
    constexpr float injectionGain = 0.35f;
    constexpr float wetGain = 0.3f;

    constexpr float log2Of10 = 3.32192809f;
} // namespace

void SpaceReverb::prepare (double newSampleRate)
{
    // A NaN fails the first test, but infinity passes it and needs the second.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    const double sr = sampleRate;

    predelay.assign ((size_t) ((int) (sr * 0.26) + 8), 0.0f);

    for (int m = 0; m < numDiffusers; ++m)
    {
        // At least one sample, as the diffuser loop reads its slot before it tests for the wrap.
        diffuserLength[m] = std::max (1, (int) std::round (sr * diffuserMs[m] / 1000.0));
        diffuser[m].assign ((size_t) diffuserLength[m], 0.0f);
    }

    // The 64 spare samples take the modulation on top of the longest length: CLOUD's last line
    // swings by up to 1.16 * 28 = 32.5 samples.
    for (int j = 0; j < numLines; ++j)
        lines[j].assign ((size_t) ((int) (sr * longestLineFactor * lineMs[j] / 1000.0) + 64), 0.0f);

    // A power of two, so an index wraps with one AND against the mask: at 48 kHz 5760 + 64 rounds
    // up to 8192, and the mask is 8191.
    const int springLength = juce::nextPowerOfTwo ((int) (sr * 0.12) + 64);
    for (auto& line : springLine)
        line.assign ((size_t) springLength, 0.0f);
    springMask = springLength - 1;

    const int chirpLength = juce::nextPowerOfTwo ((int) (sr * 0.05) + 64);
    chirpLine.assign ((size_t) chirpLength, 0.0f);
    chirpMask = chirpLength - 1;

    shimmerBuffer.assign ((size_t) ((int) (sr * 0.1) + 8), 0.0f);

    springChunkLimit = longestSpringChunk (sr);
    // The kept SPRING coefficients depend on the sample rate, which SpringSettings does not hold,
    // so a new rate has to drop them here.
    springCallValid = false;

    // Last, because indices left from a longer buffer could lie past the end of a shorter one.
    reset();
}

void SpaceReverb::reset() noexcept
{
    // Filling in place keeps every size, so process can come here on a type change without
    // allocating.
    std::fill (predelay.begin(), predelay.end(), 0.0f);
    predelayIndex = 0;

    for (int m = 0; m < numDiffusers; ++m)
    {
        std::fill (diffuser[m].begin(), diffuser[m].end(), 0.0f);
        diffuserIndex[m] = 0;
    }

    for (int j = 0; j < numLines; ++j)
    {
        std::fill (lines[j].begin(), lines[j].end(), 0.0f);
        lineIndex[j] = 0;
        lineDamp[j] = 0.0f;
    }
    modPhase = 0.0;
    modPhaseSlow = 0.0;

    springIndex = 0;
    for (int k = 0; k < numSprings; ++k)
    {
        std::fill (springLine[k].begin(), springLine[k].end(), 0.0f);
        walkValue[k] = 0.0f;
        // With the countdown left running and the slope at 0, a walk rests at 0 until its
        // countdown ends and springTaps draws the next one.
        walkSlope[k] = 0.0f;
        springLowPass[k] = 0.0f;
    }

    dispersion.clear();

    std::fill (chirpLine.begin(), chirpLine.end(), 0.0f);
    chirpIndex = 0;

    for (auto& filter : inputBand)
        filter = {};
    for (auto& channel : outputBand)
        for (auto& filter : channel)
            filter = {};
    chirpSplit = 0.0f;
    chirpLowPass = 0.0f;
    std::fill (std::begin (chirpX), std::end (chirpX), 0.0f);
    std::fill (std::begin (chirpY), std::end (chirpY), 0.0f);

    std::fill (shimmerBuffer.begin(), shimmerBuffer.end(), 0.0f);
    shimmerIndex = 0;
    shimmerPhase = 0.0;
    shimmerFeedback = 0.0f;
    shimmerHighPassState = 0.0f;
    shimmerHighPassed = 0.0f;
}

void SpaceReverb::process (const float* inL, const float* inR, float* outL, float* outR, int n,
                           const Params& params) noexcept
{
    if (lines[0].empty())
        return;

    const int type = std::clamp (params.type, 0, numTypes - 1);
    if (type != currentType)
    {
        currentType = type;
        // Comes before the test of n, so a call with no samples still takes up a new type and
        // clears the reverb.
        reset();
    }

    if (n <= 0)
        return;

    if (type == spring)
        processSpring (inL, inR, outL, outR, n, params);
    else
        processNetwork (inL, inR, outL, outR, n, params);
}

int SpaceReverb::predelaySamples (const Params& params) const noexcept
{
    const int samples = (int) (clampSafe (params.predelayMs, 0.0f, 250.0f) * sampleRate / 1000.0);
    // Keeps the read less than one buffer length behind the write, so adding the length once is
    // enough to wrap it.
    return std::min (samples, (int) predelay.size() - 2);
}

//==============================================================================
void SpaceReverb::processNetwork (const float* inL, const float* inR, float* outL, float* outR, int n,
                                  const Params& params) noexcept
{
    const double sr = sampleRate;
    const Shape& shape = shapes[currentType];
    const bool frozen = params.freeze;
    const bool isCloud = currentType == cloud;
    // Freezing also stops the pitch shifter: the lines then lose nothing per pass, and the input
    // must stay at 0 for the tail to hold level.
    const bool shimmering = currentType == shimmer && ! frozen;

    const float decay = clampSafe (params.decay, 0.2f, shape.maxDecay);
    const float damp = frozen ? 1.0f
                              : 1.0f - 0.85f * clampSafe (clampSafe (params.damping, 0.0f, 1.0f) * shape.dampScale, 0.0f, 1.0f);
    // 10^(-3 d / (sr T)) as a power of two, so each line's gain is one exp2 per sample.
    const float decayPerSample = frozen ? 0.0f : (float) (-3.0 * log2Of10 / (sr * decay));
    const float level = params.level;

    const int pre = predelaySamples (params);
    const double modRate = isCloud ? 0.17 : 0.31;
    const double modStep = modRate / sr;
    const double modStepSlow = 1.53 * modRate / sr;
    const float modDepth = shape.modDepth;

    const float sizeTarget = clampSafe (params.size, 0.0f, 1.0f);
    const float sizeCoefficient = onePoleCoefficient (2.0, sr);
    const float diffusion = shape.diffusion;

    // Cloud moves every line, each by its own share of the two modulators.
    float modWeight1[numLines] {}, modWeight2[numLines] {};
    if (isCloud)
    {
        for (int j = 0; j < numLines; ++j)
            ((j & 1) != 0 ? modWeight1 : modWeight2)[j] = (0.6f + 0.08f * (float) j) * modDepth;
    }
    else
    {
        // The other types move just two lines, one per modulator, HALL's by up to 6 samples either
        // way.
        modWeight1[0] = modDepth;
        modWeight2[5] = modDepth;
    }

    float* line[numLines];
    int lineLength[numLines];
    int writeAt[numLines];
    alignas (16) float lineBase[numLines], longestRead[numLines];
    for (int j = 0; j < numLines; ++j)
    {
        line[j] = lines[j].data();
        lineLength[j] = (int) lines[j].size();
        lineBase[j] = (float) (lineMs[j] * sr / 1000.0);
        longestRead[j] = (float) (lineLength[j] - 4);
        writeAt[j] = lineIndex[j];
    }

    // The eight lines' lengths, filters and gains go four at a time.
    using dsp::FourLanes;
    constexpr int groups = numLines / 4;
    FourLanes base[groups], weight1[groups], weight2[groups], longest[groups], filter[groups];
    for (int g = 0; g < groups; ++g)
    {
        base[g] = FourLanes::load (lineBase + 4 * g);
        weight1[g] = FourLanes::load (modWeight1 + 4 * g);
        weight2[g] = FourLanes::load (modWeight2 + 4 * g);
        longest[g] = FourLanes::load (longestRead + 4 * g);
        filter[g] = FourLanes::load (lineDamp + 4 * g);
    }
    // The lines are read before they are written in each sample, so the write slot still holds the
    // oldest sample; a delay of at least 2 keeps reads clear of it.
    const FourLanes shortest = FourLanes::all (2.0f), dampLanes = FourLanes::all (damp),
                    decayLanes = FourLanes::all (decayPerSample);

    float* const preLine = predelay.data();
    const int preLength = (int) predelay.size();
    int preIndex = predelayIndex;

    float size = smoothedSize;
    double phase = modPhase, phaseSlow = modPhaseSlow;

    dsp::TurningSine modulator1 (twoPi * phase, twoPi * modStep);
    dsp::TurningSine modulator2 (twoPi * phaseSlow + 1.1, twoPi * modStepSlow);

    // The shimmer's pitch shifter, an octave up in the loop.
    float* const shimmerLine = shimmerBuffer.data();
    const int shimmerLength = (int) shimmerBuffer.size();
    const double window = 0.045 * sr;
    const double shimmerStep = 1.0 / window;
    const float shimmerHighPassCoefficient = onePoleCoefficient (300.0, sr);

    for (int i = 0; i < n; ++i)
    {
        size += (sizeTarget - size) * sizeCoefficient;
        const float lengthFactor = (float) std::min (shape.sizeOffset + shape.sizeScale * (double) size, longestLineFactor);

        float x = frozen ? 0.0f : 0.5f * ((inL != nullptr ? inL[i] : 0.0f) + (inR != nullptr ? inR[i] : 0.0f));

        if (shimmering)
        {
            shimmerLine[shimmerIndex] = shimmerFeedback;
            float v = 0.0f;
            for (int head = 0; head < 2; ++head)
            {
                double c = shimmerPhase + 0.5 * head;
                if (c >= 1.0)
                    c -= 1.0;
                // The delay shrinks by one sample per sample as c goes from 0 to 1, so the head
                // moves at twice the write speed and plays an octave up. At 48 kHz the window is
                // 2160 samples, and c = 0.25 reads 1622 samples back.
                double at = shimmerIndex - ((1.0 - c) * window + 2.0);
                if (at < 0.0)
                    at += shimmerLength;
                const int older = (int) at;
                const float fraction = (float) (at - older);
                const int newer = older + 1 == shimmerLength ? 0 : older + 1;
                const float sample = shimmerLine[older] + (shimmerLine[newer] - shimmerLine[older]) * fraction;
                // A triangle, 0 where the head jumps back to the start of its window, so the jump
                // is not heard. The heads are half a window apart and their gains sum to 1: c =
                // 0.25 and c = 0.75 give 0.5 each.
                v += sample * (float) (1.0 - std::abs (2.0 * c - 1.0));
            }
            if (++shimmerIndex == shimmerLength)
                shimmerIndex = 0;
            shimmerPhase += shimmerStep;
            if (shimmerPhase >= 1.0)
                shimmerPhase -= 1.0;

            shimmerHighPassState = flush (shimmerHighPassState + (v - shimmerHighPassState) * shimmerHighPassCoefficient);
            shimmerHighPassed = v - shimmerHighPassState;
            // Joins the input ahead of the predelay, so each trip round the loop climbs another
            // octave.
            x += saturate (shimmerHighPassed * 2.0f);
        }

        preLine[preIndex] = x;
        float u = x;
        if (pre > 0)
        {
            int at = preIndex - pre;
            if (at < 0)
                at += preLength;
            u = preLine[at];
        }
        if (++preIndex == preLength)
            preIndex = 0;

        for (int m = 0; m < numDiffusers; ++m)
        {
            float* buffer = diffuser[m].data();
            int& at = diffuserIndex[m];
            // An allpass whose delay is the whole buffer, as the slot is read before it is
            // overwritten. With a coefficient of 0.65 an impulse of 1 gives -0.65 at once and
            // stores 1 - 0.4225 = 0.5775, which comes out one buffer length later.
            const float y = buffer[at] - diffusion * u;
            buffer[at] = flush (diffusion * y + u);
            if (++at == diffuserLength[m])
                at = 0;
            u = y;
        }
        const float e = u * injectionGain;

        const float m1 = (float) modulator1.value();
        const float m2 = (float) modulator2.value();
        modulator1.advance();
        modulator2.advance();
        // The modulators live only for this call; the phases, counted in cycles beside them, tell
        // the next call where to start.
        phase += modStep;
        if (phase >= 1.0)
            phase -= 1.0;
        phaseSlow += modStepSlow;
        if (phaseSlow >= 1.0)
            phaseSlow -= 1.0;

        alignas (16) float o[numLines], fraction[numLines];
        std::int32_t whole[numLines];
        FourLanes gain[groups];
        for (int g = 0; g < groups; ++g)
        {
            const FourLanes k = FourLanes::all (lengthFactor);
            const FourLanes d = FourLanes::min (FourLanes::max (base[g] * k + weight1[g] * FourLanes::all (m1) + weight2[g] * FourLanes::all (m2),
                                                                shortest),
                                                longest[g]);
            d.split (whole + 4 * g).store (fraction + 4 * g);
            // The gain follows the modulated length, so long and short lines fall at the same
            // rate: at 48 kHz and 1.8 s, 1725 samples give 2^-0.199 = 0.87. When frozen the
            // exponent is 0 and the gain 1.
            gain[g] = (d * decayLanes).exp2();
        }

        for (int j = 0; j < numLines; ++j)
        {
            int newer = writeAt[j] - whole[j];
            if (newer < 0)
                newer += lineLength[j];
            const int older = newer == 0 ? lineLength[j] - 1 : newer - 1;
            // A delay of 100.25 takes three quarters of the sample 100 back and a quarter of the
            // one 101 back.
            o[j] = line[j][newer] + (line[j][older] - line[j][newer]) * fraction[j];
        }

        // A one-pole low-pass per line (a = 1 passes it unfiltered), then the line's share
        // of a 60 dB fall over the decay time.
        for (int g = 0; g < groups; ++g)
        {
            filter[g] = (filter[g] + (FourLanes::load (o + 4 * g) - filter[g]) * dampLanes).flushed();
            (filter[g] * gain[g]).store (o + 4 * g);
        }

        // An 8 by 8 Hadamard mix, its first stage shared between rows. Eight outputs of 1 become 8
        // * 0.3536 = 2.83 in the first line and 0 in the rest: the energy is 8 before and after.
        // The input e then enters with alternating sign.
        const float p0 = o[0] + o[1], p1 = o[2] + o[3], p2 = o[4] + o[5], p3 = o[6] + o[7];
        const float q0 = o[0] - o[1], q1 = o[2] - o[3], q2 = o[4] - o[5], q3 = o[6] - o[7];
        const float c = hadamardScale;
        alignas (16) const float mixed[numLines] = {
            (p0 + p1 + p2 + p3) * c + e, (q0 + q1 + q2 + q3) * c - e,
            (p0 - p1 + p2 - p3) * c + e, (q0 - q1 + q2 - q3) * c - e,
            (p0 + p1 - p2 - p3) * c + e, (q0 + q1 - q2 - q3) * c - e,
            (p0 - p1 - p2 + p3) * c + e, (q0 - q1 - q2 + q3) * c - e,
        };
        // Flushed before it is stored, as what enters a line keeps circulating.
        alignas (16) float written[numLines];
        for (int g = 0; g < groups; ++g)
            FourLanes::load (mixed + 4 * g).flushed().store (written + 4 * g);
        for (int j = 0; j < numLines; ++j)
        {
            line[j][writeAt[j]] = written[j];
            if (++writeAt[j] == lineLength[j])
                writeAt[j] = 0;
        }

        float wetL = (o[0] + o[2] + o[4] + o[6]) * wetGain;
        float wetR = (o[1] + o[3] + o[5] + o[7]) * wetGain;
        // Taken before the shifted signal is added below, so that signal returns only by way of
        // the lines. The shifter writes it into its buffer on the next sample.
        shimmerFeedback = (wetL + wetR) * 0.5f;
        if (shimmering)
        {
            wetL += shimmerHighPassed * 0.7f;
            wetR += shimmerHighPassed * 0.7f;
        }
        // Adds to what the buffers hold; unlike the inputs, the outputs are not tested for null.
        outL[i] += level * wetL;
        outR[i] += level * wetR;
    }

    // The loop worked on copies of these; the diffuser and shimmer indices were moved in place and
    // need no storing.
    for (int j = 0; j < numLines; ++j)
        lineIndex[j] = writeAt[j];
    for (int g = 0; g < groups; ++g)
        filter[g].store (lineDamp + 4 * g);
    predelayIndex = preIndex;
    smoothedSize = size;
    modPhase = phase;
    modPhaseSlow = phaseSlow;
}

} // namespace vesk
