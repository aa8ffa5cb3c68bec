// Every edit of the held state is one undo step holding the whole state before and
// after it. The engines never read the held state: they get copies through their
// staging, under their own locks, one item at a time.
#include "processor/VeskTolvaneProcessor.h"
#include "ui/history/HistoryPanel.h"

using namespace vesk::tolvane;

void VeskTolvaneProcessor::heldStep (const juce::String& label, const std::function<void (Held&)>& change)
{
    undoManager.beginNewTransaction (ui::HistoryPanel::name (label));
    const Held before = held;
    change (held);
    heldChanged();
    addHeldStep (before);
}

void VeskTolvaneProcessor::addHeldStep (const Held& before)
{
    // Undo and redo put back everything stored but the selected pad: the pad the user
    // is looking at stays, whatever pad the step was made on.
    struct HeldSwap : juce::UndoableAction
    {
        HeldSwap (VeskTolvaneProcessor& ownerToUse, const Held& stateBefore, const Held& stateAfter)
            : owner (ownerToUse), before (stateBefore), after (stateAfter) {}

        bool perform() override
        {
            if (skipFirst) // the live state already is after
            {
                skipFirst = false;
                return true;
            }
            put (after);
            return true;
        }

        bool undo() override
        {
            put (before);
            return true;
        }

        // Every step stores two whole held states, whatever it changed.
        int getSizeInUnits() override { return 400; }

        void put (const Held& state)
        {
            const int selectedPad = owner.held.selectedPad;
            owner.held = state;
            owner.held.selectedPad = selectedPad;
            owner.heldChanged();
        }

        VeskTolvaneProcessor& owner;
        Held before;
        Held after;
        bool skipFirst = true;
    };

    undoManager.perform (new HeldSwap (*this, before, held));
}

void VeskTolvaneProcessor::heldChanged()
{
    for (int slot = 0; slot < numBodies; ++slot)
    {
        const auto& part = held.parts[slot / 2][slot % 2].part;
        engineA.stagePart (slot, part);
        engineB.stagePart (slot, part);
    }

    const int keysPad = juce::jlimit (0, numPads - 1, held.selectedPad);
    for (auto* engine : { &engineA, &engineB })
    {
        engine->stagePattern (held.pattern);
        engine->keysPad.exchange (keysPad);
    }
}

void VeskTolvaneProcessor::setPart (int pad, int body, const NamedPart& part)
{
    if (pad < 0 || pad >= numPads)
        return;

    const int side = body == 0 ? 0 : 1;
    heldStep ("PART  " + part.name + " ON " + juce::String (pad + 1) + (side == 0 ? " A" : " B"),
              [&] (Held& h) { h.parts[pad][side] = part; });
}

void VeskTolvaneProcessor::strike (int pad, float velocity)
{
    engineA.pushHit (pad, velocity, true);
    engineB.pushHit (pad, velocity, true);
}
