// The staging block: the message thread copies items in under stagingLock, the audio
// thread takes them out under a try-lock, so it never waits for an edit to finish.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <algorithm>

namespace vesk::tolvane
{

void Engine::stagePart (int pad, int body, const Part& part)
{
    if (pad < 0 || pad >= numPads || body < 0 || body > 1)
        return;
    stagePart (2 * pad + body, part);
}

void Engine::stagePart (int bodySlot, const Part& part)
{
    if (bodySlot < 0 || bodySlot >= 2 * numPads)
        return;
    const juce::SpinLock::ScopedLockType lock (stagingLock);
    staged[bodySlot] = part;
    partDirty[bodySlot] = true;
}

void Engine::stagePattern (const Pattern& newPattern)
{
    const juce::SpinLock::ScopedLockType lock (stagingLock);
    stagedPattern = newPattern;
    patternDirty = true;
}

void Engine::stageAudition (const Part& part, int pad, int body, float velocity)
{
    const juce::SpinLock::ScopedLockType lock (stagingLock);
    stagedAudition = part;
    auditionPad = std::clamp (pad, 0, numPads - 1);
    auditionBodyRequest = body == 1 ? 1 : 0;
    auditionVelocity = velocity;
}

void Engine::pushHit (int pad, float velocity, bool on)
{
    const juce::SpinLock::ScopedLockType lock (stagingLock);
    if (hitCount >= maxHits)
        return;
    hitQueue[hitCount++] = { pad, on ? velocity : 0.0f, on };
}

void Engine::discardHits() noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (stagingLock);
    if (lock.isLocked())
        hitCount = 0;
}

void Engine::takeStaged (Taken& taken) noexcept
{
    taken.hitCount = 0;
    taken.auditionPad = -1;

    // A busy lock means an edit is being copied in: everything waits for a later block.
    const juce::SpinLock::ScopedTryLockType lock (stagingLock);
    if (! lock.isLocked())
        return;

    for (int i = 0; i < 2 * numPads; ++i)
    {
        if (partDirty[i])
        {
            live[i] = staged[i];
            partDirty[i] = false;
            ++partVersion[i];
        }
    }

    if (patternDirty)
    {
        pattern = stagedPattern;
        patternDirty = false;
    }

    std::copy (hitQueue, hitQueue + hitCount, taken.hits);
    taken.hitCount = hitCount;
    hitCount = 0;

    if (auditionPad >= 0)
    {
        auditionPart = stagedAudition;
        ++auditionVersion;
        auditionBody = auditionBodyRequest;
        taken.auditionPad = auditionPad;
        taken.auditionVelocity = auditionVelocity;
        auditionPad = -1;
    }
}

} // namespace vesk::tolvane
