#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>
#include <string>

namespace vesk::fit
{

// The standalone window's fit, run on every tick of the editor's timer:
//  - a resizable plug-in editor loses its aspect ratio and maximum size, so the window can
//    take any shape (the face keeps its proportions inside the editor);
//  - once, the first time the editor's document window is on the desktop, that window
//    switches to the native title bar with all three buttons, is resized by its edges and
//    its content takes the window's place (the one it was opened at, and will save),
//    moved and shrunk into the usable area of its display, below a 32-pixel band kept
//    for the title bar; once the window manager's frame around it is known, a window the
//    window manager moved by the frame's edges is put back there.
// With "VESK_WINDOW_CHECK" set and not empty it reports on out: a "VESK FIT" line for
// each new screen rectangle of the editor, and one "VESK WINDOW" line at the switch.
void freeShape (juce::Component& editor, std::ostream& out);

// freeShape reporting on standard output.
void freeShape (juce::Component& editor);

// The content rectangle s fitted into the free area: no larger than the area across, or
// than the area less its 32-pixel band down, and moved no further than needed to lie
// inside it, below the band. An area with no width, or not taller than the band, leaves
// s as it is.
juce::Rectangle<int> fitBelowTitleBar (juce::Rectangle<int> s, juce::Rectangle<int> area);

// The two diagnostic lines, each ended with a newline.
std::string fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor);
std::string windowLine (bool native, int peerStyleFlags, juce::Rectangle<int> bounds);

} // namespace vesk::fit
