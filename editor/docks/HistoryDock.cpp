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

    // One dock at a time.
    if (randomDock != nullptr)
        toggleRandomDock();
    if (resetDock != nullptr)
        toggleResetPanel();
    if (wxyzPanel != nullptr)
        toggleWxyz();
    if (vaivenDock != nullptr)
        toggleVaiven();

    historyPanel = std::make_unique<vesk::tolvane::ui::HistoryPanel> (processor.undoManager);
    historyPanel->onClose = [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this)] {
        juce::MessageManager::callAsync ([editor] {
            if (editor != nullptr && editor->historyPanel != nullptr)
                editor->toggleHistory();
        });
    };
    historyPanel->onSay = [this] (const juce::String& text) { say (text); };

    content.addAndMakeVisible (*historyPanel);
    historyPanel->grabKeyboardFocus();
    historyKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
}
