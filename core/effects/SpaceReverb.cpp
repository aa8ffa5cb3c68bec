#include "core/effects/SpaceReverb.h"

#include "core/dsp/DspUtil.h"
#include "core/dsp/FourLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    constexpr double longestLineFactor = 2.2;

    struct Shape
    {
        double sizeOffset;
        double sizeScale;
        float diffusion; // input allpass coefficient
        float modDepth;  // samples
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

    constexpr double springMs[SpaceReverb::numSprings] = { 29.3, 36.7, 44.9, 40.3 };
    constexpr double springTapMs[SpaceReverb::numSprings] = { 1.7, 2.15, 2.6, 3.05 };
    constexpr float springInputGain[SpaceReverb::numSprings] = { 1.0f, -0.9f, 0.8f, -0.7f };
    constexpr double springWalkDepth = 0.00008; // of the sample rate: a few samples of drift
    constexpr float dispersionCoefficient = 0.6f;
    constexpr double chirpMs = 10.841;
    constexpr float chirpCoefficient = 0.55f;
    constexpr int springHeadroom = 512; // the second tap reads past the delay

    constexpr float log2Of10 = 3.32192809f;

    double rateLimited (double hz, double rate) noexcept { return std::min (hz, 0.45 * rate); }

    // Linear read d samples behind the write index of a power-of-two line.
    inline float readBehindMasked (const float* line, int mask, int writeIndex, float d) noexcept
    {
        const int whole = (int) d;
        const float fraction = d - (float) whole;
        const int newer = (writeIndex - whole) & mask;
        const int older = (newer - 1) & mask;
        return line[newer] + (line[older] - line[newer]) * fraction;
    }
} // namespace

void SpaceReverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    const double sr = sampleRate;

    predelay.assign ((size_t) ((int) (sr * 0.26) + 8), 0.0f);

    for (int m = 0; m < numDiffusers; ++m)
    {
        diffuserLength[m] = std::max (1, (int) std::round (sr * diffuserMs[m] / 1000.0));
        diffuser[m].assign ((size_t) diffuserLength[m], 0.0f);
    }

    for (int j = 0; j < numLines; ++j)
        lines[j].assign ((size_t) ((int) (sr * longestLineFactor * lineMs[j] / 1000.0) + 64), 0.0f);

    const int springLength = juce::nextPowerOfTwo ((int) (sr * 0.12) + 64);
    for (int k = 0; k < numSprings; ++k)
    {
        springLine[k].assign ((size_t) springLength, 0.0f);
        springMask[k] = springLength - 1;
    }

    const int chirpLength = juce::nextPowerOfTwo ((int) (sr * 0.05) + 64);
    chirpLine.assign ((size_t) chirpLength, 0.0f);
    chirpMask = chirpLength - 1;

    shimmerBuffer.assign ((size_t) ((int) (sr * 0.1) + 8), 0.0f);

    // The shortest delay a SPRING call can read: the chirp at the smallest size (the
    // springs are longer even with their walk at its lowest), less a sample of margin;
    // the clamps keep every delay at least 1.
    const double shortestSpring = springMs[0] * 0.6 * sr / 1000.0 - 1.0 - springWalkDepth * sr;
    const double shortestChirp = chirpMs * 0.6 * sr / 1000.0 - 1.0;
    springChunkLimit = juce::jlimit (1, maxChunk, (int) (std::min (shortestSpring, shortestChirp) - 1.0));
    springCallValid = false;

    reset();
}

void SpaceReverb::reset() noexcept
{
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

    for (int k = 0; k < numSprings; ++k)
    {
        std::fill (springLine[k].begin(), springLine[k].end(), 0.0f);
        springIndex[k] = 0;
        walkValue[k] = 0.0f;
        walkSlope[k] = 0.0f;
        springLowPass[k] = 0.0f;
    }

    std::fill (std::begin (dispersionIn), std::end (dispersionIn), 0.0f);
    std::fill (std::begin (dispersionOut), std::end (dispersionOut), 0.0f);
    dispersionSlot = 0;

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
                double at = shimmerIndex - ((1.0 - c) * window + 2.0);
                if (at < 0.0)
                    at += shimmerLength;
                const int older = (int) at;
                const float fraction = (float) (at - older);
                const int newer = older + 1 == shimmerLength ? 0 : older + 1;
                const float sample = shimmerLine[older] + (shimmerLine[newer] - shimmerLine[older]) * fraction;
                v += sample * (float) (1.0 - std::abs (2.0 * c - 1.0));
            }
            if (++shimmerIndex == shimmerLength)
                shimmerIndex = 0;
            shimmerPhase += shimmerStep;
            if (shimmerPhase >= 1.0)
                shimmerPhase -= 1.0;

            shimmerHighPassState = flush (shimmerHighPassState + (v - shimmerHighPassState) * shimmerHighPassCoefficient);
            shimmerHighPassed = v - shimmerHighPassState;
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
            gain[g] = (d * decayLanes).exp2();
        }

        for (int j = 0; j < numLines; ++j)
        {
            int newer = writeAt[j] - whole[j];
            if (newer < 0)
                newer += lineLength[j];
            const int older = newer == 0 ? lineLength[j] - 1 : newer - 1;
            o[j] = line[j][newer] + (line[j][older] - line[j][newer]) * fraction[j];
        }

        // A one-pole low-pass per line (a = 1 passes it unfiltered), then the line's share
        // of a 60 dB fall over the decay time.
        for (int g = 0; g < groups; ++g)
        {
            filter[g] = (filter[g] + (FourLanes::load (o + 4 * g) - filter[g]) * dampLanes).flushed();
            (filter[g] * gain[g]).store (o + 4 * g);
        }

        const float p0 = o[0] + o[1], p1 = o[2] + o[3], p2 = o[4] + o[5], p3 = o[6] + o[7];
        const float q0 = o[0] - o[1], q1 = o[2] - o[3], q2 = o[4] - o[5], q3 = o[6] - o[7];
        const float c = hadamardScale;
        alignas (16) const float mixed[numLines] = {
            (p0 + p1 + p2 + p3) * c + e, (q0 + q1 + q2 + q3) * c - e,
            (p0 - p1 + p2 - p3) * c + e, (q0 - q1 + q2 - q3) * c - e,
            (p0 + p1 - p2 - p3) * c + e, (q0 + q1 - q2 - q3) * c - e,
            (p0 - p1 - p2 + p3) * c + e, (q0 - q1 - q2 + q3) * c - e,
        };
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
        shimmerFeedback = (wetL + wetR) * 0.5f;
        if (shimmering)
        {
            wetL += shimmerHighPassed * 0.7f;
            wetR += shimmerHighPassed * 0.7f;
        }
        outL[i] += level * wetL;
        outR[i] += level * wetR;
    }

    for (int j = 0; j < numLines; ++j)
        lineIndex[j] = writeAt[j];
    for (int g = 0; g < groups; ++g)
        filter[g].store (lineDamp + 4 * g);
    predelayIndex = preIndex;
    smoothedSize = size;
    modPhase = phase;
    modPhaseSlow = phaseSlow;
}

//==============================================================================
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
        call.lengthBase[k] = (float) (springMs[k] * sr / 1000.0);
        call.tapOffset[k] = (float) (springTapMs[k] * sr / 1000.0);
        const double g = call.frozen ? 1.0
                                     : std::pow (10.0, -3.0 * (springMs[k] * z * sr / 1000.0 + dispersionDelay) / sr / decay);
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

void SpaceReverb::springChunk (const float* inL, const float* inR, float* outL, float* outR, int n,
                               const SpringCall& call) noexcept
{
    using dsp::FourLanes;
    const double sr = sampleRate;
    const int mask = springMask[0];
    const int firstWrite = springIndex[0];
    const float longestDelay = (float) (mask - springHeadroom);
    const float longestChirp = (float) (chirpMask - 8);

    // First pass, sample by sample: the input band, each spring's walk and two taps, and
    // the chirp loop's input. Nothing here reads what this chunk will write.
    float* const preLine = predelay.data();
    const int preLength = (int) predelay.size();
    int preIndex = predelayIndex;
    float size = smoothedSize;

    const float* springData[numSprings];
    float walk[numSprings], slope[numSprings];
    int countdown[numSprings];
    for (int k = 0; k < numSprings; ++k)
    {
        springData[k] = springLine[k].data();
        walk[k] = walkValue[k];
        slope[k] = walkSlope[k];
        countdown[k] = walkCountdown[k];
    }
    dsp::Svf band0 = inputBand[0], band1 = inputBand[1], band2 = inputBand[2];
    float split = chirpSplit;
    float* const chirpData = chirpLine.data();
    float* const springInput = stageSignal[0] + dispersionSlots * numSprings;

    for (int i = 0; i < n; ++i)
    {
        size += (call.sizeTarget - size) * call.sizeCoefficient;
        const float z = size * 0.8f + 0.6f;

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

        band = band2.lowPass (band1.lowPass (band0.highPass (band, call.inputHighPass), call.inputLowPass), call.inputLowPass);
        const float u = flush (dsp::fastTanh (1.6f * band) * 0.625f);

        const int writeAt = (firstWrite + i) & mask;
        for (int k = 0; k < numSprings; ++k)
        {
            if (countdown[k] <= 0)
            {
                const float u1 = random.nextFloat();
                const float u2 = random.nextFloat();
                countdown[k] = std::max (1, (int) ((0.05 + 0.12 * u1) * sr));
                const float target = (float) ((2.0 * u2 - 1.0) * springWalkDepth * sr);
                slope[k] = (target - walk[k]) / (float) countdown[k];
            }
            walk[k] += slope[k];
            --countdown[k];

            const float delay = clampSafe (walk[k] + call.lengthBase[k] * z - 1.0f, 1.0f, longestDelay);
            const float tap1 = readBehindMasked (springData[k], mask, writeAt, delay);
            const float tap2 = readBehindMasked (springData[k], mask, writeAt, delay + call.tapOffset[k]);
            springInput[i * numSprings + k] = flush (springInputGain[k] * u + (tap2 * 0.2f + tap1) * 0.8333333f);
        }

        // What lies above 2 kHz joins the chirp loop.
        split = flush (split + (u - split) * call.chirpSplitCoefficient);
        const float chirpDelay = clampSafe (call.chirpLengthBase * z - 1.0f, 1.0f, longestChirp);
        chirpSignal[i] = readBehindMasked (chirpData, chirpMask, (chirpIndex + i) & chirpMask, chirpDelay) + (u - split);
    }
    for (int k = 0; k < numSprings; ++k)
    {
        walkValue[k] = walk[k];
        walkSlope[k] = slope[k];
        walkCountdown[k] = countdown[k];
    }
    inputBand[0] = band0;
    inputBand[1] = band1;
    inputBand[2] = band2;
    chirpSplit = split;
    predelayIndex = preIndex;
    smoothedSize = size;

    const float* const dispersedChunk = disperse (n, call.stageDelay);
    chirpAllpasses (n);

    // Second pass, sample by sample: the loops' filters and saturators, and the output band.
    float* springWrite[numSprings];
    for (int k = 0; k < numSprings; ++k)
        springWrite[k] = springLine[k].data();
    FourLanes lowPass = FourLanes::load (springLowPass);
    const FourLanes loopLowPass = FourLanes::all (call.loopLowPass);
    const FourLanes loopGain = FourLanes::load (call.loopGain);
    float chirpLow = chirpLowPass;
    dsp::Svf leftHigh = outputBand[0][0], leftLow1 = outputBand[0][1], leftLow2 = outputBand[0][2];
    dsp::Svf rightHigh = outputBand[1][0], rightLow1 = outputBand[1][1], rightLow2 = outputBand[1][2];

    for (int i = 0; i < n; ++i)
    {
        const float* const dispersed = dispersedChunk + i * numSprings;
        FourLanes loop = FourLanes::load (dispersed);
        if (! call.frozen)
        {
            lowPass = (lowPass + (loop - lowPass) * loopLowPass).flushed();
            loop = lowPass;
        }
        float written[numSprings];
        ((loop * loopGain).saturated() * FourLanes::all (2.0f)).store (written);
        const int writeAt = (firstWrite + i) & mask;
        for (int k = 0; k < numSprings; ++k)
            springWrite[k][writeAt] = written[k];

        const float s = chirpSignal[i];
        float chirpLoop = s;
        if (! call.frozen)
        {
            chirpLow = flush (chirpLow + (s - chirpLow) * call.chirpLowPassCoefficient);
            chirpLoop = chirpLow;
        }
        chirpData[(chirpIndex + i) & chirpMask] = saturate (chirpLoop * call.chirpLoopGain) * 2.0f;

        float left = dispersed[0] + 0.6f * dispersed[2] - 0.45f * dispersed[3] + 0.35f * s;
        float right = dispersed[1] - 0.6f * dispersed[2] + 0.45f * dispersed[3] - 0.35f * s;
        left = leftLow2.lowPass (leftLow1.lowPass (leftHigh.highPass (left, call.outputHighPass), call.outputLowPass), call.outputLowPass);
        right = rightLow2.lowPass (rightLow1.lowPass (rightHigh.highPass (right, call.outputHighPass), call.outputLowPass), call.outputLowPass);
        outL[i] += call.outputGain * left;
        outR[i] += call.outputGain * right;
    }

    lowPass.store (springLowPass);
    for (int k = 0; k < numSprings; ++k)
        springIndex[k] = (firstWrite + n) & springMask[k];
    chirpIndex = (chirpIndex + n) & chirpMask;
    chirpLowPass = chirpLow;
    outputBand[0][0] = leftHigh;
    outputBand[0][1] = leftLow1;
    outputBand[0][2] = leftLow2;
    outputBand[1][0] = rightHigh;
    outputBand[1][1] = rightLow1;
    outputBand[1][2] = rightLow2;
}

// The chirp's 16 first-order allpasses, y = 0.55 x + x[n-1] - 0.55 y[n-1], in place over
// the chunk, four stages per pass. Grouped as (0.55 x + x[n-1]) - 0.55 y[n-1], a stage's
// own recursion is one multiply and one subtraction long, and the four stages of a pass
// overlap from sample to sample.
void SpaceReverb::chirpAllpasses (int n) noexcept
{
    constexpr int perPass = 4;
    static_assert (chirpStages % perPass == 0);
    const float a = chirpCoefficient;

    for (int first = 0; first < chirpStages; first += perPass)
    {
        float x0 = chirpX[first], x1 = chirpX[first + 1], x2 = chirpX[first + 2], x3 = chirpX[first + 3];
        float y0 = chirpY[first], y1 = chirpY[first + 1], y2 = chirpY[first + 2], y3 = chirpY[first + 3];
        for (int i = 0; i < n; ++i)
        {
            const float in = chirpSignal[i];
            const float out0 = (a * in + x0) - a * y0;
            const float out1 = (a * out0 + x1) - a * y1;
            const float out2 = (a * out1 + x2) - a * y2;
            const float out3 = (a * out2 + x3) - a * y3;
            x0 = in;
            x1 = out0;
            x2 = out1;
            x3 = out2;
            y0 = out0;
            y1 = out1;
            y2 = out2;
            y3 = out3;
            chirpSignal[i] = out3;
        }
        chirpX[first] = flush (x0);
        chirpX[first + 1] = flush (x1);
        chirpX[first + 2] = flush (x2);
        chirpX[first + 3] = flush (x3);
        chirpY[first] = flush (y0);
        chirpY[first + 1] = flush (y1);
        chirpY[first + 2] = flush (y2);
        chirpY[first + 3] = flush (y3);
    }
}

// 80 allpass stages per spring, each y = x[n - D] - 0.6 x[n] + 0.6 y[n - D], computed as
// 0.6 (y[n - D] - x[n]) + x[n - D] with one multiply. The four springs share one vector,
// and the chunk runs four stages per pass, stage by stage within each sample: a stage
// reaches D samples back, never into the current sample's neighbours, so successive
// samples overlap in the processor, where sample by sample across all 80 stages they
// would form one long chain of dependent operations. Each stage's history comes in from
// its slots before the chunk and its last D samples go back after it, flushed; no slot
// further back is ever read. Returns the last stage's outputs for the chunk.
const float* SpaceReverb::disperse (int n, int delay) noexcept
{
    using dsp::FourLanes;
    const FourLanes a = FourLanes::all (dispersionCoefficient);
    constexpr int slotMask = dispersionSlots - 1;
    constexpr int history = dispersionSlots * numSprings; // where the chunk starts in a signal
    constexpr int stride = dispersionSlots * numSprings;  // one stage's slots
    const int firstSlot = dispersionSlot;
    const int back = delay * numSprings;
    const int kept = std::min (delay, n);

    float* signal[fusedStages + 1];
    for (int j = 0; j <= fusedStages; ++j)
        signal[j] = stageSignal[j];

    for (int first = 0; first < dispersionStages; first += fusedStages)
    {
        for (int r = 1; r <= delay; ++r)
        {
            const int slot = ((firstSlot - r) & slotMask) * numSprings;
            const int at = history - r * numSprings;
            FourLanes::load (dispersionIn + first * stride + slot).store (signal[0] + at);
            for (int j = 0; j < fusedStages; ++j)
                FourLanes::load (dispersionOut + (first + j) * stride + slot).store (signal[j + 1] + at);
        }

        float* const s0 = signal[0];
        float* const s1 = signal[1];
        float* const s2 = signal[2];
        float* const s3 = signal[3];
        float* const s4 = signal[4];
        for (int i = history; i < history + n * numSprings; i += numSprings)
        {
            const int past = i - back;
            const FourLanes p1 = FourLanes::load (s1 + past), p2 = FourLanes::load (s2 + past),
                            p3 = FourLanes::load (s3 + past), p4 = FourLanes::load (s4 + past);
            const FourLanes y1 = a * (p1 - FourLanes::load (s0 + i)) + FourLanes::load (s0 + past);
            y1.store (s1 + i);
            const FourLanes y2 = a * (p2 - y1) + p1;
            y2.store (s2 + i);
            const FourLanes y3 = a * (p3 - y2) + p2;
            y3.store (s3 + i);
            const FourLanes y4 = a * (p4 - y3) + p3;
            y4.store (s4 + i);
        }

        for (int r = 1; r <= kept; ++r)
        {
            const int slot = ((firstSlot + n - r) & slotMask) * numSprings;
            const int at = history + (n - r) * numSprings;
            FourLanes::load (signal[0] + at).flushed().store (dispersionIn + first * stride + slot);
            for (int j = 0; j < fusedStages; ++j)
            {
                const FourLanes y = FourLanes::load (signal[j + 1] + at).flushed();
                y.store (dispersionOut + (first + j) * stride + slot);
                if (j + 1 < fusedStages)
                    y.store (dispersionIn + (first + j + 1) * stride + slot);
            }
        }

        std::swap (signal[0], signal[fusedStages]);
    }
    dispersionSlot = (firstSlot + n) & slotMask;
    return signal[0] + history;
}

} // namespace vesk
