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
//    for the title bar; when the window manager then frames it, a window it moved by the
//    frame's edges is put back there (see settling).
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

// Remembers where the window stands as the place it was opened at, and its content's
// size, which the content takes at the switch to the native title bar. Called before the
// window is shown: from then on a window manager may report passing places and sizes for
// it. Without it the switch takes where the window and its content stand at that moment.
void rememberOpeningPlace (juce::DocumentWindow& window);

// What a tick does about the window waiting for the place the switch gave it. The window
// made anew for the native title bar is framed by the window manager some time after it
// was placed, and before the framework knows the frame's edges the window manager puts
// the frame, not the content, where the content should stand: the content lands the
// frame's left and top edges right and down of its place. That is the move to undo, and
// it comes when the window manager gets round to it, however long that takes, so it is
// recognised by where it leaves the window, never by when. On the way the window may be
// reported at other places (the frame's first corner before the window manager moves
// it), so no other place ends the wait. The rule, from the place, where the window
// stands now, its frame (empty until known) and whether it was put back:
//  - frame not known yet: wait;
//  - a frame with no left or top edge moves nothing: done;
//  - at the place moved by the frame's left and top edges: put it back;
//  - at its place once it was put back: done;
//  - anywhere else, or at its place before the window manager framed it: wait.
enum class Settling
{
    wait,
    putBack,
    done
};
Settling settling (juce::Point<int> place, juce::Point<int> at, juce::ComponentPeer::OptionalBorderSize frame, bool putBack);

// The two diagnostic lines, each ended with a newline.
std::string fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor);
std::string windowLine (bool native, int peerStyleFlags, juce::Rectangle<int> bounds);

} // namespace vesk::fit
