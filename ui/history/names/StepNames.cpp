/*
 * Packs a step's label and the moment it was made into one transaction name, and cuts the label
 * out of such a name again.
 */
#include "ui/history/HistoryPanel.h"

namespace vesk::tolvane::ui
{

juce::String HistoryPanel::name (const juce::String& label)
{
    return label + juce::String::charToString (separator) + juce::String (juce::Time::currentTimeMillis());
}

juce::String HistoryPanel::labelOf (const juce::String& name)
{
    const auto label = name.upToFirstOccurrenceOf (juce::String::charToString (separator), false, false);
    return label.isEmpty() ? juce::String ("CHANGE") : label;
}

} // namespace vesk::tolvane::ui
