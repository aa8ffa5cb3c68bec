// The MIDI key: it cancels a waiting learn, or opens the MIDI links menu at itself.
#include "editor/TolvaneEditor.h"

#include "editor/app/StandaloneWindow.h"
#include "editor/midi/LinksMenu.h"
#include "processor/VeskTolvaneProcessor.h"

void VeskTolvaneEditor::showMidiLinks()
{
    // PORTS opens the standalone holder's device dialog. The holder is looked up again
    // when the item is picked, since the menu may outlive the window that owns it.
    std::function<void()> openPorts;
    if (juce::JUCEApplicationBase::isStandaloneApp() && juce::StandalonePluginHolder::getInstance() != nullptr)
        openPorts = []
        {
            if (auto* holder = juce::StandalonePluginHolder::getInstance())
                holder->showAudioSettingsDialog();
        };

    // The menu's result reaches this editor only while the key, its child, still exists.
    vesk::tolvane::ui::showMidiLinks (processor, &midiKey, [this] (const juce::String& text) { say (text); },
                                      std::move (openPorts));
}
