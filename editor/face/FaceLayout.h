#pragma once

#include <juce_graphics/juce_graphics.h>

// Measures of the face's fixed 1180 x 760 design that do not need the editor.
namespace vesk::tolvane
{

// The wordmark's letter height: as large as fits the width the top row leaves it (less
// in the standalone, whose row also holds PLAY and TEMPO), never above 15, taken down to
// a multiple of 0.1.
float wordmarkSize (bool standalone);

// The width that "VESK" and "BRASK" take at that height, 1.1 x height apart, rounded up.
int wordmarkWidth (float markSize);

// Where the control at that position (0 = first) of a module sits, given its plate; the
// empty rectangle for a position the module does not have. Modules by their keys
// (editor/controls/Modules.h).
juce::Rectangle<int> moduleControlBounds (const juce::String& module, int position, juce::Rectangle<int> plate);

// Where the RANDOM or RESET dock lies with that many chips, eight to a row, and with or
// without a row of quick picks: always 688 wide and ending at 736, over the kit, 30 taller
// for each row.
juce::Rectangle<int> chipDockBounds (int chips, bool quickPicks);

} // namespace vesk::tolvane
