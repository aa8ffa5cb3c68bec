#pragma once

#include "core/engine/EngineBody.h"
#include "core/engine/EngineVoice.h"
#include "core/dsp/LinearRamp.h"
#include "core/params/ParamBounds.h"
#include "core/params/Part.h"
#include "core/params/Pattern.h"
#include "core/effects/SpaceReverb.h"
#include "core/effects/TapeEcho.h"
#include "core/params/Transport.h"
#include "core/engine/View.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <chrono>

namespace vesk::tolvane
{

// The sound engine: 17 voices over the eight pads' builds, the parts they sound, the
// staging block through which the message thread hands parts, the pattern, hits and
// auditions to the audio thread, the pattern clock, the SPACE reverb and the ECHO on
// shared sends, the output stage and the meter snapshot. Everything lives in fixed
// members sized at construction or in prepare, so the audio thread never allocates.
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

        void aim (float newTarget, int rampSamples) noexcept { ramp::aim (newTarget, now, target, step, steps, rampSamples); }
        void snap (float newTarget) noexcept { ramp::snap (newTarget, now, target, steps); }
        void advance() noexcept { ramp::move (now, target, step, steps); }
        bool running() const noexcept { return steps > 0; }
    };

    // A sub-block of one send: left and right, from the sub-block's start.
    using SendBuffer = float[2][subBlock];

    Engine();

    // Sets the rate, sizes and clears the reverb and the echo, returns every voice to
    // idle and lets the first block take the effect switches, levels and output gain
    // without fading. Allocates: call it while audio is stopped.
    void prepare (double newSampleRate, int maxBlock);

    // Renders one block into channels 0 (left) and 1 (right) of buffer, which holds
    // only this engine's output afterwards; a one-channel buffer gets the left signal
    // alone. values are the 290 parameters of this block, as a processor, a preset or a
    // shore gives them: each is read only after a value that is not finite has become
    // its default and every value has been clamped to its range. Audio thread only: it
    // takes the staged items with a try-lock, allocates nothing and never waits.
    void process (const float* values, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                  const Transport& transport) noexcept;

    // Staging, message thread only: each call enters stagingLock, copies one item and
    // leaves it for the next block whose try-lock succeeds. A later staging of the same
    // item before that block replaces the earlier one.
    void stagePart (int pad, int body, const Part& part);  // body 0 = A, 1 = B
    void stagePart (int bodySlot, const Part& part);       // bodySlot = 2 * pad + body
    void stagePattern (const Pattern& newPattern);
    void stageAudition (const Part& part, int pad, int body, float velocity);
    // A strike (on) or a release (off) from a pad; dropped while 64 hits wait.
    void pushHit (int pad, float velocity, bool on);

    // Audio thread, for a block in which this engine does not run: forgets the queued
    // hits so they never play late. Does nothing when the staging lock is busy.
    void discardHits() noexcept;

    // Starts a strike on the pad's voice, a KEYS pool voice or the audition voice.
    void trigger (const float* values, int pad, float velocity, int note, bool keys,
                  float position, bool audition, float pitch) noexcept;

    // Takes a voice's pitch, damper, strike length, pan and both bodies from the values.
    void setupVoice (Voice& voice, const float* values) noexcept;

    // Renders numSamples (at most subBlock) of an active voice, adds them into left and
    // right (from the sub-block's start) and into the two sends, then does the voice's
    // end-of-sub-block bookkeeping and raises meterPeaks[pad]. Call setupVoice first.
    // A voice whose output turns NaN or infinite ends at once and adds nothing.
    void renderVoice (Voice& voice, const float* values, float* left, float* right,
                      SendBuffer& spaceOut, SendBuffer& echoOut, float* meterPeaks,
                      int numSamples) noexcept;

    // Sets up and renders every active voice as setupVoice and renderVoice would, one
    // after the other, with the same result: their bodies step two voices at a time.
    void renderVoices (const float* values, float* left, float* right, SendBuffer& spaceOut, SendBuffer& echoOut,
                       float* meterPeaks, int numSamples) noexcept;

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
    vesk::SpaceReverb reverb;
    vesk::TapeEcho echo;
    Ramp outputRamp;
    Ramp spaceRamp;
    Ramp echoRamp;
    float spaceGain = -1.0f;
    float echoGain = -1.0f;
    bool outputRampReady = false;
    float outputDecibels = 0.0f; // the OUTPUT that outputGain was worked out from
    float outputGain = 0.0f;
    bool outputGainKnown = false;
    // Every voice adds into the sends in whole registers, each voice's loads just after
    // the last one's stores: one that spans two cache lines cannot take the value
    // straight from the store before it.
    alignas (64) SendBuffer spaceSend {};
    alignas (64) SendBuffer echoSend {};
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
        float caseFade = 0.0f;       // SPACE and ECHO switch gain moved per sample: a 20 ms fade
        float k5 = 0.0f;             // one-pole coefficient at 5 Hz: the bowed voices' offset
    };

    // What a block takes from the staging block, so the lock is held only for copies.
    struct Taken
    {
        Hit hits[maxHits];
        int hitCount = 0;
        int auditionPad = -1; // -1: no audition this block
        float auditionVelocity = 0.0f;
    };

    struct WireSettings
    {
        int type;          // 0 LEAN, 1 SYMPATHY, 2 BUZZ
        float amount;
        float back;
        float buzzThreshold;

        // How hard LEAN or SYMPATHY drives body B with body A's signal.
        float driveGain() const noexcept { return (type == 0 ? 3.0f : 2.0f) * amount; }
        // How much of the striker's impulse SYMPATHY hands on to body B.
        float sympathy() const noexcept { return 0.7f * amount; }
    };

    // A voice's sub-block from its start to its mix: what the start decided, and the
    // runs its bodies step over, so that the bodies of several voices can step between.
    struct VoiceRun
    {
        bool open = false;   // the bodies step the whole sub-block at once, else sample by sample at the finish
        bool excited = false; // the striker ran in it
        bool stepsA = false; // open, and body A rings on or is struck
        bool stepsB = false; // open, and the wire drives body B
        bool wireOn = false;
        int stoppedFrom = 0; // the sample from which the striker had stopped
        float mixTarget = 1.0f;
        WireSettings wire {};
        alignas (64) float impulse[subBlock];
        alignas (64) float drive[subBlock]; // body A's, then body B's
        alignas (64) float impulseB[subBlock];
        alignas (64) float signal[subBlock];
        alignas (64) float y[subBlock];
    };

    void takeStaged (Taken& taken) noexcept;
    // Fills events with the pattern steps due in the next numSamples and moves the clock.
    void runPatternClock (const float* values, const Transport& transport, int numSamples) noexcept;
    void handleMidi (const juce::MidiMessageMetadata& event, const float* values, bool keysMode, int pad) noexcept;
    // SPACE and ECHO over a sub-block: their sends in, their wet signal added into left and right.
    void runSpace (const float* values, float* left, float* right, int numSamples) noexcept;
    void runEcho (const float* values, const Transport& transport, float* left, float* right, int numSamples) noexcept;
    // OUTPUT gain and the soft clip from the sub-block's mix into the buffer's channels
    // (either may be null).
    void runOutputStage (const float* values, const float* left, const float* right,
                         float* outLeft, float* outRight, int numSamples) noexcept;
    void publishView (bool keysMode, int numSamples, std::chrono::steady_clock::time_point started) noexcept;

    void computeRateConstants() noexcept;
    // A voice's sub-block in three steps: its controls, striker and (for BODY A off) its
    // signal; the bodies of the voices given (two voices at a time); and the rest of
    // its signal, its mix and its bookkeeping.
    void startVoice (Voice&, const float* values, VoiceRun&, int numSamples) noexcept;
    void stepBodies (Voice* const* sounding, int count, int numSamples) noexcept; // sounding[i] runs voiceRuns[i]
    void finishVoice (Voice&, const float* values, VoiceRun&, float* left, float* right, SendBuffer* spaceOut,
                      SendBuffer* echoOut, float* meterPeaks, int numSamples) noexcept;
    // renderVoices with a send that no effect reads this sub-block given as null: it
    // gets nothing.
    void renderVoicesInto (const float* values, float* left, float* right, SendBuffer* spaceOut, SendBuffer* echoOut,
                           float* meterPeaks, int numSamples) noexcept;
    // Whether a switched effect at this switch and fade gain renders its send this sub-block.
    static bool hearsSend (bool on, float gain) noexcept { return gain < 0.0f ? on : on || gain > 0.0f; }
    void wireInputs (Voice&, VoiceRun&, int numSamples) noexcept;
    // The wire's bookkeeping when body A does not hear itself within the sub-block; body
    // B's output, still to join the signal, or null.
    const float* finishOpenLoop (Voice&, const VoiceRun&, int numSamples) noexcept;
    // The voice's signal sample by sample, for the WIRE BACK loop, a bow or a BODY A fade.
    void renderClosedLoop (Voice&, bool wireOn, const WireSettings&, const ramp::Values& bLevel, const float* mix,
                           float* signal, int numSamples) noexcept;
    // Body B's impulse and drive from body A's signal, by wire type.
    static void wireInto (const WireSettings&, juce::Random& wireRandom, float x, float impulse,
                          float& impulseB, float& driveB) noexcept;
    // The WIRE BACK limiter and the feedback into body A's next sample.
    void wireBack (Voice&, float y, float back, bool strikerStopped) const noexcept;
    Voice& chooseVoice (int pad, int note, bool keys, bool audition) noexcept;
    void endVoice (Voice& voice) noexcept;

    Taken takenThisBlock; // a member, so that a block does not clear all of its room
    VoiceRun voiceRuns[numVoices];

    // Raised whenever a part reaches live[] or auditionPart from the staging block, so
    // that a voice's set-up sees a new part without comparing its modes.
    std::uint32_t partVersion[16] {};
    std::uint32_t auditionVersion = 0;

    // Raises a pad's version whenever its block values differ from the last block's.
    void notePadValues() noexcept;

    RateConstants rates;
    const ParamBounds& paramBounds;  // built by the constructor, off the audio thread
    float blockValues[numParams] {}; // this block's values, made safe to read
    float padValuesSeen[numPads][slotsPerPad] {}; // each pad's block values at its version
    std::uint64_t padValuesVersion[numPads] {};

    JUCE_DECLARE_NON_COPYABLE (Engine)
};

} // namespace vesk::tolvane
