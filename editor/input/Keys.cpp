// The editor's keys: Esc backs out of one thing per press, Command-Z and Command-Shift-Z
// or Command-Y undo and redo, Space starts the standalone's clock, 1 to 8 play a pad.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"
#include "ui/history/HistoryPanel.h"

using namespace vesk::tolvane;

namespace
{

using Mods = juce::ModifierKeys;

// Shift, Control, Alt and Command (which is Control off macOS).
constexpr int consideredModifiers = Mods::allKeyboardModifiers;

int modifiersOf (const juce::KeyPress& key)
{
    return key.getModifiers().getRawFlags() & consideredModifiers;
}

bool isLetter (const juce::KeyPress& key, char letter)
{
    const auto code = key.getKeyCode();
    return code == letter || (code <= 255 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter);
}

} // namespace

bool VeskTolvaneEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = modifiersOf (key);
    constexpr int command = Mods::commandModifier, shift = Mods::shiftModifier;

    if (key.getKeyCode() == juce::KeyPress::escapeKey && mods == 0)
    {
        backOut();
        return true; // even with nothing to back out of
    }
    if (mods == command && isLetter (key, 'z'))
    {
        processor.undoManager.undo();
        return true;
    }
    if ((mods == (command | shift) && isLetter (key, 'z')) || (mods == command && isLetter (key, 'y')))
    {
        processor.undoManager.redo();
        return true;
    }
    // In a host the transport runs the pattern, and Space is the host's.
    if (key.getKeyCode() == juce::KeyPress::spaceKey && mods == 0 && isStandaloneWrapper())
    {
        playOrStop();
        return true;
    }

    const auto c = key.getTextCharacter();
    if (c >= '1' && c <= '8' && (mods & command) == 0)
    {
        const int pad = (int) (c - '1');
        selectPad (pad);
        processor.strike (pad, 0.8f);
        return true;
    }
    return false;
}

void VeskTolvaneEditor::backOut()
{
    if (processor.midiMap->learnTarget.exchange (-1) >= 0)
        return say ("MIDI LEARN CANCELLED");

    if (const auto take = processor.takeState.load(); take == 1 || take == 2)
        return processor.toggleRecIn (drawerSide);

    if (closeDockOnEsc())
        return;

    if (thanksPage.isVisible())
    {
        if (thanksPage.onClose)
            thanksPage.onClose(); // stops its timer and hides it
        return;
    }

    if (processor.engineA.running.exchange (false))
        return;

    auto& pad = *processor.padEngine;
    if (pad.isOn() && (pad.isDriveOn() || pad.isHold()))
    {
        // A step of its own: the two settings would otherwise join whatever step is open,
        // usually the last click's, and one UNDO would take back both.
        settleHistory();
        processor.undoManager.beginNewTransaction (ui::HistoryPanel::name ("WXYZ  DRIVE AND HOLD OFF"));
        pad.setDrive (false);
        pad.setHold (false);
        say ("WXYZ  |  DRIVE AND HOLD OFF");
    }
}
