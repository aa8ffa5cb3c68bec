#pragma once

#include "pad/engine/Engine.h"
#include "pad/panel/Style.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace vesk::pad
{

// The WXYZ dock: the window onto the pad engine. It shows what each of the four slots
// moves, the mode, ON, HOLD and the DRIVE settings, and changes them only through the
// engine, so it keeps no pad setting of its own: deleting it leaves the engine running,
// MIDI and the host still moving the pad. In its middle is the pad itself, which the
// hand drags and the wheel turns, with a fading trail of the dot.
//
// It knows nothing of the editor or the processor; the owner connects it through the
// hooks (the status line, the MIDI learn menu of the pad axes, closing) and the Style.
// Message thread only.
class Panel : public juce::Component, private juce::Timer
{
public:
    // Asks for the MIDI learn menu of the pad axes of these slots (0..3: X, Y, Z, W),
    // under the label, shown at the anchor.
    using MidiHook = std::function<void (std::vector<int> slots, const juce::String& label, juce::Component* anchor)>;
    using SayHook = std::function<void (const juce::String& text)>;

    // One point of the dot's trail: axis values (Y up) and an age from 0 (new) to 1 (gone).
    struct TrailPoint
    {
        float x = 0.0f, y = 0.0f, age = 1.0f;
    };

    // The ids of the target and TEMPLATES menus beyond a target's own (target + 1) and a
    // factory template's (index + 1).
    static constexpr int midiLearnItem = 90000;
    static constexpr int nothingItem = 90001;
    static constexpr int firstYoursItem = 1000;
    static constexpr int firstDeleteItem = 2000;
    static constexpr int saveItem = 3000;

    // Builds the keys, refreshes them from the engine and starts the 33 ms tick. The
    // engine must outlive the panel.
    Panel (Engine& engineToShow, Style look, MidiHook midiHook, SayHook sayHook);
    // A hand still on the pad is let go: the engine's dragging flag cleared, the axis
    // gestures the press began ended and the touch closed, so the engine drives and
    // closes touches again.
    ~Panel() override;

    // Brings every key's text, tooltip, visibility and lit state and the slider up to
    // date from the engine, lays the panel out again when the mode changed, repaints.
    void refresh();

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    // Bare Escape asks the owner to close the dock; anything else goes on to the parent.
    bool keyPressed (const juce::KeyPress&) override;

    // One tick: the trail, then a refresh when the engine reports a change, else a
    // repaint of the pad alone. Public so that a test can step the panel.
    void timerCallback() override;

    // The menus and the save dialog: each a builder (or launch), a handler of what was
    // chosen, and a thin asynchronous show between them that hands the result on only
    // while the panel still exists.

    // A slot's target menu: MIDI LEARN (AXES only), NOTHING and the targets by group.
    juce::PopupMenu targetMenu (int slot);
    void targetChosen (int slot, int result);
    // The factory templates, the user's (as read when the menu was built) with their
    // deletions, and the save item.
    juce::PopupMenu templatesMenu (const std::vector<Template>& yours);
    void templateChosen (int result, const std::vector<Template>& yours);
    // The save dialog's result: 1 saves the pad under the typed name, in upper case.
    void templateNamed (int result, const juce::String& typed);
    // The SHAPE and RATE pop-ups: a heading and count named choices, the current ticked;
    // a pick (result - 1) goes to onPick and the keys are refreshed.
    static juce::PopupMenu choiceMenu (const juce::String& heading, int current, int count,
                                       const char* (*nameOf) (int));
    void choicePicked (int result, const std::function<void (int)>& onPick);
    juce::PopupMenu shapeMenu();
    void shapePicked (int result);
    juce::PopupMenu rateMenu();
    void ratePicked (int result);

    // The members, in this order. Public so that the owner and tests can read them: the
    // owner sets onClose, and only the panel writes the rest.
    std::function<void()> onClose; // set by the owner after storing the panel
    Engine& engine;
    Style style;
    MidiHook onMidi;
    SayHook onSay;
    std::array<juce::TextButton, 4> targetKeys;
    std::array<juce::TextButton, 4> pullKeys;
    juce::TextButton onKey { "ON" };
    juce::TextButton modeKey { "AXES" };
    juce::TextButton holdKey { "HOLD" };
    juce::TextButton resetKey { "RESET" };
    juce::TextButton templatesKey { "TEMPLATES" };
    juce::TextButton randomKey { "RANDOM" };
    juce::TextButton closeKey { "CLOSE" };
    juce::TextButton driveKey { "DRIVE" };
    juce::TextButton shapeKey;
    juce::TextButton rateKey;
    juce::Slider sizeSlider;
    juce::Rectangle<int> padArea;
    juce::Random random;
    int dragAxis = -1;      // -1 for X and Y (or no hand), 2 while Z is dragged, 3 while W
    int pressY = 0;         // the mouse's y at the press of a Z or W drag
    int seenChanges = -1;   // the engine's change count as the tick saw it last
    float pressValue = 0.0f; // the dragged axis at that press
    bool laidOutCorners = false; // the mode the children were last placed for
    std::array<TrailPoint, 32> trail {};
    int trailHead = 0;
    juce::Point<float> lastDot { -1.0f, -1.0f }; // X and Y as the tick saw them last

private:
    void paintPad (juce::Graphics&);

    // The keys' clicks.
    void toggleOn();
    void toggleMode();
    void toggleHold();
    void flipPull (int corner);
    void toggleDrive();
    void resetPad();
    void randomTargets();
    void sizeMoved();

    void showTargetMenu (int slot);
    void showTemplates();
    void askTemplateName();
    void showChoice (juce::Button& key, juce::PopupMenu menu, void (Panel::*onResult) (int));

    void say (const juce::String& text);
    // The target's name as the panel shows it (upper case, at most 40 characters), or
    // "-" for no target.
    juce::String targetName (int target) const;
    void moveXYTo (juce::Point<float> mouse);
    // Ends the press's gestures and clears the engine's hold; true when there was one.
    bool letGo();
    void springBack();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};

} // namespace vesk::pad
