/*
 * Keeps a voice's mode display up to date: each mode's level jumps up with its ring and sinks back
 * block by block, and its frequency is written beside it for both bodies.
 */
#include "Engine.h"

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
                // The length of the complex state follows the mode's envelope; its imaginary part
                // alone, which is what sounds, would swing through zero twice a cycle.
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

} // namespace vesk::tolvane
