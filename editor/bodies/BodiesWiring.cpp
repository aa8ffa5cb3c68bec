// The bodies view's and the parts drawer's hooks, and parts made from recordings. The
// view and the drawer work on the pad selected at the moment of each action; a part
// made from a recording lands on the pad and body of the request, however long the
// analysis takes and whatever is selected by then.
#include "editor/TolvaneEditor.h"

#include "core/params/PartText.h"
#include "processor/VeskTolvaneProcessor.h"

#include <algorithm>

using namespace vesk::tolvane;

namespace
{

juce::String padAndBody (int pad, int body)
{
    return "PAD " + juce::String (pad + 1) + (body == 0 ? " A" : " B");
}

} // namespace

void VeskTolvaneEditor::wireBodies()
{
    auto& p = processor;

    braskView.getBuild = [&p] {
        const auto pad = clampPad (p.held.selectedPad);
        const auto value = [&p, pad] (int slotIndex) { return p.raw[(size_t) padParam (pad, slotIndex)]->load(); };
        const auto& parts = p.held.parts[pad];

        ui::BraskView::Build build;
        build.nameA = parts[0].name;
        build.nameB = parts[1].name;
        build.describeA = describePart (parts[0].part);
        build.describeB = describePart (parts[1].part);
        build.partA = &parts[0].part;
        build.partB = &parts[1].part;
        build.strikerType = (int) value (slot::striker);
        build.wireType = (int) value (slot::wire);
        build.selectedPad = pad;
        build.strikerOn = value (slot::strOn) > 0.5f;
        build.bodyOn = value (slot::aOn) > 0.5f;
        build.wireOn = value (slot::wireOn) > 0.5f;
        build.padOn = value (slot::on) > 0.5f;
        build.hardness = value (slot::hard);
        return build;
    };
    braskView.getView = [&p] (View& view) {
        const juce::SpinLock::ScopedLockType lock (p.engineA.meterLock);
        view = p.engineA.view;
    };
    braskView.onStrike = [&p] (int, float velocity) { p.strike (p.held.selectedPad, velocity); };
    braskView.onRelease = [&p] (int) {
        p.engineA.pushHit (p.held.selectedPad, 0.0f, false);
        p.engineB.pushHit (p.held.selectedPad, 0.0f, false);
    };
    braskView.onFileDropped = [this] (int body, const juce::File& file) { makePartFrom (body, file); };
    braskView.onBodyMenu = [this] (int body, juce::Point<int> where) { showBodyMenu (body, where); };
    braskView.onLamp = [this] (int lamp) {
        togglePadModule (processor.held.selectedPad, lamp == 0 ? slot::strOn : lamp == 1 ? slot::aOn : slot::wireOn);
    };
    braskView.isListening = [&p] { return p.listening.load(); };

    // A click only lets the part be heard, on engine A: nothing stored changes.
    drawerView.onAudition = [this] (const NamedPart& part) {
        processor.engineA.stageAudition (part.part, clampPad (processor.held.selectedPad), drawerSide != 0 ? 1 : 0, 0.8f);
    };
    drawerView.onPutOnBody = [this] (const NamedPart& part) {
        const auto pad = processor.held.selectedPad;
        settleHistory();
        processor.setPart (pad, drawerSide, part);
        say ("PART  |  " + part.name + " ON " + padAndBody (pad, drawerSide) + "  |  UNDO TAKES IT BACK");
        drawerView.list.repaint();
    };
    drawerView.getCurrentName = [this] {
        return processor.held.parts[clampPad (processor.held.selectedPad)][drawerSide != 0 ? 1 : 0].name;
    };
}

void VeskTolvaneEditor::chooseRecording (int body)
{
    // The new dialog replaces the one before it, which goes without an answer.
    chooser = std::make_unique<juce::FileChooser> ("A recording to make a part from",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.m4a;*.caf", true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), body] (const juce::FileChooser& c) {
                              if (editor != nullptr)
                                  editor->recordingChosen (body, c.getResult());
                          });
}

void VeskTolvaneEditor::recordingChosen (int body, const juce::File& file)
{
    // A dialog cancelled, or a name that is no file (a folder, nothing), does nothing.
    if (file.existsAsFile())
        makePartFrom (body, file);
}

void VeskTolvaneEditor::makePartFrom (int body, const juce::File& file)
{
    say ("LISTENING TO " + file.getFileName().toUpperCase() + " ...");
    const auto pad = processor.held.selectedPad;
    const auto side = body == 0 ? 0 : 1;
    processor.makePartFromFile (pad, side, file,
                                [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), pad, side] (
                                    bool ok, const juce::String& text) {
                                    if (editor != nullptr)
                                        editor->partMade (pad, side, ok, text);
                                });
}

void VeskTolvaneEditor::partMade (int pad, int body, bool ok, const juce::String& text)
{
    const auto where = padAndBody (pad, body);
    if (ok)
    {
        say ("NEW PART  |  " + text + " ON " + where + "  |  KEPT IN MY PARTS  |  UNDO TAKES IT OFF");
        drawerView.reload (VeskTolvaneProcessor::getUserPartFiles());
    }
    else if (text.startsWith (VeskTolvaneProcessor::notSavedPrefix))
    {
        // The part is on the body; only its file is missing.
        say ("NEW PART  |  ON " + where + "  |  " + text + "  |  UNDO TAKES IT OFF");
    }
    else
    {
        say ("NO PART  |  " + text);
    }
}
