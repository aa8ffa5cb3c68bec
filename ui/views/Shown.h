#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::tolvane::ui
{

// What the last paint drew over an area, in the terms that decide its pixels (a `Look`
// compared with ==), so that a poll can tell whether painting it again would change
// anything. A paint that covered only part of the area keeps the record only when it
// drew what the record says: otherwise the area holds two pictures, and it counts as
// changed until a paint covers all of it. Nothing painted yet counts as changed.
template <typename Look>
class Shown
{
public:
    // After a paint that drew `now` over the area (in the paint's own units).
    void painted (const juce::Graphics& g, juce::Rectangle<int> area, const Look& now)
    {
        const auto clip = g.getClipBounds();
        if (clip.contains (area))
        {
            last = now;
            whole = true;
        }
        else if (clip.intersects (area) && ! (now == last))
        {
            whole = false;
        }
    }

    // Whether painting `now` would draw anything else than the area shows.
    bool differs (const Look& now) const { return ! whole || ! (now == last); }

private:
    Look last {};
    bool whole = false;
};

} // namespace vesk::tolvane::ui
