// Parameter sets as one undo step: factory presets, kits, RESET, the module and pad
// menus and RANDOM all set many parameters at once through setValues.
#include "processor/VeskTolvaneProcessor.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "ui/history/HistoryPanel.h"

using namespace vesk::tolvane;

float VeskTolvaneProcessor::currentValue (int index) const
{
    const auto* parameter = params[(size_t) index];
    return parameter->convertFrom0to1 (parameter->getValue());
}

VeskTolvaneProcessor::Values VeskTolvaneProcessor::currentValues() const
{
    Values now;
    for (int i = 0; i < numParams; ++i)
        now[(size_t) i] = currentValue (i);
    return now;
}

void VeskTolvaneProcessor::settleHistory()
{
    midiMoves.settle();
    parameters.copyState();
}

void VeskTolvaneProcessor::setValues (const Values& newValues, const juce::String& transactionName)
{
    // MIDI moves still waiting for the tree go in first, as a step of their own; any
    // that arrive meanwhile join this one, which the caller may still add to.
    midiMoves.settle();
    const MidiMoves::Joining joining (midiMoves);
    undoManager.beginNewTransaction (transactionName);

    const Values current = currentValues();

    for (int i = 0; i < numParams; ++i)
    {
        if (! (std::abs (newValues[(size_t) i] - current[(size_t) i]) > 1.0e-6f))
            continue;
        auto* parameter = params[(size_t) i];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValues[(size_t) i]));
        parameter->endChangeGesture();
    }

    // The tree takes the new values now, so their changes land in this transaction
    // rather than in whatever the tree's timer would find open later.
    parameters.copyState();

    // A whole new set of values: MIDI pickup links must catch up with it again.
    if (midiMap != nullptr)
        midiMap->version.fetch_add (1);
}

void VeskTolvaneProcessor::loadFactoryPreset (int index)
{
    const auto& presets = getFactoryPresets();
    if (index < 0 || index >= (int) presets.size())
        return;

    const auto& preset = presets[(size_t) index];
    const Held before = held;

    // A preset never changes the tempo or VAIVEN.
    Values newValues;
    for (int i = 0; i < numParams; ++i)
        newValues[(size_t) i] = i >= global::tempo ? currentValue (i) : preset.values[i];
    setValues (newValues, ui::HistoryPanel::name ("PRESET  " + preset.name));

    held.presetName = preset.name;
    held.program = index;
    held.factory = index;

    for (int slot = 0; slot < numBodies; ++slot)
        held.parts[slot / 2][slot % 2] = factoryPartOrFirst (preset.partNames[slot]);

    held.pattern = preset.pattern;
    held.kitName = {};
    held.sequenceName = {};

    heldChanged();
    addHeldStep (before);
    forgetRoll();
}
