/*
 * Turns free text into the name of a folder's direct child.
 */
#include "editor/files/FileNames.h"

namespace vesk::tolvane
{

juce::String nameInsideFolder (const juce::String& name, const juce::String& fallback)
{
    // Separators go first, so a dot behind one, as in "/.x", is caught below.
    auto kept = name.removeCharacters ("/\\");
    while (kept.startsWithChar ('~') || kept.startsWithChar ('.'))
        kept = kept.substring (1);
    return kept.isEmpty() ? fallback : kept;
}

} // namespace vesk::tolvane
