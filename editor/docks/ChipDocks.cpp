/*
 * Turns a dock's chips and where choice into the group list its action runs on, words the note
 * from that same list, and carries the dock's state text to and from the settings, so it outlives
 * the dock.
 */
#include "editor/docks/ChipDocks.h"

namespace vesk::tolvane
{

namespace
{
constexpr const char* everyPad = "EVERY PAD";
}

juce::StringArray groupsOf (const juce::StringArray& ids, const ui::RandomDock& dock)
{
    auto groups = ids;
    if (dock.whereIndex == 1)
        groups.add (everyPad);
    return groups;
}

juce::String wherePart (const juce::StringArray& groups, int selectedPad)
{
    if (groups.contains (everyPad))
        return "  (EVERY PAD)";
    return "  (PAD " + juce::String (selectedPad + 1) + ")";
}

void keepDockState (juce::PropertiesFile* settings, const juce::String& key, const ui::RandomDock& dock)
{
    if (settings == nullptr)
        return;
    settings->setValue (key, dock.getState()); // marks the file changed only when the text differs
    settings->saveIfNeeded();
}

juce::String storedDockState (const juce::PropertiesFile* settings, const juce::String& key)
{
    return settings != nullptr ? settings->getValue (key) : juce::String();
}

void finishAmountDrag (ui::RandomDock& dock)
{
    if (! dock.dragging)
        return;
    // Cleared before the hook runs, so a second call returns early. The slider counts in percent
    // and the hook takes a fraction: 35 arrives as 0.35.
    dock.dragging = false;
    if (dock.onAmountEnd)
        dock.onAmountEnd ((float) (dock.amountSlider.getValue() / 100.0));
}

} // namespace vesk::tolvane
