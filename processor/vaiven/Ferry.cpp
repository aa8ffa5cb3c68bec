/*
 * Passes shore values between threads through two sets of arrays and a version count. publish and
 * withdraw change the writer's set under the lock and raise version; takeShores copies across when
 * version differs from seenVersion. The constructor sizes both sets, so no later copy allocates.
 */
#include "processor/vaiven/Ferry.h"

#include <algorithm>

namespace vesk::vaiven
{

int Ferry::kindOf (int index)
{
    using namespace tolvane;
    // Leans on parameter order: one added between playMode and swing, or after output, stays with
    // the knobs.
    if ((index >= global::playMode && index <= global::swing) || index >= global::output)
        return untouched;
    return getParamSpec (index).kind == ParamSpec::realKind ? continuous : stepped;
}

Ferry::Ferry()
{
    kind.resize ((size_t) tolvane::numParams);
    for (int i = 0; i < tolvane::numParams; ++i)
        kind[(size_t) i] = kindOf (i);

    for (int s = 0; s < tolvane::numShores; ++s)
    {
        shoreValues[s].assign ((size_t) tolvane::numParams, 0.0f);
        audioValues[s].assign ((size_t) tolvane::numParams, 0.0f);
    }
}

void Ferry::publish (int k, const float* normalised) noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    std::copy (normalised, normalised + tolvane::numParams, shoreValues[k].begin());
    shoreOn[k] = true;
    ++version;
}

void Ferry::withdraw (int k) noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    shoreOn[k] = false;
    ++version;
}

void Ferry::takeShores() noexcept
{
    const juce::SpinLock::ScopedTryLockType hold (lock);
    // A missed lock leaves seenVersion behind, so the next call tries again.
    if (! hold.isLocked() || version == seenVersion)
        return;

    for (int k = 1; k < tolvane::numShores; ++k)
    {
        audioOn[k] = shoreOn[k];
        // An emptied shore keeps its old audioValues; only audioOn marks it empty.
        if (shoreOn[k])
            std::copy (shoreValues[k].begin(), shoreValues[k].end(), audioValues[k].begin());
    }
    seenVersion = version;
}

} // namespace vesk::vaiven
