#include "core/effects/TapeEcho.h"

#include "core/dsp/DspUtil.h"

#include <algorithm>
#include <cmath>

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

    // Four-point Catmull-Rom read at a position in [0, length) of a circular line.
    inline float cubicRead (const float* line, int length, double position) noexcept
    {
        const int i0 = (int) position;
        const float t = (float) (position - i0);
        const int im = i0 == 0 ? length - 1 : i0 - 1;
        const int i1 = i0 + 1 >= length ? i0 + 1 - length : i0 + 1;
        const int i2 = i0 + 2 >= length ? i0 + 2 - length : i0 + 2;
        const float xm = line[im], x0 = line[i0], x1 = line[i1], x2 = line[i2];
        return x0 + t * (0.5f * (x1 - xm)
                         + t * (xm - 2.5f * x0 + 2.0f * x1 - 0.5f * x2
                                + t * (0.5f * (x2 - xm) + 1.5f * (x0 - x1))));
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
        float weightBefore = 0.0f, weightAt = 0.0f, weightAfter = 0.0f, weightAfterNext = 0.0f;

        void place (int writeIndex, double window, double longestRead, int length) noexcept
        {
            const double position = behind (writeIndex, clampSafe (phase * 2.0 * window + 1.0, 1.0, longestRead), length);
            at = (int) position;
            const float t = (float) (position - at);
            // cubicRead's polynomial, gathered by sample
            weightBefore = t * (-0.5f + t * (1.0f - 0.5f * t));
            weightAt = 1.0f + t * t * (-2.5f + 1.5f * t);
            weightAfter = t * (0.5f + t * (2.0f - 1.5f * t));
            weightAfterNext = t * t * (-0.5f + 0.5f * t);
        }

        float read (const float* line, int length) const noexcept
        {
            const int before = at == 0 ? length - 1 : at - 1;
            const int after = at + 1 >= length ? at + 1 - length : at + 1;
            const int afterNext = at + 2 >= length ? at + 2 - length : at + 2;
            return (weightBefore * line[before] + weightAt * line[at]) + (weightAfter * line[after] + weightAfterNext * line[afterNext]);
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
} // namespace

void TapeEcho::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    const auto length = (size_t) ((int) (4.0 * sampleRate) + 16);
    lineL.assign (length, 0.0f);
    lineR.assign (length, 0.0f);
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
    std::fill (lineL.begin(), lineL.end(), 0.0f);
    std::fill (lineR.begin(), lineR.end(), 0.0f);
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
    if (lineL.empty())
        return;

    const int type = std::clamp (params.type, 0, numTypes - 1);
    if (type != currentType)
    {
        currentType = type;
        clear();
    }

    const double sr = sampleRate;
    const int length = (int) lineL.size();
    const bool reversed = type == reverse;
    const Voicing& voicing = voicings[type];

    const double longest = reversed ? length / 2 - lineMargin : length - lineMargin;
    const double target = clampSafe (params.time, 1.0, longest);
    if (! (smoothedDelay > 0.0))
        smoothedDelay = target;

    // The coefficients that depend on the rate and type alone come from prepare; the
    // tone's is worked out again only when the tone moves.
    const double glide = glideOf[type];
    const float highPassCoefficient = highPassOf[type];
    const float tone = std::min (clampSafe (params.tone, 200.0f, 16000.0f), voicing.toneCeiling);
    if (tone != toneOf)
    {
        toneOf = tone;
        toneCoefficientOf = dsp::onePoleCoefficient (tone, sr);
    }
    const float toneCoefficient = toneCoefficientOf;
    const float depth = voicing.modScale * clampSafe (params.mod, 0.0f, 1.0f);
    const float wowSamples = (float) (wowSeconds * sr) * depth;
    const float flutterSamples = (float) (flutterSeconds * sr) * depth;
    const double wowStep = voicing.wowHz / sr;
    const double flutterStep = flutterHz / sr;

    const float feedback = clampSafe (params.feedback, 0.0f, 1.05f);
    const bool clean = voicing.cleanUpToUnity && feedback <= 1.0f;
    const float drive = voicing.drive;
    const auto saturate = [clean, drive] (float x) noexcept
    {
        if (clean)
            return clampSafe (x, -2.0f, 2.0f);
        return dsp::saturate (x * drive) / drive;
    };

    const float level = params.level;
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

    float* const left = lineL.data();
    float* const right = lineR.data();
    int at = writeIndex;
    double d = smoothedDelay, wow = wowPhase, flutter = flutterPhase, rho = reversePhase;
    float lpL = toneL, lpR = toneR, hpL = highPassL, hpR = highPassR, lp2L = bucketL, lp2R = bucketR;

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

    for (int i = 0; i < n; ++i)
    {
        if (! steady)
            d += (target - d) * glide;

        float readL, readR;
        if (steadyReverse)
        {
            readL = readR = 0.0f;
            for (const auto& head : heads)
            {
                const float weight = head.weight();
                readL += weight * head.read (left, length);
                readR += weight * head.read (right, length);
            }
        }
        else if (reversed)
        {
            const double nowWindow = std::max (d, 64.0);
            if (nowWindow != window)
            {
                window = nowWindow;
                turn = 1.0 / window;
            }
            readL = readR = 0.0f;
            for (int head = 0; head < 2; ++head)
            {
                const double p = wrapPhase (rho + 0.5 * head);
                const double distance = clampSafe (p * 2.0 * window + 1.0, shortestRead, longestRead);
                const double position = behind (at, distance, length);
                const float weight = (float) (1.0 - std::abs (2.0 * p - 1.0));
                readL += weight * cubicRead (left, length, position);
                readR += weight * cubicRead (right, length, position);
            }
            rho = wrapPhase (rho + turn);
        }
        else
        {
            const double r = d + wowSamples * wowSine.value() + flutterSamples * flutterSine.value();
            const double position = behind (at, clampSafe (r, shortestRead, longestRead), length);
            readL = cubicRead (left, length, position);
            readR = cubicRead (right, length, position);
        }

        lpL = flush (lpL + (readL - lpL) * toneCoefficient);
        lpR = flush (lpR + (readR - lpR) * toneCoefficient);
        float filteredL = lpL, filteredR = lpR;
        if (twoStages)
        {
            lp2L = flush (lp2L + (lpL - lp2L) * toneCoefficient);
            lp2R = flush (lp2R + (lpR - lp2R) * toneCoefficient);
            filteredL = lp2L;
            filteredR = lp2R;
        }
        hpL = flush (hpL + (filteredL - hpL) * highPassCoefficient);
        hpR = flush (hpR + (filteredR - hpR) * highPassCoefficient);
        const float thinL = filteredL - hpL;
        const float thinR = filteredR - hpR;
        const float feedbackL = saturate (feedback * thinL);
        const float feedbackR = saturate (feedback * thinR);

        const float xL = inL != nullptr ? inL[i] : 0.0f;
        const float xR = inR != nullptr ? inR[i] : 0.0f;
        if (pingPong)
        {
            left[at] = flush ((xL + xR) * 0.5f + feedbackR);
            right[at] = flush (feedbackL);
        }
        else
        {
            left[at] = flush (xL + feedbackL);
            right[at] = flush (xR + feedbackR);
        }

        outL[i] += level * (filteredOutput ? thinL : readL);
        outR[i] += level * (filteredOutput ? thinR : readR);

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
    toneL = lpL;
    toneR = lpR;
    highPassL = hpL;
    highPassR = hpR;
    bucketL = lp2L;
    bucketR = lp2R;
}

} // namespace vesk
