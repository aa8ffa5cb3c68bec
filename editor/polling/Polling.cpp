// The editor's 33 ms poll: it does not listen to the processor (apart from the controls'
// attachments) but reads it afresh on every tick and brings the face up to date, setting
// and repainting only what changed; the views and strips that show meters repaint when
// what they would paint differs from what they last painted.
#include "editor/TolvaneEditor.h"

#include "editor/app/QueuedXEvents.h"
#include "editor/app/StandaloneWindow.h"
#include "editor/fit/FreeShape.h"
#include "editor/polling/KeyTexts.h"
#include "editor/status/Clock.h"
#include "editor/status/Hint.h"
#include "editor/status/SoundDevice.h"
#include "processor/VeskTolvaneProcessor.h"

#include <algorithm>
#include <iostream>
#include <utility>

using namespace vesk::tolvane;

namespace
{

// A lamp shows state; setting it must never run the key's action.
void light (juce::Button& key, bool lit)
{
    if (key.getToggleState() != lit)
        key.setToggleState (lit, juce::dontSendNotification);
}

void show (juce::Button& key, const juce::String& text)
{
    if (key.getButtonText() != text)
        key.setButtonText (text);
}

juce::String shownOn (const juce::Button& key)
{
    return key.getProperties()["shown"].toString();
}

} // namespace

void VeskTolvaneEditor::timerCallback()
{
    auto& held = processor.held;
    const auto pad = std::clamp (held.selectedPad, 0, numPads - 1);
    const auto value = [this] (int index) { return processor.raw[(size_t) index]->load(); };
    const auto learning = [this] { return processor.midiMap->learnTarget.load() >= 0; };

    // Only the standalone has a window of its own to fit, and a sound device of its own.
    if (juce::JUCEApplicationBase::getInstance() != nullptr)
    {
        vesk::fit::freeShape (*this);
        takeFocusWhenActive();
        vesk::brask::takeQueuedXEvents();
        if (! soundChecked)
        {
            soundChecked = true;
            if (auto* holder = juce::StandalonePluginHolder::getInstance(); holder != nullptr && playsToNothing (holder->deviceManager))
            {
                say (noOutputDeviceText);
                std::cerr << "VESK BRASK: " << noOutputDeviceText << std::endl;
            }
        }
    }

    auto& pe = *processor.padEngine;
    light (wxyzKey, wxyzPanel != nullptr || (pe.isOn() && (pe.isDriveOn() || pe.isHold())));
    show (presetKey, held.presetName);
    light (vaivenKey, vaivenDock != nullptr || value (global::vaivenOn) > 0.5f);

    refreshKitAndSequence();

    // The RANDOM dock: its ORIGINAL key follows the processor (the dock does nothing when
    // that is what it shows), and a RANDOM that came by MIDI opens the dock when it is
    // closed and rolls what is ticked there.
    if (randomDock != nullptr)
        randomDock->setOriginal (processor.preRollValues.has_value(), processor.showingPreRoll);
    if (std::exchange (processor.rollRequested, false))
    {
        if (randomDock == nullptr)
            toggleRandomDock();
        if (randomDock != nullptr)
            randomDock->roll();
    }

    if (held.selectedPad != boundPad)
        bindPad (held.selectedPad);

    const auto running = processor.engineA.running.load();
    light (playKey, running);
    show (playKey, running ? "STOP" : "PLAY");

    light (midiKey, learning());

    // The drawer marks the part on its body; a new part or a new pad moves the mark.
    if (const auto mark = held.parts[pad][drawerSide == 0 ? 0 : 1].name + juce::String (held.selectedPad);
        mark != drawerMark)
    {
        drawerMark = mark;
        drawerView.list.repaint();
    }

    const auto take = processor.takeState.load();
    light (recInKey, take == 1 || take == 2);
    show (recInKey, recInText (take, processor.takeWritten.load(), processor.takeRate));
    if (content.inputMeterIsStale())
        repaintFace ({ recInKey.getX(), recInKey.getY() - 5, recInKey.getWidth(), 5 }); // the input level

    if (modesKnob != nullptr)
    {
        const auto label = modesLabel (held.parts[pad][0].part.count, value (padParam (pad, slot::aModes)));
        for (auto& [knob, text] : knobLabels)
            if (knob == modesKnob && text != label)
            {
                text = label;
                repaintFace ({ knob->getX() - 16, knob->getBottom(), knob->getWidth() + 32, 15 });
            }
    }

    // The meters: the build, the kit and the voices and load in the kit's heading, each
    // repainted when it would look otherwise, so a face where nothing moves paints nothing.
    if (braskView.isStale())
        braskView.repaint();
    if (kitView.isStale())
        kitView.repaint();
    if (content.kitLineIsStale())
        repaintFace (juce::Rectangle<int>::leftTopRightBottom (kitArea.getX() + 390, kitArea.getY() + 8,
                                                              kitArea.getRight() - 74, kitArea.getY() + 22));

    if (const auto hint = standingHint (pad, value, held.pattern); hint != hintText)
    {
        hintText = hint;
        repaintFace (statusStrip());
    }

    // A message lives five seconds, and for as long as a MIDI learn waits.
    if (statusText.isNotEmpty() && ! learning() && millisecondCounter() - statusTime > 5000u)
    {
        statusText.clear();
        repaintFace (statusStrip());
    }
}

void VeskTolvaneEditor::takeFocusWhenActive()
{
    // The framework gives an activated window's keyboard focus to the window itself,
    // which hears no keys, and the switch to the native title bar makes the window anew:
    // until a click, 1 to 8, Space and Ctrl+Z went nowhere. Whenever the window is active
    // and the focus is not on the editor or one of its children, the editor takes it;
    // never while a menu or a dialog is up, which has the keys then. Whether the window
    // shows and is active are questions to the display server, so they come last: while
    // the editor holds the focus, a tick asks it nothing.
    auto* top = getTopLevelComponent();
    const auto* window = dynamic_cast<juce::DocumentWindow*> (top);
    auto* peer = top->getPeer();
    if (top == this || (window != nullptr && ! window->isUsingNativeTitleBar()) || peer == nullptr || hasKeyboardFocus (true)
        || juce::Component::getCurrentlyModalComponent() != nullptr || ! isShowing() || ! peer->isFocused())
        return;
    grabKeyboardFocus();
}

void VeskTolvaneEditor::refreshKitAndSequence()
{
    const auto& held = processor.held;
    const auto& kit = held.kitName;
    const auto& sequence = held.sequenceName;
    const auto stale = [] (const juce::Button& key, const juce::String& name) {
        return key.getToggleState() == name.isEmpty() || shownOn (key) != name;
    };
    // Once the tooltip names a preset it follows the preset's name, too.
    const auto tipNamesAnother = presetKey.getProperties().contains ("shown") && shownOn (presetKey) != held.presetName;

    if (! stale (kitKey, kit) && ! stale (seqKey, sequence) && ! tipNamesAnother)
        return;

    light (kitKey, kit.isNotEmpty());
    light (seqKey, sequence.isNotEmpty());
    kitKey.getProperties().set ("shown", kit);
    seqKey.getProperties().set ("shown", sequence);
    presetKey.getProperties().set ("shown", held.presetName);
    presetKey.setTooltip (presetTooltip (held.presetName, kit, sequence));
}

void VeskTolvaneEditor::repaintFace (juce::Rectangle<int> area)
{
    if (const auto clipped = area.getIntersection (content.getLocalBounds()); ! clipped.isEmpty())
        content.repaint (clipped);
}

void VeskTolvaneEditor::selectPad (int pad)
{
    if (processor.held.selectedPad == pad && boundPad == pad)
        return;
    const auto p = std::clamp (pad, 0, numPads - 1);
    processor.held.selectedPad = p; // no undo step: selecting is not an edit
    processor.engineA.keysPad.store (p);
    processor.engineB.keysPad.store (p);
    bindPad (p);
    drawerView.list.repaint();
}
