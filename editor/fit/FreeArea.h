#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// Where the editor's window may go: the usable area of the display that suits it best.
namespace vesk::fit
{

// One display as the chooser sees it: its whole area and the part of it that windows
// may use (without the menu bar and the dock).
struct DisplayArea
{
    juce::Rectangle<int> total;
    juce::Rectangle<int> user;
};

// The usable area of the display that holds most of the component's screen rectangle
// (among equal overlaps the later display, so with no overlap at all the last one);
// without a rectangle, the display under the mouse, else the one whose centre is nearest
// to it (the later among equals); the empty rectangle when there is no display.
juce::Rectangle<int> chooseFreeArea (const std::vector<DisplayArea>& displays,
                                     std::optional<juce::Rectangle<int>> onScreen, juce::Point<int> mouse);

// chooseFreeArea over the desktop's displays, for a component that is showing, or for
// the mouse when it is null or not on screen.
juce::Rectangle<int> freeArea (const juce::Component* component);

// While one of these lives, freeArea answers its rectangle instead of asking the
// desktop, so that sizes worked out from the screen do not depend on the machine.
class ScopedFreeArea
{
public:
    explicit ScopedFreeArea (juce::Rectangle<int> area);
    ~ScopedFreeArea();

    ScopedFreeArea (const ScopedFreeArea&) = delete;
    ScopedFreeArea& operator= (const ScopedFreeArea&) = delete;

private:
    std::optional<juce::Rectangle<int>> previous;
};

} // namespace vesk::fit
