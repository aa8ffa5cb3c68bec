/*
 * Picks the usable area of one display for a window. freeArea gathers the desktop's displays, the
 * component's rectangle and the mouse, and leaves the choice to chooseFreeArea, which depends on
 * its arguments alone. A ScopedFreeArea bypasses both steps through one shared static value.
 */
#include "editor/fit/FreeArea.h"

#include <cmath>
#include <limits>

namespace vesk::fit
{

namespace
{

std::optional<juce::Rectangle<int>>& overridden()
{
    static std::optional<juce::Rectangle<int>> area;
    return area;
}

// The area two rectangles share, 0 when they lie apart; the sides are widened before multiplying
// so that large ones cannot overflow an int.
juce::int64 overlap (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const auto both = a.getIntersection (b);
    return (juce::int64) both.getWidth() * (juce::int64) both.getHeight();
}

} // namespace

juce::Rectangle<int> chooseFreeArea (const std::vector<DisplayArea>& displays,
                                     std::optional<juce::Rectangle<int>> onScreen, juce::Point<int> mouse)
{
    if (displays.empty())
        return {};

    if (onScreen.has_value())
    {
        const DisplayArea* best = nullptr;
        // Starting below 0 lets a display with no overlap be taken, so best is never null after
        // the loop.
        juce::int64 most = -1;
        for (const auto& d : displays)
            if (const auto o = overlap (*onScreen, d.total); o >= most)
            {
                most = o;
                best = &d;
            }
        return best->user;
    }

    for (const auto& d : displays)
        if (d.total.contains (mouse)) // left and top inclusive, right and bottom exclusive
            return d.user;

    const DisplayArea* nearest = nullptr;
    auto shortest = std::numeric_limits<double>::infinity();
    for (const auto& d : displays)
    {
        const auto c = d.total.toDouble().getCentre();
        if (const auto distance = std::hypot (c.x - mouse.x, c.y - mouse.y); distance <= shortest)
        {
            shortest = distance;
            nearest = &d;
        }
    }
    return nearest->user; // the list is not empty, so some display is nearest
}

juce::Rectangle<int> freeArea (const juce::Component* component)
{
    if (overridden().has_value())
        return *overridden();

    std::vector<DisplayArea> displays;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        displays.push_back ({ d.totalArea, d.userArea });

    std::optional<juce::Rectangle<int>> onScreen;
    if (component != nullptr && component->isShowing())
        onScreen = component->getScreenBounds();

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    return chooseFreeArea (displays, onScreen, mouse);
}

// Keeps the answer that was in force, which may be none, so that nested scopes can put it back;
// they must end in the reverse order of their creation.
ScopedFreeArea::ScopedFreeArea (juce::Rectangle<int> area) : previous (overridden())
{
    overridden() = area;
}

ScopedFreeArea::~ScopedFreeArea()
{
    overridden() = previous;
}

} // namespace vesk::fit
