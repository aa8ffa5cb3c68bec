// The HISTORY dock: opened over the parts drawer, closed by its own key or Esc through a
// posted call, so the panel is never deleted inside its own handler.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"

void VeskTolvaneEditor::toggleHistory()
{
    if (historyPanel != nullptr)
    {
        historyPanel = nullptr;
        historyKey.setToggleState (false, juce::dontSendNotification);
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    closeOtherDocks (Dock::history);

    historyPanel = std::make_unique<vesk::tolvane::ui::HistoryPanel> (processor.undoManager);
    historyPanel->onClose = closeLater (Dock::history);
    historyPanel->onSay = [this] (const juce::String& text) { say (text); };

    content.addAndMakeVisible (*historyPanel);
    historyPanel->grabKeyboardFocus();
    historyKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
}
