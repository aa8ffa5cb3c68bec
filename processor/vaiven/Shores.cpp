// The VAIVEN shores on the message thread: replacing them, as an undo step or not,
// and handing them normalised to the audio thread through the ferry.
#include "processor/VeskTolvaneProcessor.h"
#include "ui/history/HistoryPanel.h"

#include <cmath>

using namespace vesk::tolvane;

namespace
{
    using ShoreSet = std::array<std::optional<Shore>, numShores>;

    // Undo and redo put back all eight entries, names included, and republish them.
    struct ShoresSwap : juce::UndoableAction
    {
        ShoresSwap (VeskTolvaneProcessor& ownerToUse, const ShoreSet& shoresBefore, const ShoreSet& shoresAfter)
            : owner (ownerToUse), before (shoresBefore), after (shoresAfter) {}

        bool perform() override
        {
            owner.putShores (after);
            return true;
        }

        bool undo() override
        {
            owner.putShores (before);
            return true;
        }

        int getSizeInUnits() override { return 200; }

        VeskTolvaneProcessor& owner;
        ShoreSet before;
        ShoreSet after;
    };
} // namespace

void VeskTolvaneProcessor::putShores (const ShoreSet& newShores)
{
    for (int k = 0; k < numShores; ++k)
    {
        shores[(size_t) k] = newShores[(size_t) k];
        // A value that is no number (from a file) would reach both engines as NaN.
        if (auto& shore = shores[(size_t) k])
            for (int i = 0; i < numParams; ++i)
                if (! std::isfinite (shore->values[i]))
                    shore->values[i] = getParamSpec (i).def;
    }

    for (int k = 1; k < numShores; ++k)
    {
        if (const auto& shore = shores[(size_t) k])
        {
            // Normalised before the lock, which the audio thread only try-locks.
            float normalised[numParams];
            for (int i = 0; i < numParams; ++i)
                normalised[i] = params[(size_t) i]->convertTo0to1 (shore->values[i]);
            ferry.publish (k, normalised);
        }
        else
        {
            ferry.withdraw (k);
        }
    }
}

void VeskTolvaneProcessor::changeShores (const ShoreSet& newShores, const juce::String& label)
{
    if (label.isNotEmpty())
        undoManager.beginNewTransaction (ui::HistoryPanel::name (label));
    undoManager.perform (new ShoresSwap (*this, shores, newShores));
}
