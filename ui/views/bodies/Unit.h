#pragma once

namespace vesk::tolvane::ui
{

// A meter or level held to 0..1 for painting; NaN counts as 0, so a bad reading draws
// nothing rather than a full bar.
inline float unit (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

} // namespace vesk::tolvane::ui
