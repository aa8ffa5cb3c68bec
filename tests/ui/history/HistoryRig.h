#pragma once

// An undo manager with a history of plain counting steps, for the HISTORY dock: each
// step adds one to a counter, so a test reads how many steps stand applied.
#include "ui/history/HistoryPanel.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vesk::test
{

struct CountingStep : juce::UndoableAction
{
    explicit CountingStep (int& counter) : count (counter) {}
    bool perform() override { ++count; return true; }
    bool undo() override { --count; return true; }
    int& count;
};

struct History
{
    // Steps named "STEP 1" .. "STEP n" through the program's naming, then `undone` undos.
    void make (int steps, int undone = 0)
    {
        for (int k = 1; k <= steps; ++k)
            add (tolvane::ui::HistoryPanel::name ("STEP " + juce::String (k)));
        for (int k = 0; k < undone; ++k)
            manager.undo();
    }

    // One transaction of that exact name holding one step.
    void add (const juce::String& transactionName)
    {
        manager.beginNewTransaction (transactionName);
        manager.perform (new CountingStep (applied));
    }

    juce::UndoManager manager;
    int applied = 0;
};

} // namespace vesk::test
