/*
 * Builds the plug-in's editor: keys, views and knobs sit on one content component of fixed size,
 * which is scaled to fit whatever window holds it. The constructor wires them to the processor, to
 * menus and to panels; from then on control runs through those hooks, the parameter attachments
 * and a timer. Messages from the processor come in through its onSay hook and end in the status
 * strip. A change of skin goes through applySkin, which recolours, repaints and stores the choice.
 * The destructor first cuts the links that reach outside the editor, because the processor lives
 * on.
 */
#include "editor/TolvaneEditor.h"

#include "editor/app/StandaloneWindow.h"
#include "editor/fit/FreeArea.h"
#include "editor/settings/EditorSettings.h"
#include "editor/settings/SettingsFiles.h"
#include "editor/settings/SettingsScreen.h"
#include "editor/status/Clock.h"
#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

namespace
{

// Each component before its children, depth first.
void repaintTree (juce::Component& c)
{
    // Asking the parent alone would not renew the cached image of a child that is buffered, so
    // each component is asked itself.
    c.repaint();
    for (auto* child : c.getChildren())
        repaintTree (*child);
}

} // namespace

// The members are built first, every hook empty; the body then wires and adds them in a
// fixed order, in which later steps rely on earlier ones (the skin on the settings file,
// the pad binding on the controls, the first size on everything laid out).
VeskTolvaneEditor::VeskTolvaneEditor (VeskTolvaneProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), content (*this),
      randomKey ("RANDOM: pick what changes (STRIKER, BODY, WIRE, DAMPER, PAD, PARTS, PATTERN, CASE; the selected pad, or "
                 "EVERY PAD) and how much, then ROLL. ORIGINAL takes you back",
                 ui::IconKey::random),
      undoKey ("UNDO (cmd-Z)", ui::IconKey::undo), redoKey ("REDO (cmd-shift-Z)", ui::IconKey::redo),
      historyKey ("HISTORY: every change, newest at the top; click one to go back to it", ui::IconKey::history),
      resetKey ("RESET: choose what goes back to the start, part by part. Everything else stays; UNDO takes it back",
                ui::IconKey::reset),
      wxyzKey ("WXYZ: the VESK PAD. X, Y, Z and W each move a control (or four corners blend), with TEMPLATES, HOLD, DRIVE "
               "and MIDI LEARN",
               ui::IconKey::wxyz)
{
    thanksPage.title = "VESK BRASK"; // before the page first lays itself out

    // Every component without a look of its own (the window, its menus and dialogs)
    // takes the program's look, and with it the embedded fonts.
    setLookAndFeel (&look);
    // The default look serves the whole process, while look belongs to this editor, so the
    // destructor has to take it back.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    addAndMakeVisible (content);
    // A child of the editor and not of content, so the scaling transform set in resized does not
    // touch it.
    addAndMakeVisible (tooltipWindow);
    content.addAndMakeVisible (nameSpot);
    nameSpot.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameSpot.setTooltip ("THANK YOU: the people behind this");
    nameSpot.onClick = [this] { showThanks(); };

    for (auto* key : { &prevKey, &nextKey })
    {
        key->getProperties().set ("style", "icon");
        content.addAndMakeVisible (key);
    }
    prevKey.onClick = [this] { stepPreset (-1); };
    nextKey.onClick = [this] { stepPreset (+1); };
    prevKey.setTooltip ("The previous preset (one undo step)");
    nextKey.setTooltip ("The next preset (one undo step)");

    presetKey.getProperties().set ("style", "preset");
    presetKey.setTooltip ("PRESETS: a preset is the whole brask: every build, its parts and THE PATTERN. KITS, BUILDS (from "
                          "the keys), WIRED, BOWED. One undo step: UNDO brings back what you had");
    presetKey.onClick = [this] { showPresetMenu(); };
    content.addAndMakeVisible (presetKey);

    saveKey.setTooltip ("SAVE this brask (builds, parts, pattern) as one of MY PRESETS (Music / Quessel / VESK TOLVANE / "
                        "Presets)");
    saveKey.onClick = [this] { savePreset(); };
    content.addAndMakeVisible (saveKey);

    kitKey.setTooltip ("KITS: the sound only (the eight builds, their parts, THE CASE). Any preset's kit, or MY KITS; THE "
                       "PATTERN stays. One undo step");
    seqKey.setTooltip ("SEQUENCES: the steps only (THE PATTERN, its rate and swing). Any preset's pattern, or MY "
                       "SEQUENCES; the kit stays. One undo step");
    // One method opens both menus; the flag is true for the sequences.
    kitKey.onClick = [this] { showKitMenu (false); };
    seqKey.onClick = [this] { showKitMenu (true); };

    vaivenKey.setButtonText ("ZEDERA");
    vaivenKey.setTooltip ("ZEDERA: cross between SHORES (presets you took; A is the knobs) by hand, by the TIDE, or on THE "
                          "PAD. Lit while ZEDERA is on. The shores live in the song");
    vaivenKey.onClick = [this] { toggleVaiven(); };
    // A click runs the hook without flipping the key's own toggle state, so the key lights only
    // when code sets that state.
    vaivenKey.setClickingTogglesState (false);
    content.addAndMakeVisible (vaivenKey);

    for (auto* key : { &kitKey, &seqKey })
    {
        key->setClickingTogglesState (false);
        content.addAndMakeVisible (key);
    }

    // The pattern follows a host's transport; only the standalone has a clock to start.
    playKey.setClickingTogglesState (false);
    playKey.setTooltip ("PLAY / STOP THE PATTERN (the standalone's own clock; in a DAW it follows the transport)");
    playKey.onClick = [this] { playOrStop(); };
    // The property holds a number from ParamSpec.h. Actions count up from 100000, which makes
    // playStop 100004; the tempo knob further down carries its parameter index instead, 264 + 15 =
    // 279.
    playKey.getProperties().set ("midiTarget", target::playStop);
    // Added unseen; the next line shows it only in the standalone, so in a host the key exists but
    // stays hidden.
    content.addChildComponent (playKey);
    playKey.setVisible (isStandaloneWrapper());

    midiKey.setTooltip ("MIDI: what your controller is linked to. Right-click any knob or switch > MIDI LEARN; PROGRAM "
                        "CHANGE picks a preset. THE KIT plays on notes 36 .. 43 (C1 .. G1)");
    midiKey.onClick = [this] { showMidiLinks(); };
    content.addAndMakeVisible (midiKey);

    randomKey.getProperties().set ("midiTarget", target::random);
    nextKey.getProperties().set ("midiTarget", target::nextPreset);
    prevKey.getProperties().set ("midiTarget", target::previousPreset);

    // This hook holds a bare this, so it must be emptied before the editor goes, which the
    // destructor does first.
    processor.onSay = [this] (const juce::String& text) { say (text); };

    for (juce::Component* key : { (juce::Component*) &randomKey, (juce::Component*) &undoKey, (juce::Component*) &redoKey,
                                  (juce::Component*) &historyKey, (juce::Component*) &resetKey, (juce::Component*) &wxyzKey })
        content.addAndMakeVisible (key);
    wxyzKey.onClick = [this] { toggleWxyz(); };
    resetKey.onClick = [this] { toggleResetPanel(); };
    randomKey.onClick = [this] { toggleRandomDock(); };
    undoKey.onClick = [this] { processor.undoManager.undo(); };
    redoKey.onClick = [this] { processor.undoManager.redo(); };
    historyKey.onClick = [this] { toggleHistory(); };
    skinKey.onClick = [this] { showViewMenu(); };
    content.addAndMakeVisible (skinKey);

    // PropertiesFile reads its file as soon as it is built, so the screening has to come before.
    // Both lines use the same options and so mean the same file.
    screenSettingsFile (editorSettingsOptions().getDefaultFile());
    settings = std::make_unique<juce::PropertiesFile> (editorSettingsOptions());
    // Set directly and not through applySkin, which would also rebuild docks, repaint and write
    // the settings.
    currentSkin() = (int) storedSkin (*settings);
    look.applyColours();

    content.addAndMakeVisible (braskView);
    content.addAndMakeVisible (kitView);
    wireKitView();

    // The lane that a drag on the steps sets.
    const std::pair<juce::TextButton*, const char*> laneKeys[] = {
        { &loudKey, "DRAG SETS LOUD: drag a step up / down for how loud it is" },
        { &chanceKey, "DRAG SETS CHANCE: how often a step plays. Drag a step up / down, drag across to give the same to "
                      "others, click: 100, 75, 50, 25 %" },
        { &pitchKey, "DRAG SETS PITCH: a step on another note (semitones, on top of TUNE). Drag up / down, drag across to "
                     "give the same to others, option-click: back to 0" },
    };
    // The position in the table is the lane number: 0 for loud, 1 for chance, 2 for pitch.
    for (int lane = 0; lane < 3; ++lane)
    {
        auto* key = laneKeys[lane].first;
        key->setClickingTogglesState (true);
        // Radio groups work among children of one parent. The drawer keys below share that parent,
        // so they need another id, 77.
        key->setRadioGroupId (78);
        key->setTooltip (laneKeys[lane].second);
        key->onClick = [this, key, lane] {
            // The framework also runs the click hook of the key that the group switches off; only
            // the key now on may choose the lane.
            if (key->getToggleState())
            {
                kitView.lane = lane;
                kitView.repaint();
            }
        };
        content.addAndMakeVisible (key);
    }
    // Lights the key without running its hook, so kitView keeps the lane it already has.
    loudKey.setToggleState (true, juce::dontSendNotification);

    clearKey.setTooltip ("CLEAR THE PATTERN: every step off, or only the chances / pitches back home. One UNDO takes it back");
    clearKey.onClick = [this] { showClearMenu(); };
    content.addAndMakeVisible (clearKey);

    kitView.setTooltip (
        "THE KIT: the light on a pad turns it ON / OFF (its settings stay); click a pad to put it on the brask and strike "
        "it; click a step to turn it on (shift: loud, option: soft), press and drag along a row to paint steps on (or off, "
        "from an on step), drag a step up / down for how loud; right-click a step: how hard, where it is struck; "
        "right-click a pad: LENGTH, EUCLID, CLEAR, COPY THE BUILD. Notes 36 .. 43 play the pads");

    content.addAndMakeVisible (drawerView);
    wireBodies();
    drawerView.reload (VeskTolvaneProcessor::getUserPartFiles());

    for (auto* key : { &drawerAKey, &drawerBKey })
    {
        key->setClickingTogglesState (true);
        key->setRadioGroupId (77);
        content.addAndMakeVisible (key);
    }
    drawerAKey.setToggleState (true, juce::dontSendNotification);
    drawerAKey.setTooltip ("The drawer works on BODY A");
    drawerBKey.setTooltip ("The drawer works on BODY B (turn the WIRE on to hear it)");
    drawerAKey.onClick = [this] {
        // 0 stands for BODY A and 1 for BODY B. MAKE A PART and REC IN read this when they are
        // pressed, not when they are wired.
        drawerSide = 0;
        drawerView.list.repaint();
    };
    drawerBKey.onClick = [this] {
        drawerSide = 1;
        drawerView.list.repaint();
    };

    makePartKey.setTooltip ("MAKE A PART from a recording (any sound file): it is listened to once, its modes and touch "
                            "kept in MY PARTS, and it goes on the body. The recording itself is never touched. You can "
                            "also drop a file on the brask");
    makePartKey.onClick = [this] { chooseRecording (drawerSide); };
    content.addAndMakeVisible (makePartKey);

    recInKey.setTooltip (
        "REC IN: record what comes in (the track's input, the side-chain, or the app's audio input) and make a part of "
        "it, on the next empty body (every body full: the selected pad, the drawer's body). It waits for sound, then "
        "records until you press it again or Esc (a minute at most). BRASK never plays its input. Kept in Music / Quessel "
        "/ VESK TOLVANE / Takes; UNDO takes the part off. The line above it is the input level");
    recInKey.onClick = [this] { processor.toggleRecIn (drawerSide); };
    recInKey.getProperties().set ("midiTarget", target::recIn);
    content.addAndMakeVisible (recInKey);

    // The framework's window builds this editor inside its own constructor, before
    // the application holds the window, so the holder is found through the desktop.
    if (juce::JUCEApplicationBase::isStandaloneApp())
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
            holder->getMuteInputValue().setValue (false);

    drawerView.setTooltip ("PARTS: click to hear one on the selected pad (nothing changes); double-click or RETURN to put "
                           "it on the body");

    buildControls();
    // The selection is held by the processor, so an editor that is closed and opened again comes
    // back to the same pad.
    bindPad (processor.held.selectedPad);

    styleKnob (tempoKnob);
    tempoKnob.setTooltip ("TEMPO: the standalone's clock, for THE PATTERN and ECHO (in a DAW they follow the host)");
    tempoKnob.getProperties().set ("midiTarget", global::tempo);
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processor.parameters, getParamSpec (global::tempo).id, tempoKnob));
    content.addChildComponent (tempoKnob);
    tempoKnob.setVisible (isStandaloneWrapper());

    setResizable (true, true);
    // The largest size is 3.5 times the smallest in both directions: 590 * 3.5 = 2065 and 380 *
    // 3.5 = 1330.
    setResizeLimits (590, 380, 2065, 1330);
    getConstrainer()->setFixedAspectRatio ((double) faceWidth / (double) faceHeight);

    // The editor hears the presses of every child, for MIDI learn and undo steps.
    addMouseListener (this, true);
    setWantsKeyboardFocus (true);

    // Set directly, not through the constrainer.
    setSize (faceWidth, faceHeight);
    // The face has been laid out at full size by now; the scale kept in the settings is then
    // fitted to the free area before it becomes the window's size.
    const auto first = sizeAtScale (fittedScale (storedScale (*settings), vesk::fit::freeArea (this)));
    setSize (first.getWidth(), first.getHeight());

    // Started last, when everything is wired; 33 ms is about 30 calls a second.
    startTimer (33);
}

VeskTolvaneEditor::~VeskTolvaneEditor()
{
    // Nothing the processor reports from now on may reach this editor.
    processor.onSay = nullptr;
    if (keysWindow != nullptr)
        keysWindow->removeKeyListener (windowKeys.get());

    // Done in the body, while the controls and the parameters that the attachments join are both
    // still alive.
    destroyPadAttachments();

    // Members are destroyed after this body, look among them, so both references to it are dropped
    // here.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

VeskTolvaneEditor::Content::Content (VeskTolvaneEditor& owner) : editor (owner) {}

VeskTolvaneEditor::Content::~Content() = default;

void VeskTolvaneEditor::Content::resized()
{
    // The editor's resized gives content the same face size each time, so dragging the window
    // changes the transform and does not run this layout again.
    editor.layoutContent();
}

void VeskTolvaneEditor::paint (juce::Graphics& g)
{
    // Only the letterbox around the scaled face shows this.
    g.fillAll (currentPalette()[Palette::background]);
}

void VeskTolvaneEditor::resized()
{
    content.setBounds (0, 0, faceWidth, faceHeight);
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The smaller ratio wins, so the whole face fits. A window twice the face's width and 1.5
    // times its height gives 1.5, and the half width left over is split into a quarter on each
    // side. Under one pixel the scale is 1, since a scale of zero could not be inverted.
    const auto s = w < 1.0f || h < 1.0f ? 1.0f : std::min (w / (float) faceWidth, h / (float) faceHeight);
    content.setTransform (juce::AffineTransform::scale (s).translated (std::floor ((w - (float) faceWidth * s) / 2.0f),
                                                                       std::floor ((h - (float) faceHeight * s) / 2.0f)));
}

bool VeskTolvaneEditor::isStandaloneWrapper() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::Rectangle<int> VeskTolvaneEditor::statusStrip() const
{
    // The numbers are edges, not sizes, in content's unscaled coordinates: uncut, the strip is 780
    // wide and 15 high.
    return juce::Rectangle<int>::leftTopRightBottom (200, 48, std::min (980, content.getWidth()),
                                                     std::min (63, content.getHeight()));
}

void VeskTolvaneEditor::say (const juce::String& text)
{
    // Every call restarts the five seconds, even with the text already shown.
    statusText = text;
    statusTime = millisecondCounter();
    repaintFace (statusStrip());
}

std::function<void (const juce::String&)> VeskTolvaneEditor::sayIfHere()
{
    // For callers that may finish after the editor is gone: the pointer turns null when the editor
    // is deleted, and the text is then dropped. It does not guard against other threads, so the
    // function belongs on the message thread.
    return [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this)] (const juce::String& text) {
        if (editor != nullptr)
            editor->say (text);
    };
}

void VeskTolvaneEditor::applySkin (Skin skin)
{
    // The skin and the look's colours change first, because docks that are built again below take
    // their colours while being built.
    currentSkin() = (int) skin;
    look.applyColours();

    // An open dock that takes its colours when it is built is built again.
    reskinDocks();

    content.sendLookAndFeelChange();

    if (settings != nullptr)
    {
        const juce::String stored (skin == Skin::brask ? 1 : 0);
        // The file is written only when the stored value is missing or different, so choosing the
        // same skin again leaves the disk alone.
        if (settings->getValue ("skin") != stored || ! settings->containsKey ("skin"))
        {
            settings->setValue ("skin", stored);
            settings->saveIfNeeded();
        }
    }

    repaintTree (content);
    // The walk above covers content and its children; the bands around the face are painted by the
    // editor itself.
    repaint();
}
