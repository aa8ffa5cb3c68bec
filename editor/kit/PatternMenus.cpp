// The pattern menus of the kit view and the CLEAR key. Every choice is one undo step (a
// position chosen on a silent step is two: the step on, then its position), made after
// the parameter changes still waiting have gone into the steps they belong to.
#include "editor/kit/PatternMenus.h"

#include "editor/TolvaneEditor.h"
#include "editor/params/LiveValues.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

namespace
{

// Levels and positions are floats that may have been painted by a drag, so a menu tick goes to a
// preset less than 0.01 away. A value between presets leaves them all unticked.
bool near (float a, float b)
{
    return std::abs (a - b) < 0.01f;
}

// Halves go to the even neighbour, as the menus' titles and ticks count.
int nearestEven (float x)
{
    // std::nearbyint follows the current rounding mode, which by default sends halves to even: a
    // chance of 0.125 becomes 12.5 and shows as 12 %, while 13.5 would show as 14.
    return (int) std::nearbyint (x);
}

// The name comes from the first of the pad's two bodies. The clamp keeps the lookup inside the
// array even when the caller's pad is out of range.
juce::String partNameOf (const Held& held, int pad)
{
    return held.parts[clampPad (pad)][0].name;
}

} // namespace

// Item ids are a base plus the choice, and padMenuChosen subtracts the base again. Lengths and hit
// counts begin at 1, so their bases are never used as ids, while copy targets begin at the base
// itself for the first pad. The ranges must not overlap, nor include 0, which JUCE returns for a
// dismissed menu.
juce::PopupMenu buildPadMenu (int pad, const Held& held, bool padOn)
{
    const auto length = held.pattern.length[clampPad (pad)];

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD " + juce::String (pad + 1) + "  |  " + partNameOf (held, pad));
    menu.addItem (padSwitchItem, padOn ? "TURN THE PAD OFF  (its settings stay)" : "TURN THE PAD ON");

    juce::PopupMenu lengths;
    for (int k = 1; k <= Pattern::steps; ++k)
        lengths.addItem (firstLengthItem + k, juce::String (k) + " STEPS", true, k == length);
    menu.addSubMenu ("LENGTH", lengths);

    juce::PopupMenu euclid;
    // Only as many hits as the row has steps are offered: a row of length 12 lists 1 IN 12 up to
    // 12 IN 12.
    for (int k = 1; k <= length; ++k)
        euclid.addItem (firstEuclidItem + k, juce::String (k) + " IN " + juce::String (length));
    menu.addSubMenu ("EUCLID  (hits spread evenly)", euclid);

    menu.addItem (padClearRowItem, "CLEAR THE ROW");

    juce::PopupMenu copies;
    // The pad itself is left out as a target. The ids still count every pad, so q can be read
    // straight back from the result.
    for (int q = 0; q < numPads; ++q)
        if (q != pad)
            copies.addItem (firstCopyItem + q, "ONTO PAD " + juce::String (q + 1) + "  (" + partNameOf (held, q) + ")");
    menu.addSubMenu ("COPY THIS BUILD", copies);
    return menu;
}

juce::PopupMenu buildStepMenu (int pad, int step, const Pattern& pattern)
{
    // The pattern arrays are indexed directly below, so both indices are clamped first. The header
    // still shows the numbers as they were passed.
    const auto row = std::clamp (pad, 0, Pattern::rows - 1), column = std::clamp (step, 0, Pattern::steps - 1);
    const auto level = pattern.level[row][column], position = pattern.position[row][column];
    // Rounding to whole percents lets the ticks compare integers. A painted chance of 0.33 shows
    // as 33 % in the submenu's title even if no item matches it.
    const auto chance = nearestEven (pattern.chance[row][column] * 100.0f);
    const auto pitch = nearestEven (pattern.pitch[row][column]);

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD " + juce::String (pad + 1) + "  |  STEP " + juce::String (step + 1));
    menu.addItem (stepLoudItem, "LOUD", true, near (level, stepLevels[0]));
    menu.addItem (stepNormalItem, "NORMAL", true, near (level, stepLevels[1]));
    menu.addItem (stepSoftItem, "SOFT", true, near (level, stepLevels[2]));
    // OFF can be chosen only while the step sounds, and it never carries a tick.
    menu.addItem (stepOffItem, "OFF", level > 0.0f, false);

    menu.addSectionHeader ("WHERE IT IS STRUCK (THIS STEP)");
    // Any negative position means the step follows its pad, which is why the items below also
    // require a position of at least 0 before they tick.
    menu.addItem (stepOwnPositionItem, "THE PAD'S OWN POSITION", true, position < 0.0f);
    // These labels run parallel to stepPositions, and the loop counts by that array: a position
    // added there needs a label here, or the read goes past the end.
    const char* places[] = { "EDGE", "25 %", "HALF WAY", "75 %", "CENTRE" };
    for (size_t i = 0; i < stepPositions.size(); ++i)
        menu.addItem (firstPositionItem + (int) i, places[i], true, position >= 0.0f && near (position, stepPositions[i]));

    juce::PopupMenu chances;
    for (const auto percent : chancePercents)
        chances.addItem (chanceItemBase + percent, juce::String (percent) + " %" + (percent == 100 ? "  (ALWAYS)" : ""), true,
                         percent == chance);
    menu.addSubMenu ("CHANCE  (how often it plays: " + juce::String (chance) + " %)", chances);

    juce::PopupMenu pitches;
    // The id carries the signed pitch, so -12 lies 12 below pitchItemBase. The base must be large
    // enough to keep those ids above 0 and clear of the chance ids.
    for (const auto v : pitchChoices)
        pitches.addItem (pitchItemBase + v,
                         (v > 0 ? "+" : "") + juce::String (v) + " ST" + (v == 0 ? "  (THE PAD'S OWN)" : ""), true,
                         v == pitch);
    menu.addSubMenu ("PITCH  (" + juce::String (pitch) + " ST)", pitches);
    return menu;
}

juce::PopupMenu buildClearMenu (int selectedPad, const Held& held)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("CLEAR  |  ONE UNDO TAKES IT BACK");
    menu.addItem (clearEveryStepItem, "EVERY STEP OFF  (every row)");
    menu.addItem (clearRowItem, "ROW " + juce::String (selectedPad + 1) + " OFF  (" + partNameOf (held, selectedPad) + ")");
    menu.addSeparator();
    menu.addItem (clearChancesItem, "EVERY CHANCE BACK TO ALWAYS");
    menu.addItem (clearPitchesItem, "EVERY PITCH BACK TO 0");
    return menu;
}

} // namespace vesk::tolvane

using namespace vesk::tolvane;

namespace
{

// Menu results come back with the pad they were opened for, and this test guards the places that
// index by it without clamping.
bool isPad (int pad)
{
    return pad >= 0 && pad < numPads;
}

// The menu is placed in screen coordinates, so the view's local point is converted. The one-pixel
// area makes it open at the click rather than beside the whole view.
juce::PopupMenu::Options atPoint (juce::Component& view, juce::Point<int> position)
{
    const auto screen = view.localPointToGlobal (position);
    return juce::PopupMenu::Options().withTargetScreenArea ({ screen.x, screen.y, 1, 1 });
}

} // namespace

void VeskTolvaneEditor::showPadMenu (int pad, juce::Point<int> position)
{
    const bool on = isPad (pad) && processor.raw[(size_t) padParam (pad, slot::on)]->load() > 0.5f;
    // The call returns at once and the choice arrives later, when the editor may be gone. The
    // SafePointer is then null and the choice is dropped.
    buildPadMenu (pad, processor.held, on)
        .showMenuAsync (atPoint (kitView, position), [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), pad] (int result) {
            if (editor != nullptr)
                editor->padMenuChosen (result, pad);
        });
}

void VeskTolvaneEditor::showStepMenu (int pad, int step, juce::Point<int> position)
{
    // The callback keeps its own copy of the positions, so the chosen id is decoded with the
    // values the menu was built from.
    buildStepMenu (pad, step, processor.held.pattern)
        .showMenuAsync (atPoint (kitView, position),
                        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), pad, step,
                         positions = stepPositions] (int result) {
                            if (editor != nullptr)
                                editor->stepMenuChosen (result, pad, step, positions);
                        });
}

void VeskTolvaneEditor::showClearMenu()
{
    // The selection is read once and travels with the callback: ROW clears the row named in the
    // menu, even if another pad is selected while it is open.
    const auto selected = processor.held.selectedPad;
    buildClearMenu (selected, processor.held)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&clearKey),
                        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), selected] (int result) {
                            if (editor != nullptr)
                                editor->clearMenuChosen (result, selected);
                        });
}

void VeskTolvaneEditor::padMenuChosen (int result, int pad)
{
    // A dismissed menu gives 0 and leaves the history alone. For a real choice this must come
    // before the branches, which open steps of their own.
    if (result != 0)
        settleHistory();

    if (result == padSwitchItem && isPad (pad))
    {
        flipSwitchAsStep (padParam (pad, slot::on), "PAD " + juce::String (pad + 1) + " ON / OFF");
    }
    else if (result > firstLengthItem && result <= firstLengthItem + Pattern::steps && isPad (pad))
    {
        // An id of firstLengthItem + 7 gives a length of 7. The base itself is excluded by the
        // test above, so 0 is never passed.
        processor.setRowLength (pad, result - firstLengthItem);
    }
    else if (result > firstEuclidItem && result <= firstEuclidItem + Pattern::steps && isPad (pad))
    {
        processor.fillEuclid (pad, result - firstEuclidItem, 0);
    }
    else if (result == padClearRowItem && isPad (pad))
    {
        processor.clearRow (pad);
        say ("PATTERN  |  ROW " + juce::String (pad + 1) + " CLEARED  |  UNDO TAKES IT BACK");
    }
    else if (const auto q = result - firstCopyItem; q >= 0 && q < numPads && q != pad && isPad (pad))
    {
        // Every per-pad setting, the PAD switch too, and both bodies; not the row.
        auto values = liveValues (processor);
        // The values start as a full set of the live ones, and only the target pad's slots are
        // replaced, so setValues leaves the other pads as they are.
        for (int s = 0; s < slotsPerPad; ++s)
            values[(size_t) padParam (q, s)] = values[(size_t) padParam (pad, s)];
        processor.setValues (values, ui::HistoryPanel::name ("BUILD  " + juce::String (pad + 1) + " COPIED ONTO "
                                                             + juce::String (q + 1)));
        // This copy must be taken before the two bodies are overwritten, since it is the state
        // that undo returns to. No new transaction may begin between setValues and addHeldStep, or
        // the copy would split into two steps.
        const Held before = processor.held;
        processor.held.parts[q][0] = processor.held.parts[pad][0];
        processor.held.parts[q][1] = processor.held.parts[pad][1];
        processor.heldChanged();
        processor.addHeldStep (before); // joins the values' step: one undo takes it all back
        say ("BUILD " + juce::String (pad + 1) + " COPIED ONTO PAD " + juce::String (q + 1) + "  |  UNDO TAKES IT BACK");
    }

    kitView.repaint();
}

void VeskTolvaneEditor::stepMenuChosen (int result, int pad, int step, const std::array<float, 5>& positions)
{
    // Needed by the position branch, which reads the pattern's level itself before calling the
    // processor.
    const bool cell = isPad (pad) && step >= 0 && step < Pattern::steps;
    if (result != 0)
        settleHistory();

    if (result >= stepLoudItem && result <= stepOffItem)
    {
        // The id's distance from LOUD is the index into stepLevels, so the four ids must stay
        // consecutive and in the array's order, with OFF last.
        processor.setStep (pad, step, stepLevels[(size_t) (result - stepLoudItem)]);
    }
    else if (result == stepOwnPositionItem)
    {
        processor.setStepPosition (pad, step, -1.0f);
    }
    else if (result >= firstPositionItem && result < firstPositionItem + (int) positions.size() && cell)
    {
        // A position on a silent step would never be heard: the step comes on as well.
        if (processor.held.pattern.level[pad][step] <= 0.0f)
            processor.setStep (pad, step, stepLevels[1]);
        // Coming after the step is switched on, this is the newer of the two undo steps: the first
        // UNDO takes back the position, the second silences the step again.
        processor.setStepPosition (pad, step, positions[(size_t) (result - firstPositionItem)]);
    }
    else if (result >= chanceItemBase + 10 && result <= chanceItemBase + 100)
    {
        // The percent is read back from the id: chanceItemBase + 75 stores 0.75.
        processor.setStepLane (pad, step, (float) (result - chanceItemBase) / 100.0f, VeskTolvaneProcessor::laneChance);
    }
    else if (result >= pitchItemBase - 12 && result <= pitchItemBase + 12)
    {
        // Ids below the base give negative semitones: pitchItemBase - 5 stores -5, and the base
        // itself stores 0, the pad's own pitch.
        processor.setStepLane (pad, step, (float) (result - pitchItemBase), VeskTolvaneProcessor::lanePitch);
    }

    kitView.repaint();
}

void VeskTolvaneEditor::clearMenuChosen (int result, int selectedPad)
{
    if (result != 0)
        settleHistory();

    // A dismissed menu falls to the default case, so nothing is cleared and no message is shown.
    switch (result)
    {
        case clearEveryStepItem:
            processor.clearPattern (VeskTolvaneProcessor::clearAll);
            say ("PATTERN  |  CLEARED  |  UNDO TAKES IT BACK");
            break;
        case clearRowItem:
            if (isPad (selectedPad))
            {
                processor.clearRow (selectedPad);
                say ("PATTERN  |  ROW " + juce::String (selectedPad + 1) + " CLEARED  |  UNDO TAKES IT BACK");
            }
            break;
        case clearChancesItem:
            processor.clearPattern (VeskTolvaneProcessor::clearChances);
            say ("PATTERN  |  EVERY STEP PLAYS ALWAYS  |  UNDO TAKES IT BACK");
            break;
        case clearPitchesItem:
            processor.clearPattern (VeskTolvaneProcessor::clearPitches);
            say ("PATTERN  |  EVERY STEP ON ITS PAD'S PITCH  |  UNDO TAKES IT BACK");
            break;
        default:
            break;
    }

    kitView.repaint();
}
