#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::tolvane
{

// A submenu of files, one item each named by the file without extension, ids firstId
// and on; nothing when there are none.
void addFileSubMenu (juce::PopupMenu& menu, const juce::String& title, const juce::Array<juce::File>& files, int firstId);

} // namespace vesk::tolvane
