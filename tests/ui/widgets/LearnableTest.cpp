/*
 * Checks that the Learnable wrapper lets a slider or button react to plain and Shift presses and
 * leaves it unmoved by right-button and Control ones. Both tests walk the same table of presses
 * and build a fresh widget for each row, so no value or toggle state carries over between cases.
 */
#include "ui/widgets/Learnable.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::click;
using vesk::test::drag;
using vesk::test::MouseEventBuilder;
using vesk::tolvane::ui::Learnable;

struct Press
{
    const char* name;
    bool right;
    int keys;
    // Whether the wrapped widget itself should answer: the knob's value rises, or the switch flips
    // and fires onClick once.
    bool reacts;
};

// Only the MIDI menu may answer a popup click; Shift is an ordinary modifier.
constexpr Press presses[] = {
    { "plain left", false, 0, true },
    { "left with Shift", false, MouseEventBuilder::shiftKey, true },
    { "right button", true, 0, false },
    { "right with Shift", true, MouseEventBuilder::shiftKey, false },
    { "left with Control", false, MouseEventBuilder::ctrlKey, false },
};

TEST (Learnable, AKnobTurnsOnlyForAPlainDrag)
{
    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.name);
        Learnable<juce::Slider> knob;
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5, juce::dontSendNotification);
        knob.setBounds (0, 0, 32, 32);

        // The pointer goes from y 16 to y -48, 64 pixels upwards, and an upward drag raises the
        // value; hence the greater-than check.
        drag (knob, { 16, 16 }, { 16, -48 }, 8, p.keys, p.right);

        if (p.reacts)
            EXPECT_GT (knob.getValue(), 0.5);
        else
            EXPECT_EQ (knob.getValue(), 0.5);
    }
}

TEST (Learnable, ASwitchFlipsOnlyForAPlainClick)
{
    for (const auto& p : presses)
    {
        SCOPED_TRACE (p.name);
        Learnable<juce::TextButton> toggle ("ON");
        toggle.setClickingTogglesState (true);
        toggle.setBounds (0, 0, 34, 18);
        toggle.setVisible (true); // a hidden key never goes down
        int clicks = 0;
        toggle.onClick = [&] { ++clicks; };

        click (toggle, { 10, 9 }, p.keys, p.right);

        EXPECT_EQ (toggle.getToggleState(), p.reacts);
        EXPECT_EQ (clicks, p.reacts ? 1 : 0);
    }
}

} // namespace
