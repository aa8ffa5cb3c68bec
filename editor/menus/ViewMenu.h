#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class VeskTolvaneEditor;

// The view menu of the skin key: the two skins, nine window sizes and, in the standalone,
// the window's own state items that its title bar no longer offers.
namespace vesk::tolvane
{

// The sizes the menu offers, as factors of the face's 1180 x 760.
inline constexpr std::array<double, 9> viewSizes { 0.5, 0.6, 0.7, 0.85, 1.0, 1.15, 1.3, 1.5, 1.75 };

// Item ids: the skins, the first size (each next size one more), the window's items.
enum ViewMenuId : int
{
    braskSkinItem = 1,
    veskSkinItem = 2,
    firstSizeItem = 10,
    saveStateItem = 20,
    loadStateItem = 21,
    resetStateItem = 22,
};

// The largest factor that fits the free area (less 16 across and 64 down, for the
// window's frame and title), between 0.5 and 1.75; 1.75 when there is no free area.
double viewFit (juce::Rectangle<int> freeArea);

// The menu as the editor stands: its skin ticked, its size ticked when it is one of the
// nine, the sizes that do not fit the screen it is on greyed and marked.
juce::PopupMenu buildViewMenu (const VeskTolvaneEditor& editor);

// Carries out a choice, unless the editor has gone or the menu was dismissed (0): a skin,
// a size (fitted to the screen as it is now, and kept as "scale" as chosen), or one of the
// window's state items, posted to the window, since a reset rebuilds this editor.
void handleViewMenu (juce::Component::SafePointer<VeskTolvaneEditor> editor, int result);

} // namespace vesk::tolvane
