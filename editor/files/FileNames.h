#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// A file name made from the player's text (a part's or a preset's name) that, given to
// a folder's getChildFile, names a file directly inside that folder: folder separators
// are taken out, and so is any "~" or "." it starts with, since the framework reads a
// leading "~" as the home folder and a leading "." hides the file or climbs out. Every
// other character stays, as the names of parts made from recordings keep theirs. When
// nothing is left, the fallback (itself taken as it is).
juce::String nameInsideFolder (const juce::String& name, const juce::String& fallback);

} // namespace vesk::tolvane
