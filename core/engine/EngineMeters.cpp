#include "core/engine/Engine.h"
#include "core/dsp/FourLanes.h"
#include "core/params/ParamSpec.h"

#include <algorithm>

#include <xmmintrin.h>

namespace vesk::tolvane
{
namespace
{
    // Levels fall by 3 % a block, so a mode's light lingers a moment after it dies. Four
    // modes at a time; a mode past the body's count shows only its fall.
    void showBody (const EngineBody& body, bool active, float* level, float* frequency) noexcept
    {
        using dsp::FourLanes;
        const FourLanes::Bits lane { 0, 1, 2, 3 };
        const FourLanes zero = FourLanes::all (0.0f);
        for (int i = 0; i < EngineBody::maxModes; i += 4)
        {
            const FourLanes fallen = FourLanes::all (0.97f) * FourLanes::load (level + i);
            const FourLanes::Bits sounding = lane + i < FourLanes::allBits (body.count);
            const FourLanes re = FourLanes::load (body.stateRe + i), im = FourLanes::load (body.stateIm + i);
            const FourLanes magnitude = active ? FourLanes { (FourLanes::Values) _mm_sqrt_ps ((__m128) (re * re + im * im).v) } : zero;
            // std::max (a, b) is a < b ? b : a
            const FourLanes kept = FourLanes::select (fallen.v < magnitude.v, magnitude, fallen);
            const FourLanes fading = FourLanes::select (zero.v < fallen.v, fallen, zero);
            FourLanes::select (sounding, kept, fading).store (level + i);
            FourLanes::select (sounding, FourLanes::load (body.frequency + i), zero).store (frequency + i);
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
