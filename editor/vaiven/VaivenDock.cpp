// The VAIVEN dock: its controls and their parameters, KEEP, its layout and its frame.
#include "editor/vaiven/VaivenDock.h"

#include "editor/vaiven/Keep.h"
#include "ui/history/HistoryPanel.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <algorithm>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

constexpr int titleBand = 36, margin = 16, columnWidth = 176, rowHeight = 24;
// The label that paint() draws starts 16 above its box and is 14 high, so 22 leaves 6 clear above
// the text.
constexpr int labelGap = 22; // above a box: room for its label
constexpr int bottomKeyWidth = 76;

// The index stored is the one the control's attachment is built from, so MIDI learn and the
// control itself reach the same parameter.
void markTarget (juce::Component& control, int index)
{
    control.getProperties().set ("midiTarget", index);
}

} // namespace

VaivenDock::VaivenDock (VeskTolvaneProcessor& processorToDrive) : processor (processorToDrive), strip (processorToDrive)
{
    // Lets the dock hold the keyboard focus itself, so that Escape reaches keyPressed() when no
    // child has it.
    setWantsKeyboardFocus (true);

    const struct
    {
        juce::TextButton& key;
        int index;
        const char* tip;
    } switches[] = {
        { zederaKey, global::vaivenOn,
          "ZEDERA ON: the sound crosses between the SHORES (A is the knobs now, B .. H are presets you took). The knobs "
          "never move; OFF goes straight back to them" },
        { tideKey, global::vaivenTide,
          "TIDE: the ferry goes out and back on its own, locked to the song (RATE: one full tide; SHAPE: how it moves)" },
        { padKey, global::vaivenPad,
          "PAD: the shores as four corners of a square (W = the knobs, X, Y, Z = B, C, D); drag the puck between them" },
    };
    for (const auto& s : switches)
    {
        // The attachment passes on the button's toggle state; without this a click would not
        // change that state, and the parameter would stay where it is.
        s.key.setClickingTogglesState (true);
        s.key.getProperties().set ("style", "pill");
        s.key.setTooltip (s.tip);
        markTarget (s.key, s.index);
        // The attachments refer to the controls and are declared after them in the class, so they
        // are destroyed first. Keep that order.
        buttonAttachments.push_back (
            std::make_unique<ButtonAttachment> (processor.parameters, getParamSpec (s.index).id, s.key));
        addAndMakeVisible (s.key);
    }

    const struct
    {
        juce::ComboBox& box;
        int index;
        const char* tip;
    } boxes[] = {
        { routeBox, global::vaivenRoute, "ROUTE: how many shores the ferry passes (A and the next ones)" },
        { rateBox, global::vaivenTideRate, "TIDE RATE: one full tide, in bars or beats of the song" },
        { shapeBox, global::vaivenTideShape, "TIDE SHAPE: how the ferry moves (a smooth swell, a ramp, steps, a held stay)" },
        { crossingBox, global::vaivenCrossing, "CROSSING: how long a crossing takes when you send the ferry (CUT: at once)" },
    };
    // Item ids start at 1 because a ComboBox keeps 0 for "nothing selected".
    for (const auto& b : boxes)
    {
        // Filled before the attachment, which selects the parameter's item among them.
        b.box.addItemList (getParamSpec (b.index).choices, 1);
        b.box.setTooltip (b.tip);
        markTarget (b.box, b.index);
        boxAttachments.push_back (
            std::make_unique<ComboBoxAttachment> (processor.parameters, getParamSpec (b.index).id, b.box));
        addAndMakeVisible (b.box);
    }

    keepKey.getProperties().set ("style", "pill");
    keepKey.setTooltip ("KEEP: the blend you hear becomes the knobs, ZEDERA turns off and rests at A (one undo step)");
    keepKey.onClick = [this] { keep(); };
    closeKey.getProperties().set ("style", "pill");
    closeKey.setTooltip ("Close ZEDERA (ESC); it keeps crossing. The ZEDERA key opens it again");
    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (keepKey);
    addAndMakeVisible (closeKey);

    // Goes through say(), which looks at the dock's own onSay at each message, so a hook set after
    // construction still gets the strip's texts.
    strip.onSay = [this] (const juce::String& text) { say (text); };
    addAndMakeVisible (strip);

    // Every 33 ms, about 30 repaints a second.
    startTimer (33);
}

VaivenDock::~VaivenDock()
{
    // The Timer base outlives the members during destruction, so it is stopped here, while the
    // strip it repaints still exists.
    stopTimer();
}

void VaivenDock::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}

void VaivenDock::keep()
{
    if (processor.currentValue (global::vaivenOn) < 0.5f)
    {
        // No blend is heard, so there is none to keep: saying it was kept would be false.
        say (nothingToKeepText);
        return;
    }

    // Comes before the new step, in the same order as the strip's startDrag().
    processor.settleHistory();
    // keptValues() is worked out before setValues() changes anything, so the blend is taken while
    // ZEDERA is still on. The whole set goes in one call under one step name, which lets a single
    // undo take KEEP back.
    processor.setValues (keptValues (processor), HistoryPanel::name (keepStep));
    // The kept sound is not the roll's: ORIGINAL and AMOUNT must not act on it.
    processor.forgetRoll();
    say (keptText);
}

void VaivenDock::timerCallback()
{
    // The audio block moves the ferry and the puck (tide, crossing) on its own.
    strip.repaint();
}

bool VaivenDock::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    if (onClose)
        onClose();
    // Escape is used up here even when no hook is set, so it does not travel on to the parent.
    return true;
}

void VaivenDock::resized()
{
    // The column's rows take 196 below the title band and so end at 232. The bottom keys start at
    // h - 36, so the two stay apart from a height of 268 upwards. Sizes are held at 0 or more for
    // a dock smaller than its margins.
    const int w = getWidth(), h = getHeight();
    const auto inner = juce::Rectangle<int> (margin, titleBand, std::max (0, w - 2 * margin), std::max (0, h - titleBand));

    // Keeps the rightmost columnWidth of the inner area, or all of it when it is narrower. At w =
    // 800 the inner area is 768 wide, 592 is trimmed and the column starts at x = 608.
    auto column = inner.withTrimmedLeft (std::max (0, inner.getWidth() - columnWidth));
    // Ends 12 short of the column: at w = 800 the strip is 580 wide, from 16 to 596. Its bottom is
    // at h - 50, which leaves 14 above the key row.
    strip.setBounds (margin, titleBand, std::max (0, column.getX() - 12 - margin), std::max (0, h - 86));

    column.removeFromTop (2);
    auto row = column.removeFromTop (rowHeight);
    zederaKey.setBounds (row.removeFromLeft (84));
    row.removeFromLeft (6);
    padKey.setBounds (row);

    column.removeFromTop (labelGap);
    routeBox.setBounds (column.removeFromTop (rowHeight));
    column.removeFromTop (8);
    tideKey.setBounds (column.removeFromTop (rowHeight));

    column.removeFromTop (labelGap);
    row = column.removeFromTop (rowHeight);
    // Half the column less half the gap: 85 + 6 + 85 fills the 176.
    rateBox.setBounds (row.removeFromLeft (std::max (0, column.getWidth() / 2 - 3)));
    row.removeFromLeft (6);
    shapeBox.setBounds (row);

    column.removeFromTop (labelGap);
    crossingBox.setBounds (column.removeFromTop (rowHeight));

    // Filled from the right, so CLOSE takes the corner and KEEP stands to its left.
    auto bottom = juce::Rectangle<int> (inner.getX(), h - 36, inner.getWidth(), rowHeight);
    closeKey.setBounds (bottom.removeFromRight (bottomKeyWidth));
    bottom.removeFromRight (6);
    keepKey.setBounds (bottom.removeFromRight (bottomKeyWidth));
}

void VaivenDock::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette();
    const auto area = getLocalBounds().toFloat();

    g.setColour (alpha (palette[Role::background], 0xF5));
    g.fillRoundedRectangle (area, 3.0f);
    LookAndFeel::drawPanel (g, area, "ZEDERA");

    g.setColour (palette.legible (Role::dim));
    g.setFont (LookAndFeel::font (12.0f));
    // Labels are placed from the boxes' bounds, so a change in resized() moves them along.
    const std::pair<const juce::ComboBox*, const char*> labels[] = {
        { &routeBox, "ROUTE" }, { &rateBox, "RATE" }, { &shapeBox, "SHAPE" }, { &crossingBox, "CROSSING" }
    };
    for (const auto& [box, text] : labels)
        g.drawText (text, box->getX(), box->getY() - 16, box->getWidth(), 14, juce::Justification::centredLeft, true);

    g.setFont (LookAndFeel::font (12.5f));
    // The text starts at margin (16) and is keepKey's x less 28 wide, so it ends 12 before KEEP.
    // This relies on resized() having placed the key.
    g.drawText (hint, margin, getHeight() - 36, std::max (0, keepKey.getX() - 28), 24, juce::Justification::centredLeft,
                true);
}

} // namespace vesk::tolvane::ui
