// The WXYZ dock's toggle. Until the pad's panel is built it only closes an open one.
#include "editor/TolvaneEditor.h"

void VeskTolvaneEditor::toggleWxyz()
{
    if (wxyzPanel == nullptr)
        return;
    wxyzPanel = nullptr;
    wxyzKey.setToggleState (false, juce::dontSendNotification);
    layoutContent();
}
