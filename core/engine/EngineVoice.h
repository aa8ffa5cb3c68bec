#pragma once

#include "core/engine/EngineBody.h"
#include "core/params/ParamSpec.h"
#include "core/params/Part.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace vesk::tolvane
{

// One sounding build: a striker exciting body A, a wire that may carry it to body B,
// and the ramps that mix and pan the result. The engine owns 17 of these in a fixed
// array and drives them; the record keeps everything a voice needs between samples.
struct EngineVoice
{
    enum Striker : int { hit = 0, mallet, scrape, bow, breath, drop, touch };

    int pad = 0;
    int note = -1;
    bool keys = false;
    bool audition = false;
    float noteHz = 0.0f;
    float position = -1.0f; // -1: the pad's own A POSITION
    float pitch = 0.0f;     // semitones on top of the pad's tuning
    bool released = false;
    bool choked = false;

    int striker = hit;
    float amp = 0.0f;
    float hardness = 0.0f;
    float grit = 0.0f;
    int strikeSample = 0;
    int strikeLength = 1;
    bool held = false;
    bool striking = false;
    float exciteState = 0.0f;
    float excitePole = 0.0f;
    float swell = 0.0f;
    float offset = 0.0f; // BOW and BREATH: the push the voice's output carries, followed at 5 Hz
    int contact = 2;
    int nextBounce = 0;
    float bounceGap = 0.0f;
    float bounceAmp = 1.0f;
    const Part* touchPart = nullptr;
    double touchStep = 1.0;
    juce::Random strikeRandom { 1 };

    EngineBody bodyA;
    EngineBody bodyB;
    float wireFeedback = 0.0f;
    float wireLevel = 0.0f;
    float wireGainA = 1.0f;
    float wireGainB = 1.0f;
    bool wireHot = false;

    float peak = 0.0f;
    int silentSamples = 0;
    int age = 0;
    bool active = false;
    float panLeft = 1.0f, panRight = 1.0f; // the pan law's gains at the set-up's pan
    float levelNow = 0.0f, levelTarget = 0.0f, levelStep = 0.0f;
    int levelSteps = 0;
    float bLevelNow = 0.0f, bLevelTarget = 0.0f, bLevelStep = 0.0f;
    int bLevelSteps = 0;
    float panNow = 0.0f, panTarget = 0.0f, panStep = 0.0f;
    int panSteps = 0;
    float bodyAMix = 1.0f;
    bool fresh = true;
    juce::Random wireRandom { 101 };

    // What the engine's last set-up of the voice was given: the pad's parameters, the
    // voice's own and the versions of its parts. A set-up with nothing new changes
    // nothing, and then costs only a comparison. No member leaves padding, so the
    // record compares byte by byte.
    struct SetupInputs
    {
        float parameters[slotsPerPad];
        struct Own // the voice's own
        {
            float noteHz, position, pitch;
            std::int32_t pad, keys, audition, released, choked, auditionBody;
            std::uint32_t partA, partB;
        } own;
    };
    static_assert (sizeof (SetupInputs) == (slotsPerPad + 3 + 6 + 2) * 4);
    SetupInputs setupInputs {};
    bool setupKnown = false; // setupInputs hold the last set-up; false after a strike
    // The version of the engine's block values for the pad at the last set-up, when it
    // was given those values: while it stands, so do the pad's parameters.
    std::uint64_t setupVersion = 0;
    bool setupVersionKnown = false;

    // The striker's next sample: impulse K into body A's strike gains and drive I into
    // its drive gains. Advances the striker and ends it by its model's rule.
    void excite (float& impulse, float& drive) noexcept;

    // Both bodies fall silent at once, and with them the offset they carried.
    void clearBodies() noexcept
    {
        bodyA.clearState();
        bodyB.clearState();
        offset = 0.0f;
    }
};

} // namespace vesk::tolvane
