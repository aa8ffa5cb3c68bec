/*
 * Turns strikes into sound, one voice and one sub-block at a time. trigger picks a voice, resets
 * its strike and calls setupVoice, which derives both bodies' modes from the parameter values.
 * renderVoice then pulls excitation from excite, rings body A, passes its signal over the wire
 * into body B and adds the result to the output and the sends. The release and choke methods just
 * set flags: excite reads held, while setupVoice reads released and choked. setupVoice therefore
 * has to run before each renderVoice, or damping, pitch glide and pan would lag behind.
 */
#include "Engine.h"
#include "ParamSpec.h"
#include "SoftClip.h"

#include <algorithm>
#include <cmath>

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
        // Pan -1..1 becomes an angle of 0..pi/2, so the squares of the two gains always sum to 2:
        // pan 0 gives 1 and 1, pan 1 gives 0 and 1.41.
        const float theta = (pan + 1.0f) * pi * 0.25f;
        left = std::cos (theta) * sqrt2;
        right = std::sin (theta) * sqrt2;
    }

    inline void aimRamp (float target, float now, float& storedTarget, float& step, int& steps, int rampSamples) noexcept
    {
        // An unchanged target must not restart the ramp, or a call every sub-block would keep
        // pushing its end away. Going from 0.2 to 0.92 in 720 samples gives a step of 0.001.
        if (target == storedTarget)
            return;
        storedTarget = target;
        steps = rampSamples;
        step = (target - now) / (float) rampSamples;
    }

    inline void snapRamp (float target, float& now, float& storedTarget, int& steps) noexcept
    {
        now = storedTarget = target;
        steps = 0;
    }

    // Moves a running ramp one sample; the last step lands exactly on the target.
    inline void moveRamp (float& now, float target, float step, int& steps) noexcept
    {
        if (steps <= 0)
            return;
        now = --steps == 0 ? target : now + step;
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

    // A noise burst that fades over the first 200 samples, at half strength by sample 100. The
    // strikers below add to impulse rather than assign it, so the burst survives.
    if (grit > 0.0f && n <= 199)
        impulse = (1.0f - (float) n / 200.0f) * uniformBipolar (strikeRandom) * grit * amp * 0.35f;

    // Bowing and breathing swell while the note is held (and at least STRIKE TIME),
    // then die away slowly; a new stroke goes on from where the swell stands.
    auto swellStep = [&]
    {
        // The swell creeps toward amp while sustaining and toward zero afterwards. From 1 it needs
        // about 23,000 samples to pass 1e-4, and only then does the striker stop.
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
            // The single-sample impulse is over at once, but striking stays on for 401 samples so
            // that the low-pass further down can let out its tail.
            stops = n + 1 >= 401;
            break;

        // Dividing by the contact time keeps the summed force near 4 * amp for all but the
        // shortest contacts, so hardness changes the colour more than the strength.
        case mallet:
            // A half-sine force over the contact time: softer mallets touch longer.
            if (n < contact)
                impulse += std::sin (pi * (float) n / (float) contact) * amp * pi / (float) contact * 2.0f;
            stops = n + 1 > contact + 400;
            break;

        case scrape:
        {
            // The envelope rises over 240 samples and falls over the last 30 % of the length, 1440
            // samples of 4800. The floor at zero matters when setupVoice shortens strikeLength
            // below n in mid-scrape.
            const float length = (float) strikeLength;
            const float envelope = std::max (0.0f, std::min ({ (length - (float) n) / std::max (0.3f * length, 1.0f),
                                                               (float) n / 240.0f, 1.0f }));
            // Random ticks whose density follows hardness: the chance per sample runs from 0.00625
            // at h = 0 to 0.06875 at h = 1.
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
            // The friction curve peaks at slip = 1 and weakens on either side. With h = 0.5 and a
            // body at rest, slip is 1.3 and the curve gives 0.92 before the 0.45. The body's last
            // output is an input here, so a bow cannot be computed ahead of body A.
            drive = (0.45f * slip * std::exp (0.5f - slip * slip * 0.5f)
                     + uniformBipolar (strikeRandom) * 0.03f * (1.0f + 4.0f * grit)) * swell;
            break;
        }

        case breath:
            stops = swellStep();
            // Breath filters its noise through exciteState here, which is why the shared low-pass
            // below leaves this striker out.
            exciteState += (uniformBipolar (strikeRandom) - exciteState) * excitePole;
            drive = exciteState * swell * 0.9f;
            break;

        case drop:
            // The first impulse falls on sample 0, as trigger sets nextBounce to 0. Each one
            // shrinks the gap and the strength, and the eleventh ends the strike, since 0.72^11 is
            // 0.027. A strikeLength of 4800 puts the first rebound after 1018 samples and the next
            // 712 later.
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
            // The position is computed from n instead of summed up, so no rounding error builds.
            // At 96 kHz touchStep is 0.5, and every second read falls halfway between two stored
            // samples.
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
        // The two weights always add up to 1: hardness 1 passes the attack untouched, hardness 0
        // mixes 0.35 of it with 0.65 of its filtered copy.
        impulse = impulse * (0.35f + 0.65f * h) + exciteState * (0.65f - 0.65f * h);
    }
    else if (striker != breath)
    {
        exciteState += (impulse - exciteState) * excitePole;
        impulse = exciteState;
    }

    ++strikeSample;
    // This sample's values still go out; from the next call on excite returns zeros, and
    // renderVoice may begin to count silence.
    if (stops)
        striking = false;
}

//==============================================================================
Engine::Voice& Engine::chooseVoice (int pad, int note, bool keys, bool audition) noexcept
{
    // Voices are split by index: one per pad, then the KEYS pool, then the audition voice, so a
    // strike of one kind never steals a voice of another. pad must already be in range, which
    // trigger sees to.
    if (audition)
        return voices[auditionVoice];

    if (! keys)
        return voices[pad];

    // A note that is still sounding gets its own voice back, so repeating a key restrikes it
    // instead of using up the pool.
    constexpr int end = firstPoolVoice + poolSize;
    for (int i = firstPoolVoice; i < end; ++i)
        if (voices[i].active && voices[i].keys && voices[i].note == note)
            return voices[i];

    for (int i = firstPoolVoice; i < end; ++i)
        if (! voices[i].active)
            return voices[i];

    // With the pool full, the voice with the lowest peak in its latest rendered sub-block gives
    // way; on a tie the lower index goes.
    int quietest = firstPoolVoice;
    for (int i = firstPoolVoice + 1; i < end; ++i)
        if (voices[i].peak < voices[quietest].peak)
            quietest = i;
    return voices[quietest];
}

// Resets the strike but not the ring: an active voice struck again keeps its bodies' state, and
// the new excitation adds to it. setupVoice comes last because it reads the pad, note, age and
// flags set here.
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

    // An idle voice starts with silent bodies and an open WIRE BACK limiter, while an active one
    // carries both over.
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
    // Note 69 gives 440 Hz and note 57 gives 220. Pad voices store 0, because setupVoice reads
    // noteHz for KEYS voices alone.
    voice.noteHz = keys ? 440.0f * std::exp2 (((float) note - 69.0f) / 12.0f) : 0.0f;
    voice.position = position;
    voice.pitch = pitch;
    voice.released = voice.choked = false;
    voice.active = true;
    voice.silentSamples = voice.age = 0;
    voice.wireHot = false;
    // Tells renderVoice to jump to the current level, pan and mix instead of ramping there from
    // the previous strike's values.
    voice.fresh = true;

    const float v = std::clamp (velocity, 0.0f, 1.0f);
    const float sensitivity = p[slot::velocity];
    // Sensitivity 0 makes each strike full strength, 1 makes amp equal to velocity; sensitivity
    // 0.5 with velocity 0.4 gives 0.7. Velocity also moves hardness around a pivot of 0.7: at full
    // sensitivity, velocity 1 adds 0.12.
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
    // A strike with a negative note outside KEYS counts as not held, so a bow or breath sustains
    // for strikeLength only.
    voice.held = note >= 0 || keys;
    voice.striking = true;
    voice.exciteState = 0.0f;
    // The striker's lowpass opens from 300 Hz (soft) to 18 kHz (hard).
    voice.excitePole = (float) (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 300.0 * std::pow (60.0, (double) h) / rate));
    // At 48 kHz the contact lasts 384 samples for hardness 0 and about 24 for hardness 1. The
    // minimum of 2 keeps the half-sine from being sampled at its zero alone.
    voice.contact = std::max (2, (int) ((0.008 - 0.0075 * (double) h) * rate));
    if (voice.striker != Voice::bow && voice.striker != Voice::breath)
        voice.swell = 0.0f;
    voice.strikeLength = std::max (1, (int) (p[slot::strTime] * 0.001 * rate));
    voice.nextBounce = 0;
    voice.bounceGap = (float) voice.strikeLength / 3.3f;
    voice.bounceAmp = 1.0f;
    // The attack comes from body A's part. Auditioning a part for body B therefore still strikes
    // with the pad's own attack.
    voice.touchPart = audition && auditionBody == 0 ? &auditionPart : &live[2 * pad];
    voice.touchStep = 48000.0 / rate;

    setupVoice (voice, values);
}

void Engine::setupVoice (Voice& voice, const float* values) noexcept
{
    const float* p = values + padParam (voice.pad, 0);
    const double rate = sampleRate;

    const bool damper = p[slot::damperOn] > 0.5f;
    const float felt = damper ? p[slot::felt] : 0.0f;
    const float hand = damper ? p[slot::hand] : 0.0f;
    // Zero means no cap. A choke wins over a release, and a release without the hand damper leaves
    // the ring alone. Hand 0.5 caps the decay at 0.78 s, hand 1 at 0.03 s.
    float ringCap = 0.0f;
    if (voice.choked)
        ringCap = 0.08f;
    else if (voice.released && hand > 0.001f)
        ringCap = (1.0f - hand) * (1.0f - hand) * 3.0f + 0.03f;

    float bend = 0.0f;
    if (p[slot::strOn] > 0.5f)
    {
        // The bend dies away with the voice's age: 12 semitones are down to 4.4 after one glide
        // time. The minimum of one sample avoids a division by zero, and trigger restarts the
        // glide by zeroing age.
        const double glideSamples = std::max (1.0, (double) p[slot::glide] * 0.001 * rate);
        bend = p[slot::bend] * (float) std::exp (-(double) voice.age / glideSamples);
    }
    const float ratio = std::exp2 ((bend + p[slot::tune] + voice.pitch) / 12.0f);
    const float position = voice.position >= 0.0f ? voice.position : p[slot::aPosition];

    const Part* partA = &live[2 * voice.pad];
    const Part* partB = &live[2 * voice.pad + 1];
    // The conditional picks which pointer to redirect, so the auditioned part replaces one body
    // and the pad's own part stays in the other.
    if (voice.audition)
        (auditionBody == 0 ? partA : partB) = &auditionPart;

    // Size divides the frequency and stretches the decay by its square root: size 4 sounds two
    // octaves lower and rings twice as long. For KEYS voices body A's size affects the decay only,
    // so the note stays in tune.
    const float sizeA = p[slot::aSize];
    const float sizeB = p[slot::bSize];
    float frequencyA, frequencyB;
    if (voice.keys)
    {
        // Body A sounds at the note; body B keeps its tuning against body A.
        frequencyA = voice.noteHz * ratio;
        // With f0 of 110 for A and 165 for B, note 57 puts B at 330 Hz before ratio and size. The
        // floor of 1 guards against a part whose f0 is zero.
        frequencyB = partB->f0 / std::max (partA->f0, 1.0f) * voice.noteHz * ratio / sizeB;
    }
    else
    {
        frequencyA = partA->f0 * ratio / sizeA;
        frequencyB = partB->f0 * ratio / sizeB;
    }

    voice.bodyA.set (*partA, rate, frequencyA, std::sqrt (sizeA) * p[slot::aDecay], p[slot::aMaterial], position,
                     p[slot::aBright], p[slot::aStretch], (int) p[slot::aModes], felt, ringCap);
    // set replaces the coefficients but keeps the state of modes that stay in use, so calling it
    // on a ringing voice does not restart the ring. Body B takes no brightness, stretch or mode
    // limit.
    voice.bodyB.set (*partB, rate, frequencyB, std::sqrt (sizeB) * p[slot::bDecay], p[slot::bMaterial], position,
                     0.0f, 0.0f, Body::maxModes, felt, ringCap);

    // Refreshed here so that a running scrape, bow or breath follows STRIKE TIME; the contact time
    // and bounce gaps stay as trigger set them.
    voice.strikeLength = std::max (1, (int) (p[slot::strTime] * 0.001 * rate));
    panGains (p[slot::pan], voice.panLeft, voice.panRight);
}

//==============================================================================
void Engine::renderVoice (Voice& voice, const float* values, float* left, float* right,
                          SendBuffer& spaceSend, SendBuffer& echoSend, float* meterPeaks,
                          int numSamples) noexcept
{
    const int m = std::clamp (numSamples, 0, subBlock);
    const float* p = values + padParam (voice.pad, 0);

    // Control: ramps toward the targets read once per sub-block.
    const float levelTarget = p[slot::level] * (voice.audition || p[slot::on] > 0.5f ? 1.0f : 0.0f);
    const float bLevelTarget = p[slot::bLevel];
    const float panTarget = p[slot::pan];
    const float mixTarget = p[slot::aOn] > 0.5f ? 1.0f : 0.0f;

    if (voice.fresh)
    {
        snapRamp (levelTarget, voice.levelNow, voice.levelTarget, voice.levelSteps);
        snapRamp (bLevelTarget, voice.bLevelNow, voice.bLevelTarget, voice.bLevelSteps);
        snapRamp (panTarget, voice.panNow, voice.panTarget, voice.panSteps);
        voice.bodyAMix = mixTarget;
        voice.fresh = false;
    }
    else
    {
        aimRamp (levelTarget, voice.levelNow, voice.levelTarget, voice.levelStep, voice.levelSteps, rates.rampSamples);
        aimRamp (bLevelTarget, voice.bLevelNow, voice.bLevelTarget, voice.bLevelStep, voice.bLevelSteps, rates.rampSamples);
        aimRamp (panTarget, voice.panNow, voice.panTarget, voice.panStep, voice.panSteps, rates.rampSamples);
    }

    alignas (64) float level[subBlock], bLevel[subBlock], gainLeft[subBlock], gainRight[subBlock], mix[subBlock];
    // Has to be read before the loop: a fade may finish within this sub-block and look settled
    // afterwards, although mix[] still varies.
    const bool mixStartsAtTarget = voice.bodyAMix == mixTarget;
    for (int n = 0; n < m; ++n)
    {
        moveRamp (voice.levelNow, voice.levelTarget, voice.levelStep, voice.levelSteps);
        moveRamp (voice.bLevelNow, voice.bLevelTarget, voice.bLevelStep, voice.bLevelSteps);
        if (voice.panSteps > 0)
        {
            moveRamp (voice.panNow, voice.panTarget, voice.panStep, voice.panSteps);
            panGains (voice.panNow, gainLeft[n], gainRight[n]);
        }
        else
        {
            gainLeft[n] = voice.panLeft;
            gainRight[n] = voice.panRight;
        }
        // The min and max make the fade land exactly on 0 or 1, which the equality test above and
        // the comparisons in the sample loop depend on.
        voice.bodyAMix = mixTarget > voice.bodyAMix ? std::min (mixTarget, voice.bodyAMix + rates.bodyAFade)
                                                    : std::max (mixTarget, voice.bodyAMix - rates.bodyAFade);
        level[n] = voice.levelNow;
        bLevel[n] = voice.bLevelNow;
        mix[n] = voice.bodyAMix;
    }

    // Signal: the voice's x from the striker, both bodies and the wire.
    alignas (64) float signal[subBlock];
    const bool wireOn = p[slot::wireOn] > 0.5f;
    const bool steadyMix = mixStartsAtTarget;
    const bool bodyOwnsDrive = voice.striking && voice.striker == Voice::bow && mixTarget >= 1.0f;

    // A leftover wireFeedback forces the sample loop for one more sub-block after the wire is
    // switched off; there it drives body A once and is zeroed, and then this faster path takes
    // over.
    if (! wireOn && voice.wireFeedback == 0.0f && steadyMix && ! bodyOwnsDrive)
    {
        // Nothing feeds back into body A within the sub-block, so the striker runs
        // ahead and each mode rings through the whole sub-block in registers.
        alignas (64) float impulse[subBlock] {}, drive[subBlock] {};
        if (voice.striking)
            for (int n = 0; n < m; ++n)
                voice.excite (impulse[n], drive[n]);

        if (mixTarget >= 1.0f)
            voice.bodyA.stepBlock (impulse, drive, signal, m);
        else
            for (int n = 0; n < m; ++n)
                signal[n] = (impulse[n] + drive[n]) * 0.5f;
    }
    else
    {
        const int wireType = std::clamp ((int) p[slot::wire], 0, 2);
        const float amount = p[slot::wireAmount];
        const float back = p[slot::wireBack];
        // More amount lowers the threshold, from 0.27 at 0 to 0.02 at 1.
        const float buzzThreshold = 0.02f + 0.25f * (1.0f - amount);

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

            float impulseB = 0.0f, driveB = 0.0f;
            if (wireType == 0)
            {
                driveB = 3.0f * amount * x;
            }
            else if (wireType == 1)
            {
                impulseB = 0.7f * amount * impulse;
                driveB = 2.0f * amount * x;
            }
            else
            {
                // The wire rattles only while body A swings past the threshold.
                const float excess = std::abs (x) - buzzThreshold;
                // With amount 0.5 the threshold is 0.145, so x = 0.245 gives impulses of random
                // size up to 0.3, with the sign of x.
                if (excess > 0.0f)
                    impulseB = 0.5f * std::copysign (std::abs (uniformBipolar (voice.wireRandom)) * excess * 6.0f, x);
            }
            const float y = voice.bodyB.step (impulseB, driveB);

            // WIRE BACK: B fed back into A, held near 0.4 by a limiter once it ran hot,
            // and let die over a second once the striker has stopped.
            const float b = back * y * 0.8f;
            // The level is measured after both gains, so the limiter sees the effect of its own
            // correction. wireHot latches until the next strike.
            voice.wireLevel += (std::abs (b * voice.wireGainA * voice.wireGainB) - voice.wireLevel) * rates.k8;
            if (voice.wireLevel > 0.7f)
                voice.wireHot = true;
            // The further above 0.4, the faster the gain falls: at level 0.8 it loses half of k20
            // per sample. Between 0.32 and 0.4 it holds, which keeps it from hunting. The tiny
            // constant lets the recovery actually reach 1.
            if (voice.wireLevel > 0.4f && voice.wireHot)
                voice.wireGainA -= rates.k20 * voice.wireGainA * (1.0f - 0.4f / voice.wireLevel);
            else if (voice.wireGainA < 1.0f && voice.wireLevel < 0.32f)
                voice.wireGainA = std::min (1.0f, voice.wireGainA + (1.0f - voice.wireGainA) * rates.k05 + 1.0e-7f);
            // This second gain fades the loop out after the strike, so that feedback cannot keep a
            // voice alive for good. A new strike clears wireHot, and the gain climbs back.
            if (voice.wireHot && ! voice.striking)
                voice.wireGainB = voice.wireGainB > 1.0e-6f ? voice.wireGainB * rates.d1 : 0.0f;
            else if (voice.wireGainB < 1.0f)
                voice.wireGainB = std::min (1.0f, voice.wireGainB + (1.0f - voice.wireGainB) * rates.k8 + 1.0e-7f);
            voice.wireFeedback = 0.3f * softClip (b * voice.wireGainA * voice.wireGainB);

            // bLevel scales only what is heard of body B; the feedback above uses y before it.
            signal[n] = x + y * bLevel[n];
        }
    }

    // Output: level, soft clip and pan into a scratch pair, so that a voice gone
    // non-finite can be dropped before it reaches the mix.
    alignas (64) float outLeft[subBlock], outRight[subBlock];
    float probe = 0.0f;
    float peak = 0.0f;
    for (int n = 0; n < m; ++n)
    {
        const float unclipped = level[n] * signal[n];
        probe += unclipped * 0.0f; // NaN as soon as one sample is NaN or infinite
        const float v = softClip (unclipped);
        outLeft[n] = gainLeft[n] * v;
        outRight[n] = gainRight[n] * v;
        peak = std::max (peak, std::abs (v));
    }

    // Nothing has reached the mix, sends or meters yet, so returning here drops the whole
    // sub-block. The extra resets matter because endVoice leaves these fields alone, and a bow or
    // breath would pick up the old swell.
    if (! std::isfinite (probe))
    {
        endVoice (voice);
        voice.wireLevel = 0.0f;
        voice.wireGainA = voice.wireGainB = 1.0f;
        voice.swell = voice.exciteState = 0.0f;
        return;
    }

    for (int n = 0; n < m; ++n)
    {
        left[n] += outLeft[n];
        right[n] += outRight[n];
    }

    // An audition goes to the main output only, without sends or pad meter.
    if (! voice.audition)
    {
        const float space = p[slot::space];
        const float echo = p[slot::echo];
        for (int n = 0; n < m; ++n)
        {
            spaceSend[0][n] += outLeft[n] * space;
            spaceSend[1][n] += outRight[n] * space;
            echoSend[0][n] += outLeft[n] * echo;
            echoSend[1][n] += outRight[n] * echo;
        }
    }

    // Bookkeeping: a voice ends 100 ms after it fell silent, never while it is struck.
    voice.peak = peak;
    // The cap keeps the sample count of a very long ring from overflowing int.
    voice.age = std::min (maxAge, voice.age + m);
    if (! voice.striking && peak < silence)
    {
        voice.silentSamples += m;
        // With a limit of 4800 and full sub-blocks the voice ends on the 76th silent one, at 4864
        // samples.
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

void Engine::endVoice (Voice& voice) noexcept
{
    voice.active = false;
    voice.clearBodies();
    voice.wireFeedback = 0.0f;
}

//==============================================================================
void Engine::releaseNote (int note, bool keysMode) noexcept
{
    // In KIT mode notes 36..43 map to pads 0..7. Any other note is matched against KEYS voices in
    // either mode, so a key held across a mode change can still be let go.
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

// Covers idle voices and the audition voice too; trigger sets both flags afresh, so nothing
// carries into the next strike.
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
    // released stays untouched, so the hand damper does not shorten the ring; only a bow or breath
    // begins to die away.
    for (auto& voice : voices)
        if (voice.active && ! voice.keys && ! voice.audition && voice.pad == pad)
            voice.held = false;
}

void Engine::chokeKeysPool() noexcept
{
    for (int i = firstPoolVoice; i < firstPoolVoice + poolSize; ++i)
    {
        voices[i].held = false;
        // The next setupVoice caps these voices' decay at 0.08 s; a new strike on the voice clears
        // the flag.
        voices[i].choked = voices[i].active;
    }
}

} // namespace vesk::tolvane
