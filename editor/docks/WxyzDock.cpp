// The WXYZ dock: the pad engine's panel, opened over the lower middle of the face in the
// colours of the skin in force, and closed by its own key or Esc through a posted call, so
// the panel is never deleted inside its own handler. Closing deletes the panel only: the
// pad engine keeps its settings and goes on running.
#include "editor/TolvaneEditor.h"

#include "core/params/ParamSpec.h"
#include "editor/docks/WxyzStyle.h"
#include "editor/midi/LearnMenus.h"
#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

void VeskTolvaneEditor::toggleWxyz()
{
    if (wxyzPanel != nullptr)
    {
        wxyzPanel = nullptr;
        wxyzKey.setToggleState (false, juce::dontSendNotification);
        layoutContent();
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    closeOtherDocks (Dock::wxyz);

    // The panel's slots 0 to 3 move the pad axes X, Y, Z and W, MIDI targets of their own.
    auto onMidi = [this] (std::vector<int> slots, const juce::String& label, juce::Component* anchor) {
        std::vector<int> targets;
        targets.reserve (slots.size());
        for (const int slot : slots)
            targets.push_back (target::padX + slot);
        ui::showMidiMenuFor (processor, std::move (targets), label, anchor, sayIfHere());
    };
    auto onSay = [this] (const juce::String& text) { say (text); };

    wxyzPanel = std::make_unique<vesk::pad::Panel> (*processor.padEngine, wxyzStyle (currentPalette()),
                                                    std::move (onMidi), std::move (onSay));
    wxyzPanel->onClose = closeLater (Dock::wxyz);

    content.addAndMakeVisible (*wxyzPanel);
    wxyzKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    wxyzPanel->grabKeyboardFocus(); // Escape reaches the panel first
}
