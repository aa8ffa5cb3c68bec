#pragma once

#include "processor/records/Held.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The KIT and SEQ keys' menu, one builder for both halves of a preset (sequences false:
// the kit, true: the sequence): any factory preset's half, the player's own kit or
// sequence files, the half of their preset files, and a save entry.
namespace vesk::tolvane
{

enum KitMenuId : int
{
    // firstFactoryPresetItem + the factory index and firstUserFileItem + the place in the
    // joined list of own files, then preset files, as in the preset menu.
    saveHalfItem = 999
};

// ownFiles then presetFiles are the list the handler keeps, in that order.
juce::PopupMenu buildKitMenu (bool sequences, const Held& held, const juce::Array<juce::File>& ownFiles,
                              const juce::Array<juce::File>& presetFiles);

// The name a kit or sequence save first offers: the held kit or sequence name, else the
// held preset name.
juce::String halfSaveName (const Held& held, bool sequences);

} // namespace vesk::tolvane
