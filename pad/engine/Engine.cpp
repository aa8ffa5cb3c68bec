/*
 * Keeps the pad's settings in a child of the parameter state, resolves its four slots to target
 * parameters, and brackets a touch with change gestures on them. Getters look the child up through
 * settings() on each call, so they follow a replaced state. Setters go through set(), which raises
 * the changes counter, as edits to the tree from elsewhere do. Axis moves and a replaced state
 * only raise flags in their callbacks.
 */
#include "pad/engine/Engine.h"

#include "core/params/FileValues.h"
#include "core/params/UserFolders.h"
#include "pad/engine/SettingKeys.h"

#include <algorithm>
#include <cmath>

namespace vesk::pad
{

const SettingKeys& settingKeys()
{
    static const SettingKeys keys;
    return keys;
}

juce::File Engine::Setup::defaultUserTemplateFile()
{
    return vesk::tolvane::getProductFolder().getChildFile ("Pad Templates.xml");
}

Engine::Engine (juce::AudioProcessorValueTreeState& tree, Setup s)
    : parameters (tree), setup (std::move (s))
{
    for (int i = 0; i < 4; ++i)
    {
        axisIds[(size_t) i] = setup.idPrefix + axisLetter (i);
        // An unknown ID gives a null pointer here, which axisValue reads as 0.
        axes[(size_t) i] = parameters.getParameter (axisIds[(size_t) i]);
        parameters.addParameterListener (axisIds[(size_t) i], this);
        lastValue[(size_t) i] = axisValue (i);
    }

    random.setSeedRandomly();
    ensureSetup();
    // On the tree's own state object, not a copy: a replaced state keeps its listeners
    // and tells them through valueTreeRedirected.
    parameters.state.addListener (this);
    // About 62 ticks a second, started once the listeners and the setup are in place.
    startTimer (16);
}

Engine::~Engine()
{
    // The timer and both kinds of listener hold a pointer to this object, so they must go before
    // its members do.
    stopTimer();
    parameters.state.removeListener (this);
    for (const auto& id : axisIds)
        parameters.removeParameterListener (id, this);
}

juce::ValueTree Engine::settings()
{
    const auto& k = settingKeys();
    auto pad = parameters.state.getChildWithName (k.pad);
    if (! pad.isValid())
    {
        // Even a read can create the child. It is added without the undo manager, so that this is
        // not an undo step of its own.
        pad = juce::ValueTree (k.pad);
        parameters.state.appendChild (pad, nullptr);
    }
    return pad;
}

bool Engine::isOn()      { return settings().getProperty (settingKeys().on, true); }
bool Engine::isCorners() { return settings().getProperty (settingKeys().corners, false); }
bool Engine::isDriveOn() { return settings().getProperty (settingKeys().drive, false); }
bool Engine::isHold()    { return settings().getProperty (settingKeys().hold, false); }

bool Engine::cornerDown (int corner)
{
    return settings().getProperty (settingKeys().d[(size_t) juce::jlimit (0, 3, corner)], false);
}

double Engine::number (const juce::Identifier& key, double fallback, double lo, double hi)
{
    // Clamped at each read and not written back: a stored rate that reads as 9 gives 5. The int
    // getters then drop any fraction, so 2.7 gives 2.
    return juce::jlimit (lo, hi, vesk::filevalues::number (settings().getProperty (key), fallback));
}

int Engine::driveRate()    { return (int) number (settingKeys().rate, 2.0, 0.0, 5.0); }
int Engine::driveShape()   { return (int) number (settingKeys().shape, 0.0, 0.0, 5.0); }
double Engine::driveSize() { return number (settingKeys().size, 0.7, 0.1, 1.0); }

// Settings name a target by parameter ID, not by index, so a reordered target list still resolves.
// An empty or unknown ID gives -1.
int Engine::findTarget (const juce::Identifier& key)
{
    const auto id = settings().getProperty (key).toString();
    if (id.isEmpty())
        return -1;

    for (size_t i = 0; i < setup.targets.size(); ++i)
        if (auto* p = setup.targets[i]; p != nullptr && p->getParameterID() == id)
            return (int) i;
    return -1;
}

int Engine::axisTarget (int axis)     { return findTarget (settingKeys().t[(size_t) juce::jlimit (0, 3, axis)]); }
int Engine::cornerTarget (int corner) { return findTarget (settingKeys().c[(size_t) juce::jlimit (0, 3, corner)]); }
int Engine::target (int slot)         { return isCorners() ? cornerTarget (slot) : axisTarget (slot); }

void Engine::set (const juce::Identifier& key, const juce::var& value)
{
    settings().setProperty (key, value, parameters.undoManager);
    // A changed value also reaches valueTreePropertyChanged, so one call can raise the counter
    // twice: compare it for a difference, not for a number of edits.
    ++changes;
}

void Engine::setDrive (bool on)
{
    // Without this, switching on a running drive again would move its centre and restart its
    // phase.
    if (on == isDriveOn())
        return;

    if (on)
        recentreDrive();
    else
        endTouch();
    set (settingKeys().drive, on);
}

void Engine::setHold (bool on)
{
    set (settingKeys().hold, on);
}

float Engine::axisValue (int axis) const
{
    // The index is not clamped here: callers must pass 0..3.
    auto* p = axes[(size_t) axis];
    return p != nullptr ? p->getValue() : 0.0f;
}

void Engine::beginTouch()
{
    if (touchOpen)
        return;

    touchOpen = true;
    touchStartX = axisValue (0);
    touchStartY = axisValue (1);
    touched.clear();

    for (int slot = 0; slot < 4; ++slot)
    {
        const auto t = target (slot);
        // Two slots may name the same parameter, which must get one gesture only. The value kept
        // is the one from before the touch.
        const auto taken = std::any_of (touched.begin(), touched.end(),
                                        [t] (const auto& entry) { return entry.first == t; });
        if (t >= 0 && ! taken)
            touched.emplace_back (t, setup.targets[(size_t) t]->getValue());
    }

    for (const auto& entry : touched)
        setup.targets[(size_t) entry.first]->beginChangeGesture();
}

void Engine::endTouch()
{
    if (! touchOpen)
        return;

    touchOpen = false;
    // Goes by the list from beginTouch, not the current slots, so each gesture ends on the
    // parameter it began on even if a slot was reassigned or the mode switched meanwhile.
    for (const auto& entry : touched)
        setup.targets[(size_t) entry.first]->endChangeGesture();
    touched.clear();
    ++changes;
}

void Engine::recentreDrive()
{
    centreX = axisValue (0);
    centreY = axisValue (1);
    phase = 0.0;
    driftStep = -1;
}

juce::RangedAudioParameter* Engine::targetAt (int t) const
{
    return t >= 0 && t < (int) setup.targets.size() ? setup.targets[(size_t) t] : nullptr;
}

juce::String Engine::valueText (int t, float value) const
{
    const auto* p = targetAt (t);
    if (p == nullptr)
        return {};

    const auto text = p->getText (value, 12).trim();
    const auto label = p->getLabel().trim();
    // A text that already carries its unit is left alone: "50 %" stays, while "50" with the label
    // "%" becomes "50 %".
    if (label.isEmpty() || text.endsWithIgnoreCase (label))
        return text;
    return text + " " + label;
}

void Engine::parameterChanged (const juce::String& parameterID, float)
{
    // May run on the audio thread: compare and raise a flag, nothing more.
    if (ignoreAxisChanges.load (std::memory_order_relaxed))
        return;

    for (size_t i = 0; i < axisIds.size(); ++i)
    {
        if (parameterID == axisIds[i])
        {
            // A flag, not a count: several moves of one axis before it is read merge into one.
            dirty[i].store (true);
            return;
        }
    }
}

void Engine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // The listener sits on the whole state, so edits to other children arrive here too and are
    // passed over.
    if (tree.hasType (settingKeys().pad))
        ++changes;
}

void Engine::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType (settingKeys().pad))
        ++changes;
}

void Engine::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    if (child.hasType (settingKeys().pad))
        ++changes;
}

void Engine::valueTreeRedirected (juce::ValueTree&)
{
    // The old pad child went with the old state. settings() finds the new one by itself; the flag
    // marks that the rest has to catch up.
    resync.store (true);
    ++changes;
}

} // namespace vesk::pad
