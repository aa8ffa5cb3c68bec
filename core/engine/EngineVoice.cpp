#include "core/engine/Engine.h"
#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"
#include "core/dsp/LinearRamp.h"
#include "core/params/ParamSpec.h"
#include "core/dsp/SoftClip.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vesk::tolvane
{

namespace
{
    constexpr float pi = 3.14159265358979323846f;
    constexpr float sqrt2 = 1.41421356237309504880f;
    constexpr float silence = 1.0e-5f;
    constexpr int maxAge = 1 << 30;

    inline float uniformBipolar (juce::Random& random) noexcept { return 2.0f * random.nextFloat() - 1.0f; }

    // Pan law: unity at the centre, +3 dB on the side panned to.
    inline void panGains (float pan, float& left, float& right) noexcept
    {
        const float theta = (pan + 1.0f) * pi * 0.25f;
        left = std::cos (theta) * sqrt2;
        right = std::sin (theta) * sqrt2;
    }

    // Whether two runs of `size` bytes (16 or more) hold the same, sixteen at a time in
    // registers, the last sixteen overlapping those before: a call of the library's
    // memcmp for each voice's set-up costs more than the comparison.
    inline bool sameBytes (const void* a, const void* b, size_t size) noexcept
    {
        using Bits = dsp::simd::FourBits;
        const auto chunk = [] (const void* from, size_t at)
        {
            Bits v;
            std::memcpy (&v, static_cast<const char*> (from) + at, 16);
            return v;
        };
        Bits differ {};
        for (size_t at = 0; at + 16 < size; at += 16)
            differ |= chunk (a, at) ^ chunk (b, at);
        differ |= chunk (a, size - 16) ^ chunk (b, size - 16);
        return (differ[0] | differ[1] | differ[2] | differ[3]) == 0;
    }

    // Whether a voice's own set-up inputs are those of its last set-up, bit for bit as
    // the record's bytes would compare, field by field: the inputs are gathered just
    // before, and a wide load of fields stored one by one would wait on the stores.
    inline bool sameOwn (const EngineVoice::SetupInputs::Own& a, const EngineVoice::SetupInputs::Own& b) noexcept
    {
        using std::bit_cast;
        using Word = std::uint32_t;
        const Word differ = (bit_cast<Word> (a.noteHz) ^ bit_cast<Word> (b.noteHz))
                          | (bit_cast<Word> (a.position) ^ bit_cast<Word> (b.position))
                          | (bit_cast<Word> (a.pitch) ^ bit_cast<Word> (b.pitch))
                          | (Word) (a.pad ^ b.pad) | (Word) (a.keys ^ b.keys) | (Word) (a.audition ^ b.audition)
                          | (Word) (a.released ^ b.released) | (Word) (a.choked ^ b.choked)
                          | (Word) (a.auditionBody ^ b.auditionBody) | (a.partA ^ b.partA) | (a.partB ^ b.partB);
        return differ == 0;
    }

    // A vector of a voice's values into its check: each lane keeps the largest bits of
    // a magnitude (a value with its sign bit cleared). Magnitudes order as their bits
    // do, and a NaN's or an infinity's lie above every finite one's, so the largest
    // bits tell at once the loudest value and whether any went non-finite.
    template <typename V, typename Bits>
    __attribute__ ((always_inline)) inline void checkInto (Bits& peak, const V& v, const Bits& magnitudeMask) noexcept
    {
        const Bits magnitude = (Bits) v & magnitudeMask;
        peak = magnitude > peak ? magnitude : peak;
    }

    // A vector's lanes folded in halves down to the largest.
    template <typename Bits>
    __attribute__ ((always_inline)) inline std::int32_t maxOfLanes (const Bits& v) noexcept
    {
        if constexpr (sizeof (Bits) == 64)
        {
            const auto low = __builtin_shufflevector (v, v, 0, 1, 2, 3, 4, 5, 6, 7);
            const auto high = __builtin_shufflevector (v, v, 8, 9, 10, 11, 12, 13, 14, 15);
            return maxOfLanes (high > low ? high : low);
        }
        else if constexpr (sizeof (Bits) == 32)
        {
            const auto low = __builtin_shufflevector (v, v, 0, 1, 2, 3), high = __builtin_shufflevector (v, v, 4, 5, 6, 7);
            return maxOfLanes (high > low ? high : low);
        }
        else
        {
            const auto other = __builtin_shufflevector (v, v, 2, 3, 2, 3);
            const auto pairs = other > v ? other : v;
            return std::max (pairs[0], pairs[1]);
        }
    }

    // What a voice's sub-block brings to its mix. The ramps are referred to where they
    // were just written: a copy would be read in wider pieces than they were stored in,
    // and wait for the stores.
    struct VoiceMix
    {
        const ramp::Values &level, &bLevel, &gainLeft, &gainRight;
        const float* signal;
        const float* bodyB; // body B's output, still to join the signal at bLevel; or null
        float spaceAmount, echoAmount;
    };

    // A voice's sub-block from its level and signal (with body B's output at its level,
    // when given) into the mix and the sends, panned; false, and nothing added, when
    // the voice went NaN or infinite. loudest is the largest magnitude before the clip.
    // Each sample is worked on alone, so vectors of four (baseline), eight (AVX2) or
    // sixteen (AVX-512) lanes give the same values; the checks run over whole vectors,
    // the tail padded with silence.
    // A send that no effect reads this sub-block (null) gets nothing: the variants for
    // each pair of sends keep the loop free of the choice.
    template <typename V, bool toSpace, bool toEcho>
    __attribute__ ((always_inline)) inline bool mixVoiceInto (const VoiceMix& voice, float* left, float* right,
                                                              Engine::SendBuffer* spaceOut, Engine::SendBuffer* echoOut,
                                                              int m, float& loudest) noexcept
    {
        using namespace dsp::simd;
        constexpr int width = widthOf<V>;
        const int whole = m / width * width;
        const int padded = (m + width - 1) / width * width;
        const ramp::Values &level = voice.level, &bLevel = voice.bLevel;
        const float* const signal = voice.signal;
        const float* const bodyB = voice.bodyB;
        alignas (64) float voiced[Engine::subBlock];
        for (int n = whole; n < m; ++n)
            voiced[n] = level[n] * (bodyB != nullptr ? signal[n] + bodyB[n] * bLevel[n] : signal[n]);
        std::fill (voiced + m, voiced + padded, 0.0f);

        // The voice's values, each checked as it is made.
        using Bits = BitsOf<V>;
        V a, b, c, magnitudeBits;
        Bits peak {};
        broadcast (a, level.steady);
        broadcast (c, bLevel.steady);
        broadcast (magnitudeBits, std::bit_cast<float> (0x7fffffff));
        const Bits magnitudeMask = (Bits) magnitudeBits;
        for (int n = 0; n < whole; n += width)
        {
            if (level.perSample != nullptr)
                load (a, level.perSample + n);
            load (b, signal + n);
            if (bodyB != nullptr)
            {
                V y;
                load (y, bodyB + n);
                if (bLevel.perSample != nullptr)
                    load (c, bLevel.perSample + n);
                b = b + y * c;
            }
            const V v = a * b;
            store (voiced + n, v);
            checkInto<V, Bits> (peak, v, magnitudeMask);
        }
        if (whole < padded)
        {
            V v;
            load (v, voiced + whole);
            checkInto<V, Bits> (peak, v, magnitudeMask);
        }

        // A voice gone non-finite ends before any of it reaches the mix or the sends:
        // infinity's and every NaN's magnitude bits lie above the largest number's.
        constexpr std::int32_t finiteBits = std::bit_cast<std::int32_t> (std::numeric_limits<float>::max());
        if (anyAbove (peak, finiteBits))
            return false;
        loudest = std::bit_cast<float> (maxOfLanes<Bits> (peak));

        // The clip only bends samples above 0.8; it rises with |x|, so the clipped peak
        // is the clip of the loudest sample. The magnitudes are finite here, and order
        // as their bits do.
        if (anyAbove (peak, clipFreeBits))
            for (int n = 0; n < padded; n += width)
            {
                V v;
                load (v, voiced + n);
                softClipLanes (v);
                store (voiced + n, v);
            }

        const ramp::Values &gainLeft = voice.gainLeft, &gainRight = voice.gainRight;
        const float spaceAmount = voice.spaceAmount, echoAmount = voice.echoAmount;
        V space, echo, gl, gr;
        broadcast (space, spaceAmount);
        broadcast (echo, echoAmount);
        broadcast (gl, gainLeft.steady);
        broadcast (gr, gainRight.steady);
        for (int n = 0; n < whole; n += width)
        {
            V v, out;
            load (v, voiced + n);
            if (gainLeft.perSample != nullptr)
            {
                load (gl, gainLeft.perSample + n);
                load (gr, gainRight.perSample + n);
            }
            const V l = gl * v;
            const V r = gr * v;
            load (out, left + n);
            store (left + n, out + l);
            load (out, right + n);
            store (right + n, out + r);
            if constexpr (toSpace)
            {
                load (out, (*spaceOut)[0] + n);
                store ((*spaceOut)[0] + n, out + l * space);
                load (out, (*spaceOut)[1] + n);
                store ((*spaceOut)[1] + n, out + r * space);
            }
            if constexpr (toEcho)
            {
                load (out, (*echoOut)[0] + n);
                store ((*echoOut)[0] + n, out + l * echo);
                load (out, (*echoOut)[1] + n);
                store ((*echoOut)[1] + n, out + r * echo);
            }
        }
        for (int n = whole; n < m; ++n)
        {
            const float l = gainLeft[n] * voiced[n];
            const float r = gainRight[n] * voiced[n];
            left[n] += l;
            right[n] += r;
            if constexpr (toSpace)
            {
                (*spaceOut)[0][n] += l * spaceAmount;
                (*spaceOut)[1][n] += r * spaceAmount;
            }
            if constexpr (toEcho)
            {
                (*echoOut)[0][n] += l * echoAmount;
                (*echoOut)[1][n] += r * echoAmount;
            }
        }
        return true;
    }

    template <typename V>
    __attribute__ ((always_inline)) inline bool mixVoiceSends (const VoiceMix& voice, float* left, float* right,
                                                               Engine::SendBuffer* spaceOut, Engine::SendBuffer* echoOut,
                                                               int m, float& loudest) noexcept
    {
        if (spaceOut != nullptr)
            return echoOut != nullptr ? mixVoiceInto<V, true, true> (voice, left, right, spaceOut, echoOut, m, loudest)
                                      : mixVoiceInto<V, true, false> (voice, left, right, spaceOut, echoOut, m, loudest);
        return echoOut != nullptr ? mixVoiceInto<V, false, true> (voice, left, right, spaceOut, echoOut, m, loudest)
                                  : mixVoiceInto<V, false, false> (voice, left, right, spaceOut, echoOut, m, loudest);
    }

    bool mixVoiceBaseline (const VoiceMix& voice, float* left, float* right, Engine::SendBuffer* spaceOut,
                           Engine::SendBuffer* echoOut, int m, float& loudest) noexcept
    {
        return mixVoiceSends<dsp::simd::Four> (voice, left, right, spaceOut, echoOut, m, loudest);
    }

    __attribute__ ((target ("avx2"))) bool mixVoiceAvx2 (const VoiceMix& voice, float* left, float* right,
                                                         Engine::SendBuffer* spaceOut, Engine::SendBuffer* echoOut, int m,
                                                         float& loudest) noexcept
    {
        return mixVoiceSends<dsp::simd::Eight> (voice, left, right, spaceOut, echoOut, m, loudest);
    }

    __attribute__ ((target ("avx512f"))) bool mixVoiceAvx512 (const VoiceMix& voice, float* left, float* right,
                                                             Engine::SendBuffer* spaceOut, Engine::SendBuffer* echoOut,
                                                             int m, float& loudest) noexcept
    {
        return mixVoiceSends<dsp::simd::Sixteen> (voice, left, right, spaceOut, echoOut, m, loudest);
    }

    // A one-pole high-pass: the offset follows the signal at the coefficient's rate and
    // is taken out of it, so the signal keeps everything well above that rate.
    inline void takeOutOffset (float& offset, float coefficient, float* signal, int m) noexcept
    {
        float followed = offset;
        for (int n = 0; n < m; ++n)
        {
            followed += (signal[n] - followed) * coefficient;
            signal[n] -= followed;
        }
        offset = dsp::flush (followed);
    }

    // out = gain times in, sample by sample: the wire's drive from body A's signal, in
    // vectors as wide as the clone's registers.
    template <int width>
    __attribute__ ((always_inline)) inline void scaleInto (float* __restrict out, const float* __restrict in, float gain,
                                                           int m) noexcept
    {
        int n = 0;
        for (; n + width <= m; n += width)
            for (int j = 0; j < width; ++j)
                out[n + j] = gain * in[n + j];
        for (; n < m; ++n)
            out[n] = gain * in[n];
    }

    void scaleBaseline (float* out, const float* in, float gain, int m) noexcept { scaleInto<4> (out, in, gain, m); }
    __attribute__ ((target ("avx2"))) void scaleAvx2 (float* out, const float* in, float gain, int m) noexcept
    {
        scaleInto<8> (out, in, gain, m);
    }
    __attribute__ ((target ("avx512f"))) void scaleAvx512 (float* out, const float* in, float gain, int m) noexcept
    {
        scaleInto<16> (out, in, gain, m);
    }

    using MixVoice = decltype (&mixVoiceBaseline);

    MixVoice chosenMixVoice() noexcept
    {
        return dsp::byClone (mixVoiceBaseline, mixVoiceAvx2, mixVoiceAvx512);
    }
} // namespace


//==============================================================================
void EngineVoice::excite (float& impulse, float& drive) noexcept
{
    impulse = drive = 0.0f;
    if (! striking)
        return;

    const float h = hardness;
    const int n = strikeSample;

    if (grit > 0.0f && n <= 199)
        impulse = (1.0f - (float) n / 200.0f) * uniformBipolar (strikeRandom) * grit * amp * 0.35f;

    // Bowing and breathing swell while the note is held (and at least STRIKE TIME),
    // then die away slowly; a new stroke goes on from where the swell stands.
    auto swellStep = [&]
    {
        const bool sustaining = held || n < strikeLength;
        swell += ((sustaining ? amp : 0.0f) - swell) * (sustaining ? 0.0006f : 0.0004f);
        return ! sustaining && swell < 1.0e-4f;
    };

    bool stops = false;
    switch (striker)
    {
        case hit:
            if (n == 0)
                impulse += amp * (3.0f - 2.0f * h);
            stops = n + 1 >= 401;
            break;

        case mallet:
            // A half-sine force over the contact time: softer mallets touch longer.
            if (n < contact)
                impulse += std::sin (pi * (float) n / (float) contact) * amp * pi / (float) contact * 2.0f;
            stops = n + 1 > contact + 400;
            break;

        case scrape:
        {
            const float length = (float) strikeLength;
            const float envelope = std::max (0.0f, std::min ({ (length - (float) n) / std::max (0.3f * length, 1.0f),
                                                               (float) n / 240.0f, 1.0f }));
            if (strikeRandom.nextFloat() < (300.0f + 3000.0f * h) / 48000.0f)
                impulse += envelope * uniformBipolar (strikeRandom) * amp * 0.3f;
            drive = envelope * uniformBipolar (strikeRandom) * amp * 0.08f;
            stops = n + 1 >= strikeLength;
            break;
        }

        case bow:
        {
            stops = swellStep();
            // Stick and slip: bow speed against the body's own motion.
            const float slip = 4.0f * (0.15f + 0.35f * h - 0.6f * bodyA.output);
            drive = (0.45f * slip * std::exp (0.5f - slip * slip * 0.5f)
                     + uniformBipolar (strikeRandom) * 0.03f * (1.0f + 4.0f * grit)) * swell;
            break;
        }

        case breath:
            stops = swellStep();
            exciteState += (uniformBipolar (strikeRandom) - exciteState) * excitePole;
            drive = exciteState * swell * 0.9f;
            break;

        case drop:
            if (n >= nextBounce)
            {
                impulse += bounceAmp * amp * (2.0f - h);
                bounceGap *= 0.7f;
                bounceAmp *= 0.72f;
                nextBounce = n + std::max (40, (int) bounceGap);
                stops = bounceAmp < 0.03f;
            }
            break;

        case touch:
        {
            const double t = (double) n * touchStep;
            const int i = (int) t;
            // The attack ends where its last pair of samples would be read.
            if (touchPart == nullptr || touchPart->nSamples <= 0 || i + 1 >= touchPart->nSamples)
            {
                stops = true;
            }
            else
            {
                const float a = touchPart->samples[i];
                const float b = touchPart->samples[i + 1];
                impulse += (a + (b - a) * (float) (t - i)) * amp * 0.14f;
            }
            break;
        }

        default:
            stops = true;
            break;
    }

    if (striker == touch)
    {
        // A recorded attack keeps its own edge when hard, is rounded off when soft.
        exciteState += (impulse - exciteState) * excitePole;
        impulse = impulse * (0.35f + 0.65f * h) + exciteState * (0.65f - 0.65f * h);
    }
    else if (striker != breath)
    {
        exciteState += (impulse - exciteState) * excitePole;
        impulse = exciteState;
    }

    ++strikeSample;
    if (stops)
        striking = false;
}

//==============================================================================
Engine::Voice& Engine::chooseVoice (int pad, int note, bool keys, bool audition) noexcept
{
    if (audition)
        return voices[auditionVoice];

    if (! keys)
        return voices[pad];

    constexpr int end = firstPoolVoice + poolSize;
    for (int i = firstPoolVoice; i < end; ++i)
        if (voices[i].active && voices[i].keys && voices[i].note == note)
            return voices[i];

    for (int i = firstPoolVoice; i < end; ++i)
        if (! voices[i].active)
            return voices[i];

    int quietest = firstPoolVoice;
    for (int i = firstPoolVoice + 1; i < end; ++i)
        if (voices[i].peak < voices[quietest].peak)
            quietest = i;
    return voices[quietest];
}

void Engine::trigger (const float* values, int pad, float velocity, int note, bool keys,
                      float position, bool audition, float pitch) noexcept
{
    pad = std::clamp (pad, 0, numPads - 1);
    const float* p = values + padParam (pad, 0);

    if (p[slot::on] < 0.5f && ! audition)
        return;

    Voice& voice = chooseVoice (pad, note, keys, audition);

    // A pool voice taken over by another pad must not carry that pad's ring along.
    if (keys && voice.pad != pad)
        voice.clearBodies();

    if (! voice.active)
    {
        voice.bodyA.clear();
        voice.bodyB.clear();
        voice.wireLevel = 0.0f;
        voice.wireGainA = voice.wireGainB = 1.0f;
    }

    voice.pad = pad;
    voice.note = note;
    voice.keys = keys;
    voice.audition = audition;
    voice.noteHz = keys ? 440.0f * std::exp2 (((float) note - 69.0f) / 12.0f) : 0.0f;
    voice.position = position;
    voice.pitch = pitch;
    voice.released = voice.choked = false;
    voice.active = true;
    voice.silentSamples = voice.age = 0;
    voice.wireHot = false;
    voice.fresh = true;

    const float v = std::clamp (velocity, 0.0f, 1.0f);
    const float sensitivity = p[slot::velocity];
    voice.amp = 1.0f - sensitivity + sensitivity * v;
    const float shift = (v - 0.7f) * sensitivity * 0.4f;

    if (p[slot::strOn] > 0.5f)
    {
        voice.striker = (int) p[slot::striker];
        voice.hardness = std::clamp (p[slot::hard] + shift, 0.0f, 1.0f);
        voice.grit = p[slot::grit];
    }
    else
    {
        voice.striker = Voice::hit;
        voice.hardness = std::clamp (0.5f + shift, 0.0f, 1.0f);
        voice.grit = 0.0f;
    }

    const double rate = sampleRate;
    const float h = voice.hardness;
    voice.strikeSample = 0;
    voice.held = note >= 0 || keys;
    voice.striking = true;
    voice.exciteState = 0.0f;
    // The striker's lowpass opens from 300 Hz (soft) to 18 kHz (hard).
    voice.excitePole = dsp::onePoleCoefficient (300.0 * std::pow (60.0, (double) h), rate);
    voice.contact = std::max (2, (int) ((0.008 - 0.0075 * (double) h) * rate));
    if (voice.striker != Voice::bow && voice.striker != Voice::breath)
        voice.swell = 0.0f;
    voice.strikeLength = std::max (1, (int) (p[slot::strTime] * 0.001 * rate));
    voice.nextBounce = 0;
    voice.bounceGap = (float) voice.strikeLength / 3.3f;
    voice.bounceAmp = 1.0f;
    voice.touchPart = audition && auditionBody == 0 ? &auditionPart : &live[2 * pad];
    voice.touchStep = 48000.0 / rate;

    // A strike sets the voice up afresh, whatever it played before.
    voice.setupKnown = false;
    setupVoice (voice, values);
}

void Engine::notePadValues() noexcept
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        const float* p = blockValues + padParam (pad, 0);
        if (sameBytes (p, padValuesSeen[pad], sizeof (padValuesSeen[pad])))
            continue;
        std::copy (p, p + slotsPerPad, padValuesSeen[pad]);
        ++padValuesVersion[pad];
    }
}

void Engine::setupVoice (Voice& voice, const float* values) noexcept
{
    const float* p = values + padParam (voice.pad, 0);
    const double rate = sampleRate;

    // While the bend glides, the pitch moves with the voice's age: then every set-up is
    // new. Otherwise most sub-blocks bring nothing new.
    const bool glides = p[slot::strOn] > 0.5f && p[slot::bend] != 0.0f;
    // This block's values carry their pad's version, which moves whenever they change:
    // a voice set up at the version they hold now was given the same parameters. Other
    // values are compared where they lie, with no copy first.
    const bool blockGiven = values == blockValues;
    const bool sameVersion = blockGiven && voice.setupVersionKnown && voice.setupVersion == padValuesVersion[voice.pad];
    voice.setupVersionKnown = blockGiven;
    voice.setupVersion = blockGiven ? padValuesVersion[voice.pad] : 0;
    const bool sameParameters = voice.setupKnown && ! glides
                             && (sameVersion || sameBytes (p, voice.setupInputs.parameters, sizeof (float) * slotsPerPad));

    Voice::SetupInputs::Own own;
    own.noteHz = voice.noteHz;
    own.position = voice.position;
    own.pitch = voice.pitch;
    own.pad = voice.pad;
    own.keys = voice.keys ? 1 : 0;
    own.audition = voice.audition ? 1 : 0;
    own.released = voice.released ? 1 : 0;
    own.choked = voice.choked ? 1 : 0;
    own.auditionBody = voice.audition ? auditionBody : 0;
    own.partA = voice.audition && auditionBody == 0 ? auditionVersion : partVersion[2 * voice.pad];
    own.partB = voice.audition && auditionBody == 1 ? auditionVersion : partVersion[2 * voice.pad + 1];
    if (sameParameters && sameOwn (own, voice.setupInputs.own))
        return;
    // The pan law's sine and cosine only when the pan moved.
    const bool panMoved = ! voice.setupKnown || voice.setupInputs.parameters[slot::pan] != p[slot::pan];
    std::copy (p, p + slotsPerPad, voice.setupInputs.parameters);
    voice.setupInputs.own = own;
    voice.setupKnown = true;

    const bool damper = p[slot::damperOn] > 0.5f;
    const float felt = damper ? p[slot::felt] : 0.0f;
    const float hand = damper ? p[slot::hand] : 0.0f;
    float ringCap = 0.0f;
    if (voice.choked)
        ringCap = 0.08f;
    else if (voice.released && hand > 0.001f)
        ringCap = (1.0f - hand) * (1.0f - hand) * 3.0f + 0.03f;

    float bend = 0.0f;
    if (glides) // no bend needs no glide
    {
        const double glideSamples = std::max (1.0, (double) p[slot::glide] * 0.001 * rate);
        bend = p[slot::bend] * (float) std::exp (-(double) voice.age / glideSamples);
    }
    const float ratio = std::exp2 ((bend + p[slot::tune] + voice.pitch) / 12.0f);
    const float position = voice.position >= 0.0f ? voice.position : p[slot::aPosition];

    const Part* partA = &live[2 * voice.pad];
    const Part* partB = &live[2 * voice.pad + 1];
    if (voice.audition)
        (auditionBody == 0 ? partA : partB) = &auditionPart;

    const float sizeA = p[slot::aSize];
    const float sizeB = p[slot::bSize];
    float frequencyA, frequencyB;
    if (voice.keys)
    {
        // Body A sounds at the note; body B keeps its tuning against body A.
        frequencyA = voice.noteHz * ratio;
        frequencyB = partB->f0 / std::max (partA->f0, 1.0f) * voice.noteHz * ratio / sizeB;
    }
    else
    {
        frequencyA = partA->f0 * ratio / sizeA;
        frequencyB = partB->f0 * ratio / sizeB;
    }

    voice.bodyA.set (*partA, rate, frequencyA, std::sqrt (sizeA) * p[slot::aDecay], p[slot::aMaterial], position,
                     p[slot::aBright], p[slot::aStretch], (int) p[slot::aModes], felt, ringCap);
    voice.bodyB.set (*partB, rate, frequencyB, std::sqrt (sizeB) * p[slot::bDecay], p[slot::bMaterial], position,
                     0.0f, 0.0f, Body::maxModes, felt, ringCap);

    voice.strikeLength = std::max (1, (int) (p[slot::strTime] * 0.001 * rate));
    if (panMoved)
        panGains (p[slot::pan], voice.panLeft, voice.panRight);
}

//==============================================================================
// Body B's impulse and drive from body A's signal x and the striker's impulse.
inline void Engine::wireInto (const WireSettings& wire, juce::Random& wireRandom, float x, float impulse,
                              float& impulseB, float& driveB) noexcept
{
    impulseB = driveB = 0.0f;
    if (wire.type == 0)
    {
        driveB = wire.driveGain() * x;
    }
    else if (wire.type == 1)
    {
        impulseB = wire.sympathy() * impulse;
        driveB = wire.driveGain() * x;
    }
    else
    {
        // The wire rattles only while body A swings past the threshold.
        const float excess = std::abs (x) - wire.buzzThreshold;
        if (excess > 0.0f)
            impulseB = 0.5f * std::copysign (std::abs (uniformBipolar (wireRandom)) * excess * 6.0f, x);
    }
}

// WIRE BACK: body B's output y fed back into body A, held near 0.4 by a limiter once
// it ran hot, and let die over a second once the striker has stopped.
inline void Engine::wireBack (Voice& voice, float y, float back, bool strikerStopped) const noexcept
{
    const float b = back * y * 0.8f;
    voice.wireLevel += (std::abs (b * voice.wireGainA * voice.wireGainB) - voice.wireLevel) * rates.k8;
    if (voice.wireLevel > 0.7f)
        voice.wireHot = true;

    if (voice.wireLevel > 0.4f && voice.wireHot)
        voice.wireGainA -= rates.k20 * voice.wireGainA * (1.0f - 0.4f / voice.wireLevel);
    else if (voice.wireGainA < 1.0f && voice.wireLevel < 0.32f)
        voice.wireGainA = std::min (1.0f, voice.wireGainA + (1.0f - voice.wireGainA) * rates.k05 + 1.0e-7f);

    if (voice.wireHot && strikerStopped)
        voice.wireGainB = voice.wireGainB > 1.0e-6f ? voice.wireGainB * rates.d1 : 0.0f;
    else if (voice.wireGainB < 1.0f)
        voice.wireGainB = std::min (1.0f, voice.wireGainB + (1.0f - voice.wireGainB) * rates.k8 + 1.0e-7f);

    voice.wireFeedback = 0.3f * softClip (b * voice.wireGainA * voice.wireGainB);
}

void Engine::renderVoice (Voice& voice, const float* values, float* left, float* right,
                          SendBuffer& spaceOut, SendBuffer& echoOut, float* meterPeaks,
                          int numSamples) noexcept
{
    const int m = std::clamp (numSamples, 0, subBlock);
    VoiceRun& run = voiceRuns[0];
    startVoice (voice, values, run, m);
    Voice* const one[] = { &voice };
    stepBodies (one, 1, m);
    finishVoice (voice, values, run, left, right, &spaceOut, &echoOut, meterPeaks, m);
}

void Engine::renderVoices (const float* values, float* left, float* right, SendBuffer& spaceOut, SendBuffer& echoOut,
                           float* meterPeaks, int numSamples) noexcept
{
    renderVoicesInto (values, left, right, &spaceOut, &echoOut, meterPeaks, numSamples);
}

void Engine::renderVoicesInto (const float* values, float* left, float* right, SendBuffer* spaceOut, SendBuffer* echoOut,
                               float* meterPeaks, int numSamples) noexcept
{
    const int m = std::clamp (numSamples, 0, subBlock);
    Voice* sounding[numVoices] {};
    int count = 0;
    for (auto& voice : voices)
    {
        if (! voice.active)
            continue;
        setupVoice (voice, values);
        startVoice (voice, values, voiceRuns[count], m);
        sounding[count++] = &voice;
    }
    stepBodies (sounding, count, m);
    // Into the mix in the voices' order, as one voice after the other would add them.
    for (int i = 0; i < count; ++i)
        finishVoice (*sounding[i], values, voiceRuns[i], left, right, spaceOut, echoOut, meterPeaks, m);
}

void Engine::startVoice (Voice& voice, const float* values, VoiceRun& run, int m) noexcept
{
    const float* p = values + padParam (voice.pad, 0);

    // Control: ramps toward the targets read once per sub-block.
    const float levelTarget = p[slot::level] * (voice.audition || p[slot::on] > 0.5f ? 1.0f : 0.0f);
    const float bLevelTarget = p[slot::bLevel];
    const float panTarget = p[slot::pan];
    const float mixTarget = p[slot::aOn] > 0.5f ? 1.0f : 0.0f;

    if (voice.fresh)
    {
        ramp::snap (levelTarget, voice.levelNow, voice.levelTarget, voice.levelSteps);
        ramp::snap (bLevelTarget, voice.bLevelNow, voice.bLevelTarget, voice.bLevelSteps);
        ramp::snap (panTarget, voice.panNow, voice.panTarget, voice.panSteps);
        voice.bodyAMix = mixTarget;
        voice.fresh = false;
    }
    else
    {
        ramp::aim (levelTarget, voice.levelNow, voice.levelTarget, voice.levelStep, voice.levelSteps, rates.rampSamples);
        ramp::aim (bLevelTarget, voice.bLevelNow, voice.bLevelTarget, voice.bLevelStep, voice.bLevelSteps, rates.rampSamples);
        ramp::aim (panTarget, voice.panNow, voice.panTarget, voice.panStep, voice.panSteps, rates.rampSamples);
    }

    // Signal: the voice's x from the striker, both bodies and the wire.
    run.wireOn = p[slot::wireOn] > 0.5f;
    WireSettings& wire = run.wire;
    wire.type = std::clamp ((int) p[slot::wire], 0, 2);
    wire.amount = p[slot::wireAmount];
    wire.back = run.wireOn ? p[slot::wireBack] : 0.0f;
    wire.buzzThreshold = 0.02f + 0.25f * (1.0f - wire.amount);
    run.mixTarget = mixTarget;

    // Body A can ring through the whole sub-block at once when nothing within it
    // depends on its output: no WIRE BACK loop and no bow pressing against it.
    const bool bowPressesBodyA = voice.striking && voice.striker == Voice::bow && mixTarget >= 1.0f;
    const bool openLoop = wire.back == 0.0f && voice.wireFeedback == 0.0f;
    run.open = openLoop && voice.bodyAMix == mixTarget && ! bowPressesBodyA;
    run.stepsA = run.stepsB = false;
    if (! run.open)
        return;

    // The striker runs ahead; the sample from which it has stopped matters to the wire.
    run.stoppedFrom = 0;
    run.excited = voice.striking;
    if (run.excited)
    {
        run.stoppedFrom = m;
        for (int n = 0; n < m; ++n)
        {
            voice.excite (run.impulse[n], run.drive[n]);
            if (! voice.striking && run.stoppedFrom == m)
                run.stoppedFrom = n;
        }
    }

    run.stepsA = mixTarget >= 1.0f;
    run.stepsB = run.wireOn;
    if (run.stepsA)
        return;
    // BODY A off lets the striker through at half level while body A's ring freezes.
    if (run.excited)
        for (int n = 0; n < m; ++n)
            run.signal[n] = (run.impulse[n] + run.drive[n]) * 0.5f;
    else
        std::fill (run.signal, run.signal + m, 0.0f);
}

// Body B's impulse (into impulseB) and drive (into drive, which body A no longer
// needs) from body A's signal, by wire type.
void Engine::wireInputs (Voice& voice, VoiceRun& run, int m) noexcept
{
    const WireSettings& wire = run.wire;
    if (wire.type == 0)
    {
        // LEAN only drives body B, with body A's signal.
        dsp::byClone (scaleBaseline, scaleAvx2, scaleAvx512) (run.drive, run.signal, wire.driveGain(), m);
    }
    else if (wire.type == 1)
    {
        const float sympathy = wire.sympathy();
        const float gain = wire.driveGain();
        for (int n = 0; n < m; ++n)
        {
            run.impulseB[n] = sympathy * (run.excited ? run.impulse[n] : 0.0f);
            run.drive[n] = gain * run.signal[n];
        }
    }
    else
    {
        for (int n = 0; n < m; ++n)
            wireInto (wire, voice.wireRandom, run.signal[n], run.excited ? run.impulse[n] : 0.0f, run.impulseB[n],
                      run.drive[n]);
    }
}

void Engine::stepBodies (Voice* const* sounding, int count, int m) noexcept
{
    // Bodies of two voices step side by side, and two such pairs at a time: none waits
    // on another, where a body alone would leave the processor waiting on its own chain
    // of results. A voice's B steps once its A has: first the A bodies, then the B
    // bodies of voices whose A has stepped beside the A bodies still to step.
    const auto impulseOf = [] (VoiceRun& run) { return run.excited ? run.impulse : nullptr; };
    int withA[numVoices], withB[numVoices];
    int countA = 0, countB = 0;
    for (int i = 0; i < count; ++i)
    {
        if (voiceRuns[i].open && voiceRuns[i].stepsA)
            withA[countA++] = i;
        if (voiceRuns[i].open && voiceRuns[i].stepsB)
            withB[countB++] = i;
    }

    // A voice left over without a partner for its A steps its A and, when LEAN or
    // SYMPATHY drive it, its B at once.
    if (countA % 2 != 0)
    {
        const int alone = withA[countA - 1];
        VoiceRun& run = voiceRuns[alone];
        Voice& voice = *sounding[alone];
        const WireSettings& wire = run.wire;
        if (run.stepsB && wire.type != 2)
        {
            if (wire.type == 1)
            {
                const float sympathy = wire.sympathy();
                for (int n = 0; n < m; ++n)
                    run.impulseB[n] = sympathy * (run.excited ? run.impulse[n] : 0.0f);
            }
            const float gain = wire.driveGain();
            Body::stepWired (voice.bodyA, voice.bodyB, impulseOf (run), run.drive, wire.type == 1 ? run.impulseB : nullptr,
                             gain, run.signal, run.y, m);
            --countA;
            countB = (int) (std::remove (withB, withB + countB, alone) - withB);
        }
    }

    // Jobs go two voices at a time (the last of each kind perhaps alone); jobOfA[i] is the
    // A job that steps voice i's A.
    int jobOfA[numVoices];
    std::fill_n (jobOfA, count, -1);
    for (int k = 0; k < countA; ++k)
        jobOfA[withA[k]] = k / 2;
    const int jobsA = (countA + 1) / 2, jobsB = (countB + 1) / 2;
    int nextA = 0, nextB = 0;

    const auto runOf = [&] (bool bodyB, int voice) -> Body::Run
    {
        VoiceRun& run = voiceRuns[voice];
        if (bodyB)
            return { &sounding[voice]->bodyB, run.wire.type == 0 ? nullptr : run.impulseB, run.drive, run.y };
        return { &sounding[voice]->bodyA, impulseOf (run), run.excited ? run.drive : nullptr, run.signal };
    };

    while (nextA < jobsA || nextB < jobsB)
    {
        // Up to four jobs whose bodies are free to step now: B jobs whose voices' A have
        // stepped, else A jobs.
        constexpr int mostJobs = 4;
        Body::Run jobs[mostJobs][2];
        int sizes[mostJobs] = {};
        int taken = 0;
        const int steppedA = nextA;
        while (taken < mostJobs)
        {
            bool ready = nextB < jobsB;
            for (int k = 2 * nextB; ready && k < std::min (countB, 2 * nextB + 2); ++k)
                ready = jobOfA[withB[k]] < steppedA;
            const bool bodyB = ready;
            if (! bodyB && nextA >= jobsA)
                break;
            const int* inJob = bodyB ? withB : withA;
            const int job = bodyB ? nextB++ : nextA++;
            const int end = std::min (bodyB ? countB : countA, 2 * job + 2);
            for (int k = 2 * job; k < end; ++k)
            {
                if (bodyB)
                    wireInputs (*sounding[inJob[k]], voiceRuns[inJob[k]], m);
                jobs[taken][sizes[taken]++] = runOf (bodyB, inJob[k]);
            }
            ++taken;
        }
        if (taken == 0)
            break;

        if (taken == mostJobs && std::count (sizes, sizes + mostJobs, 2) == mostJobs)
        {
            Body::stepFourPairs (jobs, m);
            continue;
        }
        for (int t = 0; t < taken;)
        {
            if (t + 1 < taken && sizes[t] == 2 && sizes[t + 1] == 2)
            {
                Body::stepTwoPairs (jobs[t], jobs[t + 1], m);
                t += 2;
                continue;
            }
            if (sizes[t] == 2)
                Body::stepPaired (*jobs[t][0].body, *jobs[t][1].body, jobs[t][0].impulse, jobs[t][0].drive, jobs[t][1].impulse,
                                  jobs[t][1].drive, jobs[t][0].out, jobs[t][1].out, m);
            else
                jobs[t][0].body->stepRun (jobs[t][0].impulse, jobs[t][0].drive, jobs[t][0].out, m);
            ++t;
        }
    }
}

void Engine::finishVoice (Voice& voice, const float* values, VoiceRun& run, float* left, float* right,
                          SendBuffer* spaceOut, SendBuffer* echoOut, float* meterPeaks, int m) noexcept
{
    const float* p = values + padParam (voice.pad, 0);

    alignas (64) float levelRun[subBlock], bLevelRun[subBlock], gainLeftRun[subBlock], gainRightRun[subBlock];
    const auto level = ramp::Values::of (levelRun, voice.levelNow, voice.levelTarget, voice.levelStep, voice.levelSteps, m);
    const auto bLevel = ramp::Values::of (bLevelRun, voice.bLevelNow, voice.bLevelTarget, voice.bLevelStep, voice.bLevelSteps, m);

    ramp::Values gainLeft { nullptr, voice.panLeft }, gainRight { nullptr, voice.panRight };
    if (voice.panSteps > 0)
    {
        for (int n = 0; n < m; ++n)
        {
            if (voice.panSteps > 0)
            {
                ramp::move (voice.panNow, voice.panTarget, voice.panStep, voice.panSteps);
                panGains (voice.panNow, gainLeftRun[n], gainRightRun[n]);
            }
            else
            {
                gainLeftRun[n] = voice.panLeft;
                gainRightRun[n] = voice.panRight;
            }
        }
        gainLeft.perSample = gainLeftRun;
        gainRight.perSample = gainRightRun;
    }

    float* const signal = run.signal;
    const float* bodyB = nullptr;
    if (run.open)
    {
        bodyB = finishOpenLoop (voice, run, m);
    }
    else
    {
        // The BODY A switch's mix, sample by sample: it slews toward its target.
        const float mixTarget = run.mixTarget;
        const bool steadyMix = voice.bodyAMix == mixTarget;
        alignas (64) float mix[subBlock] {};
        for (int n = 0; n < m; ++n)
        {
            if (! steadyMix)
                voice.bodyAMix = mixTarget > voice.bodyAMix ? std::min (mixTarget, voice.bodyAMix + rates.bodyAFade)
                                                            : std::max (mixTarget, voice.bodyAMix - rates.bodyAFade);
            mix[n] = voice.bodyAMix;
        }
        renderClosedLoop (voice, run.wireOn, run.wire, bLevel, mix, signal, m);
    }

    // A bow or a breath pushes body A one way for as long as it lasts, and the body
    // turns the push into an offset that would eat the headroom; it leaves before the
    // level and the clip. The other strikers never carry one, and pass untouched.
    if (voice.striker == Voice::bow || voice.striker == Voice::breath || voice.offset != 0.0f)
    {
        if (bodyB != nullptr)
            for (int n = 0; n < m; ++n)
                signal[n] += bodyB[n] * bLevel[n];
        bodyB = nullptr;
        takeOutOffset (voice.offset, rates.k5, signal, m);
    }

    // Output: level, soft clip, pan into the mix and the sends; the audition voice
    // sends nothing.
    VoiceMix mix { level, bLevel, gainLeft, gainRight, signal, bodyB, voice.audition ? 0.0f : p[slot::space],
                   voice.audition ? 0.0f : p[slot::echo] };
    float loudest = 0.0f;
    if (! chosenMixVoice() (mix, left, right, spaceOut, echoOut, m, loudest))
    {
        endVoice (voice);
        voice.wireLevel = 0.0f;
        voice.wireGainA = voice.wireGainB = 1.0f;
        voice.swell = voice.exciteState = 0.0f;
        return;
    }
    const float peak = softClip (loudest);

    // Bookkeeping: a voice ends 100 ms after it fell silent, never while it is struck.
    voice.peak = peak;
    voice.age = std::min (maxAge, voice.age + m);
    if (! voice.striking && peak < silence)
    {
        voice.silentSamples += m;
        if (voice.silentSamples > rates.silenceLimit)
            endVoice (voice);
    }
    else
    {
        voice.silentSamples = 0;
    }

    if (! voice.audition)
        meterPeaks[voice.pad] = std::max (meterPeaks[voice.pad], peak);
}

// The WIRE BACK limiter's bookkeeping over the sub-block; body B's output, which is
// still to join the signal at its level, or null when the wire is off.
const float* Engine::finishOpenLoop (Voice& voice, const VoiceRun& run, int m) noexcept
{
    if (! run.wireOn)
    {
        voice.wireFeedback = 0.0f;
        return nullptr;
    }

    // With no WIRE BACK and its limiter at rest, every sample would leave the loop's
    // state exactly as it is.
    const WireSettings& wire = run.wire;
    const bool loopAtRest = wire.back == 0.0f && voice.wireLevel == 0.0f && voice.wireGainA == 1.0f
                         && voice.wireGainB == 1.0f && ! voice.wireHot;
    if (loopAtRest)
        voice.wireFeedback = 0.0f;
    else
        for (int n = 0; n < m; ++n)
            wireBack (voice, run.y[n], wire.back, n >= run.stoppedFrom);
    return run.y;
}

void Engine::renderClosedLoop (Voice& voice, bool wireOn, const WireSettings& wire, const ramp::Values& bLevel,
                               const float* mix, float* signal, int m) noexcept
{
    for (int n = 0; n < m; ++n)
    {
        float impulse, drive;
        voice.excite (impulse, drive);

        // BODY A off lets the striker through at half level while body A's ring freezes.
        float x;
        const float direct = (impulse + drive) * 0.5f;
        if (mix[n] >= 1.0f)
            x = voice.bodyA.step (impulse, drive + voice.wireFeedback);
        else if (mix[n] <= 0.0f)
            x = direct;
        else
            x = voice.bodyA.step (impulse, drive + voice.wireFeedback) * mix[n] + (1.0f - mix[n]) * direct;

        if (! wireOn)
        {
            voice.wireFeedback = 0.0f;
            signal[n] = x;
            continue;
        }

        float impulseB, driveB;
        wireInto (wire, voice.wireRandom, x, impulse, impulseB, driveB);
        const float y = voice.bodyB.step (impulseB, driveB);
        wireBack (voice, y, wire.back, ! voice.striking);
        signal[n] = x + y * bLevel[n];
    }
}

void Engine::endVoice (Voice& voice) noexcept
{
    voice.active = false;
    voice.clearBodies();
    voice.wireFeedback = 0.0f;
}

//==============================================================================
void Engine::releaseNote (int note, bool keysMode) noexcept
{
    const bool padNote = ! keysMode && note >= 36 && note <= 43;
    for (auto& voice : voices)
    {
        if (! voice.active || voice.audition)
            continue;
        const bool match = padNote ? (! voice.keys && voice.pad == note - 36)
                                   : (voice.keys && voice.note == note);
        if (match)
        {
            voice.held = false;
            voice.released = true;
        }
    }
}

void Engine::releaseAll() noexcept
{
    for (auto& voice : voices)
    {
        voice.held = false;
        voice.released = true;
    }
}

void Engine::releasePad (int pad) noexcept
{
    for (auto& voice : voices)
        if (voice.active && ! voice.keys && ! voice.audition && voice.pad == pad)
            voice.held = false;
}

void Engine::chokeKeysPool() noexcept
{
    for (int i = firstPoolVoice; i < firstPoolVoice + poolSize; ++i)
    {
        voices[i].held = false;
        voices[i].choked = voices[i].active;
    }
}

} // namespace vesk::tolvane
