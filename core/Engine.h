#pragma once

#include "EngineBody.h"
#include "EngineVoice.h"
#include "Part.h"
#include "Pattern.h"
#include "Transport.h"
#include "View.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace vesk::tolvane
{

// The sound engine: 17 voices over the eight pads' builds, the parts they sound, the
// staging block through which the message thread hands parts, the pattern, hits and
// auditions to the audio thread, the pattern clock's state and the meter snapshot.
// Everything lives in fixed members, so the audio thread never allocates.
class Engine
{
public:
    using Body = EngineBody;
    using Voice = EngineVoice;

    static constexpr int numVoices = 17;
    static constexpr int firstPoolVoice = 8; // 8..15 the KEYS pool
    static constexpr int poolSize = 8;
    static constexpr int auditionVoice = 16;
    static constexpr int subBlock = 64;      // parameters are read once per sub-block
    static constexpr int maxHits = 64;
    static constexpr int maxEvents = 64;

    // One strike (on) or release (off, velocity 0) from a pad.
    struct Hit
    {
        int pad = 0;
        float velocity = 0.0f;
        bool on = false;
    };

    // A pattern step due in the current block.
    struct StepEvent
    {
        int offset = 0; // sample in the block
        int pad = 0;
        float level = 0.0f;
        float position = -1.0f;
        float pitch = 0.0f;
    };

    // A linear ramp toward a target, moved once per sample.
    struct Ramp
    {
        float now = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
        int steps = 0;
    };

    // A sub-block of one send: left and right, from the sub-block's start.
    using SendBuffer = float[2][subBlock];

    Engine();

    // Sets the rate and returns every voice to idle. Not for the audio thread.
    void prepare (double newSampleRate, int maxBlock);

    // Starts a strike on the pad's voice, a KEYS pool voice or the audition voice.
    void trigger (const float* values, int pad, float velocity, int note, bool keys,
                  float position, bool audition, float pitch) noexcept;

    // Takes a voice's pitch, damper, strike length, pan and both bodies from the values.
    void setupVoice (Voice& voice, const float* values) noexcept;

    // Renders numSamples (at most subBlock) of an active voice, adds them into left and
    // right (from the sub-block's start) and into the two sends, then does the voice's
    // end-of-sub-block bookkeeping and raises padPeak[pad]. Call setupVoice first.
    // A voice whose output turns NaN or infinite ends at once and adds nothing.
    void renderVoice (Voice& voice, const float* values, float* left, float* right,
                      SendBuffer& spaceSend, SendBuffer& echoSend, float* padPeak,
                      int numSamples) noexcept;

    // A note let go: KIT-mode notes 36..43 release their pad's voices, every other
    // note the KEYS voices playing it.
    void releaseNote (int note, bool keysMode) noexcept;

    // Controller 120 or 123: every voice is let go.
    void releaseAll() noexcept;

    // A pad's release from the pads: its voices stop sustaining, nothing more.
    void releasePad (int pad) noexcept;

    // KEYS mode or the keys pad changed: the pool's voices ring out quickly.
    void chokeKeysPool() noexcept;

    // Fills the View's mode meters from a voice's two bodies (once per block).
    static void showModes (View& view, const Voice& voice) noexcept;

    double sampleRate = 48000.0;
    Voice voices[numVoices];
    Part live[16];
    Part auditionPart;
    int auditionBody = 0;
    juce::SpinLock stagingLock;
    Part staged[16];
    bool partDirty[16] {};
    Pattern stagedPattern;
    Pattern pattern;
    bool patternDirty = false;
    Part stagedAudition;
    int auditionPad = -1;
    int auditionBodyRequest = 0;
    float auditionVelocity = 0.0f;
    Hit hitQueue[maxHits];
    int hitCount = 0;
    std::atomic<int> keysPad { 0 };
    std::atomic<bool> running { false };
    double clockPosition = 0.0;
    bool lastKeysMode = false;
    int lastKeysPad = 0;
    Ramp outputRamp;
    Ramp spaceRamp;
    Ramp echoRamp;
    float spaceGain = -1.0f;
    float echoGain = -1.0f;
    bool outputRampReady = false;
    juce::SpinLock meterLock;
    View view;
    float padPeak[8] {};
    int currentStep = -1;
    juce::Random stepRandom { 0x544F4C56 }; // "TOLV"
    StepEvent events[maxEvents];
    int eventCount = 0;

private:
    // What depends only on the rate, worked out once in prepare.
    struct RateConstants
    {
        int rampSamples = 720;       // 15 ms of level, pan and gain ramps
        float bodyAFade = 0.0f;      // BODY A mix moved per sample: a 10 ms fade
        int silenceLimit = 4800;     // 100 ms of silence ends a voice
        float k8 = 0.0f, k20 = 0.0f, k05 = 0.0f; // one-pole coefficients at 8, 20, 0.5 Hz
        float d1 = 0.0f;             // a one-second decay per sample
    };

    struct WireSettings;

    void computeRateConstants() noexcept;
    // The voice's signal for a sub-block when body A does not hear itself within it.
    void renderOpenLoop (Voice&, bool wireOn, const WireSettings&, const float* bLevel, float mix,
                         float* signal, int numSamples) noexcept;
    // The voice's signal sample by sample, for the WIRE BACK loop, a bow or a BODY A fade.
    void renderClosedLoop (Voice&, bool wireOn, const WireSettings&, const float* bLevel, const float* mix,
                           float* signal, int numSamples) noexcept;
    // Body B's impulse and drive from body A's signal, by wire type.
    static void wireInto (const WireSettings&, juce::Random& wireRandom, float x, float impulse,
                          float& impulseB, float& driveB) noexcept;
    // The WIRE BACK limiter and the feedback into body A's next sample.
    void wireBack (Voice&, float y, float back, bool strikerStopped) const noexcept;
    Voice& chooseVoice (int pad, int note, bool keys, bool audition) noexcept;
    void endVoice (Voice& voice) noexcept;

    RateConstants rates;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};

} // namespace vesk::tolvane
