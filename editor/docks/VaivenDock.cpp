// The VAIVEN dock's toggle: opened over the kit, closed by its own key or Esc through a
// posted call, so the dock is never deleted inside its own handler. Closing leaves the
// crossing as it is: the ZEDERA key stays lit while the sound still crosses.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

void VeskTolvaneEditor::toggleVaiven()
{
    if (vaivenDock != nullptr)
    {
        vaivenDock = nullptr;
        vaivenKey.setToggleState (processor.raw[global::vaivenOn]->load() > 0.5f, juce::dontSendNotification);
        layoutContent();
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    closeOtherDocks (Dock::vaiven);

    vaivenDock = std::make_unique<ui::VaivenDock> (processor);
    vaivenDock->onSay = [this] (const juce::String& text) { say (text); };
    vaivenDock->onClose = closeLater (Dock::vaiven);

    content.addAndMakeVisible (*vaivenDock);
    layoutContent();
    vaivenDock->grabKeyboardFocus();
    vaivenKey.setToggleState (true, juce::dontSendNotification);
}
