// The panel's keys: building them, bringing them up to date from the engine, and what
// each click changes. Every change goes through the engine's set, so it joins whatever
// undo transaction the owner has open; the panel opens none of its own.
#include "pad/panel/Panel.h"

#include "pad/engine/SettingKeys.h"

#include <algorithm>

namespace vesk::pad
{

namespace
{
// Targets that move in at least this many steps are worth a random pick.
constexpr int fewestRandomSteps = 17;
constexpr int nameLength = 40;
constexpr int tickMs = 33;

// Follows "What " and the slot's letter in refresh, hence the leading space.
const char* const targetTip = " moves (click to choose; MIDI LEARN is in the same menu)";
} // namespace

// Wires the keys to their handlers first, then lets refresh fill in what depends on the engine;
// shapeKey, rateKey and the target and pull keys have no text until then.
Panel::Panel (Engine& engineToShow, Style look, MidiHook midiHook, SayHook sayHook)
    : engine (engineToShow), style (std::move (look)), onMidi (std::move (midiHook)), onSay (std::move (sayHook))
{
    random.setSeedRandomly();

    // Each lambda holds its own copy of i, the slot its key stands for. The keys are members, so
    // the captured this lives as long as they do.
    for (int i = 0; i < 4; ++i)
    {
        auto& target = targetKeys[(size_t) i];
        target.onClick = [this, i] { showTargetMenu (i); };
        addAndMakeVisible (target);

        auto& pull = pullKeys[(size_t) i];
        pull.onClick = [this, i] { flipPull (i); };
        pull.setTooltip ("+ pulls this corner's control up as the dot comes near, - pulls it down");
        // Added hidden; refresh shows the pull keys in CORNERS only, since AXES has no pull
        // direction.
        addChildComponent (pull);
    }

    onKey.onClick = [this] { toggleOn(); };
    onKey.setTooltip ("The pad ON / OFF (OFF: moving it changes nothing; every setting stays)");
    modeKey.onClick = [this] { toggleMode(); };
    modeKey.setTooltip ("AXES: X, Y, Z and W each move one control.  CORNERS: W X Y Z are four corners; the dot blends them");
    holdKey.onClick = [this] { toggleHold(); };
    holdKey.setTooltip ("HOLD off: let go and the controls spring back.  On: they stay where you leave them");
    resetKey.onClick = [this] { resetPad(); };
    resetKey.setTooltip ("RESET: the dot back to the middle, Z and W to 0, DRIVE off (the targets stay; UNDO takes it back)");
    templatesKey.onClick = [this] { showTemplates(); };
    templatesKey.setTooltip ("TEMPLATES: ready-made pad setups, and yours (SAVE THIS PAD AS A TEMPLATE)");
    randomKey.onClick = [this] { randomTargets(); };
    randomKey.setTooltip ("RANDOM: four new targets for the pad (UNDO takes them back)");
    // The owner sets onClose after the panel is built, so it is looked up at the click and may
    // still be empty.
    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    closeKey.setTooltip ("Close the pad (ESC). It keeps working: MIDI and the DAW still move it");
    driveKey.onClick = [this] { toggleDrive(); };
    driveKey.setTooltip ("DRIVE: the dot moves by itself in a shape, in time with the song. Touch the pad: your hand "
                         "takes over; let go and the drive carries on from there");
    shapeKey.onClick = [this] { showChoice (shapeKey, shapeMenu(), &Panel::shapePicked); };
    shapeKey.setTooltip ("The shape the dot draws: CIRCLE, FIGURE 8, SWEEP, BOUNCE, SQUARE (corner to corner), DRIFT (wanders)");
    rateKey.onClick = [this] { showChoice (rateKey, rateMenu(), &Panel::ratePicked); };
    rateKey.setTooltip ("How long one turn of the shape takes, in time with the tempo: 1/4 note .. 8 bars");

    sizeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    sizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 leaves the slider without steps.
    sizeSlider.setRange (0.1, 1.0, 0.0);
    sizeSlider.onValueChange = [this] { sizeMoved(); };
    sizeSlider.setTooltip ("DRIVE SIZE: how far the shape reaches from where the dot was");

    for (auto* key : { &onKey, &modeKey, &holdKey, &resetKey, &templatesKey, &closeKey, &driveKey, &shapeKey, &rateKey })
        addAndMakeVisible (*key);
    addChildComponent (randomKey);
    randomKey.setVisible (engine.setup.showRandom);
    addAndMakeVisible (sizeSlider);

    // Without keyboard focus the panel's keyPressed would not get Escape.
    setWantsKeyboardFocus (true);
    refresh();
    startTimer (tickMs);
}

Panel::~Panel()
{
    stopTimer();
    // Deleted mid-press (Escape, a skin change, another dock opening, the editor going):
    // no release will come, so let go here, or the engine would wait on the hand forever.
    if (letGo())
        engine.endTouch();
}

juce::String Panel::targetName (int target) const
{
    const auto* p = engine.targetAt (target);
    return p != nullptr ? p->getName (nameLength).toUpperCase() : juce::String ("-");
}

// The owner may pass no hook, and calling an empty std::function throws.
void Panel::say (const juce::String& text)
{
    if (onSay)
        onSay (text);
}

void Panel::refresh()
{
    const bool corners = engine.isCorners();

    for (int i = 0; i < 4; ++i)
    {
        const juce::String letter = corners ? cornerLetter (i) : axisLetter (i);
        auto& target = targetKeys[(size_t) i];
        // engine.target follows the mode just as the letter does: slot 0 shows the target of X in
        // AXES and that of corner 0 in CORNERS.
        target.setButtonText (letter + "   " + targetName (engine.target (i)));
        target.setTooltip ("What " + letter + targetTip);

        auto& pull = pullKeys[(size_t) i];
        pull.setVisible (corners);
        pull.setButtonText (engine.cornerDown (i) ? "-" : "+");
    }

    const bool on = engine.isOn();
    onKey.setButtonText (on ? "ON" : "OFF");
    // Silent, because a notification would count as a click and run toggleOn, switching the
    // setting straight back.
    onKey.setToggleState (on, juce::dontSendNotification);
    modeKey.setButtonText (corners ? "CORNERS" : "AXES");
    holdKey.setToggleState (engine.isHold(), juce::dontSendNotification);
    const bool driving = engine.isDriveOn();
    driveKey.setButtonText (driving ? "DRIVE ON" : "DRIVE");
    driveKey.setToggleState (driving, juce::dontSendNotification);
    shapeKey.setButtonText (driveShapeName (engine.driveShape()));
    rateKey.setButtonText (driveRateName (engine.driveRate()));
    randomKey.setVisible (engine.setup.showRandom);
    // Silent as well, or sizeMoved would write the size back as if the user had changed it. The
    // trip through float matches the precision sizeMoved stores.
    sizeSlider.setValue ((double) (float) engine.driveSize(), juce::dontSendNotification);

    // Refresh runs for every change the engine reports, so the children are placed again only when
    // the mode has really switched.
    if (corners != laidOutCorners)
    {
        laidOutCorners = corners;
        resized();
    }
    repaint();
}

void Panel::toggleOn()
{
    const bool was = engine.isOn();
    engine.endTouch();
    engine.set (settingKeys().on, ! was);
    refresh();
}

void Panel::toggleMode()
{
    const bool was = engine.isCorners();
    // The open touch recorded its targets under the old mode, and each mode names its targets in
    // its own properties. The next axis move opens a fresh touch under the new mode.
    engine.endTouch();
    engine.set (settingKeys().corners, ! was);
    refresh();
}

void Panel::toggleHold()
{
    // An open touch stays open: HOLD decides only what the next release does.
    engine.set (settingKeys().hold, ! engine.isHold());
    refresh();
}

void Panel::flipPull (int corner)
{
    // Keeps the index inside the four corners: -1 acts as 0 and 7 as 3.
    const auto i = (size_t) juce::jlimit (0, 3, corner);
    const bool was = engine.cornerDown ((int) i);
    // Corners pull from the values recorded when the touch began; ending it lets the next move
    // record new ones for the new direction.
    engine.endTouch();
    // The setting picks the goal in mapCorners. From a base of 0.4, a corner of weight 0.5 takes
    // its target to 0.4 + 0.6 * 0.5 = 0.7 when it pulls up, and to 0.4 - 0.4 * 0.5 = 0.2 when it
    // pulls down.
    engine.set (settingKeys().d[i], ! was);
    engine.set (settingKeys().templateName, juce::String()); // no longer the template it came from
    refresh();
}

void Panel::toggleDrive()
{
    engine.setDrive (! engine.isDriveOn());
    refresh();
}

void Panel::resetPad()
{
    // DRIVE goes off before the axes move, or the engine's next tick would carry X and Y away from
    // the middle again.
    engine.setDrive (false);
    engine.endTouch();

    // No gesture: the engine opens a touch for the change and closes it by itself.
    const float home[] { 0.5f, 0.5f, 0.0f, 0.0f };
    // Only the axes are set here. The engine's listener flags them, and its next tick moves the
    // targets if the pad is ON. An axis the parameter tree lacks is null and is skipped.
    for (size_t i = 0; i < 4; ++i)
        if (auto* axis = engine.axes[i])
            axis->setValueNotifyingHost (home[i]);

    say ("PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");
    refresh();
}

// Gives the four slots of the current mode four different targets; the other mode's slots keep
// theirs. With fewer than four candidates the pad stays as it is and no touch is closed.
void Panel::randomTargets()
{
    const auto& targets = engine.setup.targets;
    std::vector<int> candidates;
    if (engine.setup.showRandom)
        for (int i = 0; i < (int) targets.size(); ++i)
            if (auto* p = targets[(size_t) i]; p != nullptr && p->getNumSteps() >= fewestRandomSteps)
                candidates.push_back (i);

    if (candidates.size() >= 4)
    {
        // A Fisher-Yates shuffle. nextInt (k + 1) gives 0..k, so an entry may also stay in place;
        // with 10 candidates k runs from 9 down to 1. Taking the first four afterwards cannot pick
        // one index twice.
        for (int k = (int) candidates.size() - 1; k >= 1; --k)
            std::swap (candidates[(size_t) k], candidates[(size_t) random.nextInt (k + 1)]);

        engine.endTouch();
        const auto& keys = settingKeys();
        const bool corners = engine.isCorners();
        juce::StringArray names;
        for (size_t h = 0; h < 4; ++h)
        {
            const auto& target = *targets[(size_t) candidates[h]];
            // The slot stores the parameter's ID, not its number in the list, so the saved setting
            // does not hang on the list's order.
            engine.set (corners ? keys.c[h] : keys.t[h], target.getParameterID());
            // Only corners have a pull direction, so AXES leaves the d properties alone.
            if (corners)
                engine.set (keys.d[h], random.nextBool());
            names.add (targetName (candidates[h]));
        }
        engine.set (keys.templateName, juce::String());
        say ("PAD  |  RANDOM  |  " + names.joinIntoString (" / "));
    }
    refresh();
}

// Runs when the user moves the slider. No touch needs closing, since the size changes only the
// path DRIVE draws and no target: at size 0.5 around a centre of 0.5, DRIFT picks its points
// between 0.25 and 0.75.
void Panel::sizeMoved()
{
    const auto size = juce::jlimit (0.1f, 1.0f, (float) sizeSlider.getValue());
    engine.set (settingKeys().size, (double) size);
    repaint(); // the size caption and the drive path follow; the keys have not changed
}

} // namespace vesk::pad
