#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// Stands in for the HISTORY dock until the panel itself is built: its hooks and the
// undo history it shows.
class HistoryPanel : public juce::Component
{
public:
    explicit HistoryPanel (juce::UndoManager& history) : undoManager (history) {}

    std::function<void()> onClose;
    std::function<void (const juce::String&)> onSay;

    juce::UndoManager& undoManager;
};

} // namespace vesk::tolvane::ui
