#pragma once

#include "core/params/ParamSpec.h"
#include "editor/face/DotGrid.h"
#include "editor/presets/UserFiles.h"
#include "editor/vaiven/VaivenDock.h"
#include "pad/panel/Panel.h"
#include "ui/history/HistoryPanel.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/random/RandomDock.h"
#include "ui/thanks/NameSpot.h"
#include "ui/thanks/Page.h"
#include "ui/views/Shown.h"
#include "ui/views/bodies/BraskView.h"
#include "ui/views/drawer/DrawerView.h"
#include "ui/views/kit/KitView.h"
#include "ui/widgets/IconKey.h"
#include "ui/widgets/Learnable.h"
#include "ui/widgets/SkinButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class VeskTolvaneProcessor;

namespace vesk::tolvane
{
struct BodyMenuContext;
}

// The instrument's one window: a face of 1180 x 760 units scaled into the editor, one
// control per sound parameter (the per-pad ones bound to the selected pad), the top row of
// keys, the three views, the status line and the docks. It learns of the processor only by
// polling on its timer; the processor reaches it only through its status hook.
//
// Members are declared in the order they are built; every attachment is declared after
// every control, so attachments always go before the controls they drive.
class VeskTolvaneEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit VeskTolvaneEditor (VeskTolvaneProcessor&);
    ~VeskTolvaneEditor() override;

    // The face: always 1180 x 760 in its own units, scaled into the editor by a transform.
    // Every child of the editor lives on it, except the tooltip window.
    class Content : public juce::Component
    {
    public:
        explicit Content (VeskTolvaneEditor&);
        ~Content() override;
        void paint (juce::Graphics&) override;
        void resized() override;

        // Whether the kit line in the KIT heading (play mode, pad, voices, load), or the
        // REC IN meter above its key, would paint otherwise than it last did.
        bool kitLineIsStale() const;
        bool inputMeterIsStale() const;

    private:
        // The REC IN meter as drawn: the lit bar's width, and whether it shows a recording.
        struct InputMeter
        {
            float width = 0.0f;
            bool recording = false;

            bool operator== (const InputMeter&) const = default;
        };
        InputMeter inputMeterNow() const;
        juce::Rectangle<int> inputMeterArea() const;
        // Reads engine A's meters under their lock.
        juce::String kitLineNow() const;
        juce::Rectangle<int> kitLineArea() const;

        VeskTolvaneEditor& editor;
        // The background's dots, made again when the skin or the size changes.
        std::vector<vesk::tolvane::DotLayer> dots;
        int dotsSkin = -1;
        juce::Point<int> dotsSize;
        vesk::tolvane::ui::Shown<juce::String> kitLineShown;
        vesk::tolvane::ui::Shown<InputMeter> inputMeterShown;
    };

    // One per-pad control and the slot it drives on the bound pad. Not owning.
    struct PadControl
    {
        int slot = 0;
        juce::Slider* knob = nullptr;
        juce::Button* toggle = nullptr;
        juce::ComboBox* choice = nullptr;
    };

    // One module plate of the face: its heading and where it lies, in face units.
    struct Plate
    {
        juce::String title;
        juce::Rectangle<int> bounds;
    };

    // Mouse and keys: the editor hears the presses of all its children.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // Presses on these are not the editor's: the views and docks that make their own
    // undo steps and menus.
    bool handlesOwnGestures (const juce::Component* c) const;
    // Puts the parameter changes the tree has not recorded yet into the steps they
    // belong to, before a new step opens.
    void settleHistory();
    // A counted press: the values as they stand, and a new unnamed undo transaction.
    void beginGesture();
    // Names the open transaction after what moved since the press, unless it is empty or
    // already named.
    void nameGesture();
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    // Esc: backs out of the first thing going on, in a fixed order (a MIDI learn, REC IN,
    // a dock, the credits, the clock, the pad's DRIVE and HOLD).
    void backOut();
    void resized() override;

    // Switches the look at run time and stores the choice ("skin").
    void applySkin (vesk::tolvane::Skin skin);

    // The status line: shows the text at once; the timer clears it five seconds later
    // unless a MIDI learn is waiting. Every call, even with the text already shown,
    // restarts the five seconds.
    void say (const juce::String& text);
    // A status hook for work that ends later (a menu): it says the text while this
    // editor exists, and does nothing once it has gone.
    std::function<void (const juce::String&)> sayIfHere();

    // The 33 ms poll that brings the face up to date with the processor.
    void timerCallback() override;

    // Selects a pad (no undo step) and binds the per-pad controls to it; nothing happens
    // when it is already selected and bound.
    void selectPad (int pad);

    // Controls and pad binding.
    juce::Slider* knob (int param, const juce::String& label, const juce::String& tooltip, bool bipolar, int padSlot);
    juce::Button* toggle (int param, const juce::String& label, const juce::String& tooltip, const juce::String& style,
                          int padSlot);
    juce::ComboBox* choice (int param, const juce::String& tooltip, int padSlot);
    void buildControls();
    void bindPad (int pad);

    // Places every child of the face in its fixed design space.
    void layoutContent();

    // One right-clickable area of the face: a panel or a module plate, in face units.
    struct ModuleZone
    {
        juce::String title; // the menu's heading, and the name of its steps and texts
        juce::Rectangle<int> bounds;
    };
    // The panels, then the plates, built afresh from the layout; the first that holds a
    // click is the one clicked.
    std::vector<ModuleZone> moduleZones() const;
    // The parameters of the controls whose centres lie in the zone (one per child of the
    // face, in child order), and those of them that are a module's ON switch.
    void collectModule (const ModuleZone& zone, std::vector<int>& targets, std::vector<int>& switches) const;
    // The zone's menu at the mouse, unless it holds no parameter control.
    void showModuleMenu (const ModuleZone& zone);
    // Carries out a choice of the module menu on the values as they stand now.
    void moduleMenuChosen (int result, const juce::String& title, const std::vector<int>& targets,
                           const std::vector<int>& switches);
    // Flips a pad's module switch as one undo step ("3 STRIKER OFF").
    void togglePadModule (int pad, int slot);
    // Flips a switch parameter to exactly 0 or 1 in one change gesture, as an undo step
    // of its own under that text, after the changes not yet recorded have settled.
    void flipSwitchAsStep (int index, const juce::String& stepText);

    // The kit view's hooks, filled once by the constructor.
    void wireKitView();
    // The pattern menus: a pad's (its switch, LENGTH, EUCLID, CLEAR THE ROW, COPY THIS
    // BUILD) and a step's (how loud, where struck, CHANCE, PITCH), at a point of the kit
    // view, and the CLEAR key's. Each handler carries out a choice with what its menu
    // captured when it opened, then repaints the kit view.
    void showPadMenu (int pad, juce::Point<int> position);
    void showStepMenu (int pad, int step, juce::Point<int> position);
    void padMenuChosen (int result, int pad);
    void stepMenuChosen (int result, int pad, int step, const std::array<float, 5>& positions);
    void clearMenuChosen (int result, int selectedPad);

    // The bodies view's and the parts drawer's hooks, filled once by the constructor.
    void wireBodies();
    // The BODY menu of body A (0) or B (1) at a point of the bodies view, and its choice
    // carried out with what the menu captured when it opened.
    void showBodyMenu (int body, juce::Point<int> where);
    void bodyMenuChosen (int result, const vesk::tolvane::BodyMenuContext& context);
    // What a recording's dialog answered: a file becomes a part for that body.
    void recordingChosen (int body, const juce::File& file);
    // A part made from the recording and put on that body of the pad selected now; the
    // reply says where it went, while this editor exists.
    void makePartFrom (int body, const juce::File& file);
    void partMade (int pad, int body, bool ok, const juce::String& text);

    // The docks. At most one is open: each toggle opens its dock when it is closed, closing
    // the others first in that dock's own order, and closes it when it is open. Which docks
    // there are and every order they close in stand in one record (editor/docks/Docks.cpp),
    // which the toggles, THANK YOU, Esc and the skin switch read.
    enum class Dock
    {
        random,
        reset,
        wxyz,
        vaiven,
        history
    };
    void toggleWxyz();
    void toggleVaiven();
    void toggleHistory();
    void toggleRandomDock();
    void toggleResetPanel();
    // The dock's component while it is open, else nullptr.
    juce::Component* openDock (Dock dock) const;
    bool isDockOpen (Dock dock) const { return openDock (dock) != nullptr; }
    void toggleDock (Dock dock);
    // A toggle that opens its dock calls this first: the other open docks close, in the
    // opening dock's order (and the credits page goes first for the one that hides it).
    void closeOtherDocks (Dock opening);
    // THANK YOU: every open dock closes, in the credits' order.
    void closeEveryDock();
    // Esc's dock rungs: the first open dock in their order closes; false when none was open.
    bool closeDockOnEsc();
    // A dock's close hook (its CLOSE key, its Esc): posts its toggle, which then runs only
    // while this editor exists and that dock is still open, so no dock is ever deleted
    // inside its own handler.
    std::function<void()> closeLater (Dock dock);
    // A skin switch: each open dock as its row says (built again in the new colours, or
    // repainted).
    void reskinDocks();

    // Handlers of the keys and the MIDI learn menu; what each does is filled in with its
    // menus and docks.
    void showViewMenu();
    void stepPreset (int direction);
    void showPresetMenu();
    void savePreset();
    void showKitMenu (bool sequences);
    void showMidiLinks();
    void showClearMenu();

    // Presets, kits and sequences. A menu's handler carries out a choice with the files
    // the menu listed when it opened; a save dialog's handler takes the file chosen (an
    // empty path when it was cancelled).
    void presetMenuChosen (int result, const juce::Array<juce::File>& userPresets);
    // A user preset file as one undo step: every parameter but TEMPO and VAIVEN, the parts
    // and the pattern; the selected pad stays.
    void loadUserPreset (const juce::File& file);
    void kitMenuChosen (int result, bool sequences, const juce::Array<juce::File>& files);
    void saveHalf (bool sequences);
    void saveChosen (vesk::tolvane::UserFileKind kind, const juce::File& chosen);
    // Asked when the kind's extension turns the chosen file into another that is there
    // already; the answer 1 replaces it, anything else writes nothing.
    void askToReplace (vesk::tolvane::UserFileKind kind, const juce::File& file);
    void replaceAnswered (int answer, vesk::tolvane::UserFileKind kind, const juce::File& file);
    void chooseRecording (int body);
    void playOrStop();
    void showThanks();

    // Every knob's style: rotary, dragged either way, no text box, the value in a bubble
    // while dragged and for two seconds after the mouse leaves it. The bubble is drawn
    // inside the editor: as a window of its own, an X server with no compositor paints
    // what lies around its rounded shape black.
    void styleKnob (juce::Slider& knob);

    // The face's status strip, in face units.
    juce::Rectangle<int> statusStrip() const;

    // Whether the processor runs in the framework's standalone wrapper (PLAY and TEMPO).
    bool isStandaloneWrapper() const;

    VeskTolvaneProcessor& processor;
    vesk::tolvane::LookAndFeel look;
    Content content;

    // The top row.
    vesk::tolvane::ui::Learnable<juce::TextButton> prevKey { "<" };
    vesk::tolvane::ui::Learnable<juce::TextButton> nextKey { ">" };
    juce::TextButton presetKey;
    juce::TextButton saveKey { "SAVE" };
    juce::TextButton kitKey { "KIT" };
    juce::TextButton seqKey { "SEQ" };
    vesk::tolvane::ui::Learnable<juce::TextButton> playKey { "PLAY" };
    vesk::tolvane::ui::IconKey midiKey { "MIDI", vesk::tolvane::ui::IconKey::midi };
    SkinButton skinKey { "skin" };
    vesk::tolvane::ui::Learnable<vesk::tolvane::ui::IconKey> randomKey;
    vesk::tolvane::ui::Learnable<vesk::tolvane::ui::IconKey> undoKey;
    vesk::tolvane::ui::Learnable<vesk::tolvane::ui::IconKey> redoKey;
    vesk::tolvane::ui::Learnable<vesk::tolvane::ui::IconKey> historyKey;
    vesk::tolvane::ui::Learnable<vesk::tolvane::ui::IconKey> resetKey;
    vesk::tolvane::ui::IconKey wxyzKey;

    std::unique_ptr<vesk::pad::Panel> wxyzPanel;
    std::unique_ptr<vesk::tolvane::ui::VaivenDock> vaivenDock;

    juce::TextButton vaivenKey;
    vesk::tolvane::ui::Learnable<juce::Slider> tempoKnob;

    vesk::tolvane::ui::BraskView braskView;
    vesk::tolvane::ui::KitView kitView;
    vesk::tolvane::ui::DrawerView drawerView;

    juce::TextButton drawerAKey { "A" };
    juce::TextButton drawerBKey { "B" };
    juce::TextButton makePartKey { "MAKE A PART ..." };
    juce::TextButton recInKey { "REC IN" };
    juce::TextButton loudKey { "LOUD" };
    juce::TextButton chanceKey { "CHANCE" };
    juce::TextButton pitchKey { "PITCH" };
    juce::TextButton clearKey { "CLEAR" };

    int drawerSide = 0; // the body the parts drawer works on: 0 A, 1 B

    juce::Rectangle<int> braskArea, kitArea, partsArea;

    std::vector<std::unique_ptr<vesk::tolvane::ui::Learnable<juce::Slider>>> knobs;
    std::vector<std::unique_ptr<vesk::tolvane::ui::Learnable<juce::TextButton>>> toggles;
    std::vector<std::unique_ptr<juce::ComboBox>> choices;
    std::vector<PadControl> padControls;
    std::vector<Plate> plates;
    std::vector<std::pair<juce::Component*, juce::String>> knobLabels;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> padSliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> padButtonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> padComboAttachments;
    int boundPad = -1;
    juce::Slider* modesKnob = nullptr; // the A MODES knob, whose label tells how many modes ring

    std::unique_ptr<vesk::tolvane::ui::RandomDock> randomDock;
    std::unique_ptr<vesk::tolvane::ui::RandomDock> resetDock;
    std::unique_ptr<vesk::tolvane::ui::HistoryPanel> historyPanel;

    juce::TooltipWindow tooltipWindow { nullptr, 650 };
    vesk::thanks::NameSpot nameSpot;
    vesk::thanks::Page thanksPage;

    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::FileChooser> chooser;

    std::array<float, vesk::tolvane::numParams> gestureSnapshot {};
    int gestureCount = 0;

    juce::String statusText;
    juce::uint32 statusTime = 0;
    juce::String hintText;
    juce::String drawerMark;
    bool soundChecked = false; // the standalone's first tick says so when no sound device plays

    float markSize = 15.0f;
    std::map<juce::String, std::vector<juce::Component*>> moduleControls;

private:
    // The save dialog of a kind of file in chooser, first offering heldName in its folder.
    void openSaveDialog (vesk::tolvane::UserFileKind kind, const juce::String& heldName);
    // Writes the state as that file and says how it went.
    void writeUserFile (vesk::tolvane::UserFileKind kind, const juce::File& file);

    // Lights KIT and SEQ and names the kit, the sequence and the preset in the preset
    // key's tooltip, when what they show is no longer what is loaded.
    void refreshKitAndSequence();
    // In the standalone: the keyboard focus, whenever the window is active and the focus
    // has gone elsewhere in it.
    void takeFocusWhenActive();
    // In the standalone: the keys that reach the window while the focus is elsewhere in
    // it (the framework gives an activated window's focus to the window itself, and a
    // key may come before a tick can take it) are the editor's keys all the same.
    struct WindowKeys final : juce::KeyListener
    {
        explicit WindowKeys (VeskTolvaneEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
        VeskTolvaneEditor& editor;
    };
    void parentHierarchyChanged() override;
    std::unique_ptr<WindowKeys> windowKeys;
    juce::Component::SafePointer<juce::Component> keysWindow;

    // Repaints that part of the face, clipped to it; nothing when that leaves nothing.
    void repaintFace (juce::Rectangle<int> area);

    // Every per-pad attachment, each vector from its last to its first: sliders, buttons,
    // combo boxes.
    void destroyPadAttachments();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeskTolvaneEditor)
};
