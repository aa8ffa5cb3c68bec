#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{
namespace
{
    // Levels fall by 3 % a block, so a mode's light lingers a moment after it dies.
    void showBody (const EngineBody& body, bool active, float* level, float* frequency) noexcept
    {
        for (int i = 0; i < EngineBody::maxModes; ++i)
        {
            const float fallen = 0.97f * level[i];
            if (i < body.count)
            {
                const float magnitude = active ? std::sqrt (body.stateRe[i] * body.stateRe[i] + body.stateIm[i] * body.stateIm[i])
                                               : 0.0f;
                level[i] = std::max (fallen, magnitude);
                frequency[i] = body.frequency[i];
            }
            else
            {
                level[i] = std::max (0.0f, fallen);
                frequency[i] = 0.0f;
            }
        }
    }
} // namespace

void Engine::showModes (View& shown, const Voice& voice) noexcept
{
    showBody (voice.bodyA, voice.active, shown.modeLevelA, shown.modeFreqA);
    showBody (voice.bodyB, voice.active, shown.modeLevelB, shown.modeFreqB);
}

void Engine::publishView (bool keysMode, int numSamples, std::chrono::steady_clock::time_point started) noexcept
{
    // The editor may be copying the View: then this block's update is skipped, and the
    // pads' peaks keep collecting for the next one.
    const juce::SpinLock::ScopedTryLockType lock (meterLock);
    if (! lock.isLocked())
        return;

    int activeCount = 0;
    for (const auto& voice : voices)
        activeCount += voice.active ? 1 : 0;
    view.activeVoices = activeCount;
    view.step = currentStep;

    for (int pad = 0; pad < numPads; ++pad)
    {
        view.padLevel[pad] = std::max (0.85f * view.padLevel[pad], padPeak[pad]);
        padPeak[pad] = 0.0f;
    }

    // The selected pad's own voice, or in KEYS mode its loudest note, or its audition.
    const int selected = std::clamp (keysPad.load (std::memory_order_relaxed), 0, numPads - 1);
    const Voice* shown = &voices[selected];
    if (keysMode)
        for (int i = firstPoolVoice; i < firstPoolVoice + poolSize; ++i)
            if (voices[i].active && voices[i].pad == selected && voices[i].peak >= shown->peak)
                shown = &voices[i];
    if (voices[auditionVoice].active && voices[auditionVoice].pad == selected)
        shown = &voices[auditionVoice];

    showModes (view, *shown);
    view.strike = shown->active && shown->striking ? std::max (0.2f, shown->amp) : 0.8f * view.strike;

    // The share of the block's duration this block took to render.
    const double spent = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    const double duration = std::max (1.0e-6, numSamples / sampleRate);
    view.cpuLoad = 0.9f * view.cpuLoad + 0.1f * (float) (spent / duration);
}

} // namespace vesk::tolvane
