// Keys that the window hears while the focus is not in the editor.
#include "editor/TolvaneEditor.h"

bool VeskTolvaneEditor::WindowKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // A key the editor or one of its children heard already went through the editor on
    // its way up; only one that landed outside it is the editor's to take here.
    return ! editor.hasKeyboardFocus (true) && editor.keyPressed (key);
}

void VeskTolvaneEditor::parentHierarchyChanged()
{
    AudioProcessorEditor::parentHierarchyChanged();
    // Only the standalone's window is the program's own; a host's keys are the host's.
    auto* top = juce::JUCEApplicationBase::getInstance() != nullptr ? getTopLevelComponent() : nullptr;
    if (top == this)
        top = nullptr;
    if (top == keysWindow.getComponent())
        return;
    if (windowKeys == nullptr)
        windowKeys = std::make_unique<WindowKeys> (*this);
    if (keysWindow != nullptr)
        keysWindow->removeKeyListener (windowKeys.get());
    keysWindow = top;
    if (top != nullptr)
        top->addKeyListener (windowKeys.get());
}
