#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::tolvane::ui
{

// The click that asks a control for its MIDI menu: the right button, or the left one with
// Control held. Off macOS the framework's isPopupMenu() sees only the right button, so the
// Control case is spelled out here.
inline bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}

inline bool isPopupClick (const juce::MouseEvent& e) noexcept
{
    return isPopupClick (e.mods);
}

} // namespace vesk::tolvane::ui
