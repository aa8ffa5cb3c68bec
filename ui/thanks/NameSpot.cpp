#include "ui/thanks/NameSpot.h"

namespace vesk::thanks
{

NameSpot::~NameSpot() = default;

void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    // Off macOS the framework counts only the right button as a popup click, so
    // Control is tested here as well.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;
    if (getLocalBounds().toFloat().contains (e.position) && onClick)
        onClick();
}

} // namespace vesk::thanks
