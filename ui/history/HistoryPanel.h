#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane::ui
{

// The undo history. Every transaction of the program is named through name(), so the
// history can show each step's label and when it was made; labelOf() reads the label
// back. The processor names its own steps with these, so they need nothing beyond
// juce_core and stand in a library of their own that the processor can link.
class HistoryPanel
{
public:
    // Between a step's label and the moment it was made.
    static constexpr juce::juce_wchar separator = 0x1F;

    // The label, the separator, then the wall-clock time in milliseconds since 1970.
    static juce::String name (const juce::String& label);

    // The text before the first separator (the whole name when there is none), or
    // "CHANGE" when that is empty: a transaction begun without a name still reads.
    static juce::String labelOf (const juce::String& name);
};

} // namespace vesk::tolvane::ui
