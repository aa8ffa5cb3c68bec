// The VAIVEN dock's toggle. Until the dock is built it only closes an open one; the
// ZEDERA key then goes back to showing whether ZEDERA is on.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

void VeskTolvaneEditor::toggleVaiven()
{
    if (vaivenDock == nullptr)
        return;
    vaivenDock = nullptr;
    vaivenKey.setToggleState (processor.raw[global::vaivenOn]->load() > 0.5f, juce::dontSendNotification);
    layoutContent();
}
