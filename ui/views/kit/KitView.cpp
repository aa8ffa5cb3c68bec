/*
 * Draws the step grid with its pad names and turns mouse gestures into pattern edits. The view
 * changes no pattern itself: values are read through getPattern and leave through onStepEdit. A
 * press on a step opens a gesture, drags either set one value up and down or paint along the row,
 * and mouse up closes it with a text that names the change. The gesture fields are valid only
 * while dragging is true. For painting, lookOf gathers what decides the pixels, and isStale and
 * paint build that record in the same way, so the two must stay in step.
 */
#include "ui/views/kit/KitView.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/widgets/PopupClick.h"

#include <cmath>
#include <cstring>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

constexpr int rows = Pattern::rows;
constexpr int steps = Pattern::steps;
constexpr float nameWidth = 150.0f;
constexpr float stepsLeft = 158.0f;

// Loudness of a step pressed with shift, with option, and with neither.
constexpr float loudLevel = 0.95f, softLevel = 0.42f, normalLevel = 0.72f;
constexpr float strikeVelocity = 0.85f;

// Pixels the mouse must move up or down before a press becomes a vertical drag.
constexpr float loudThreshold = 5.0f, laneThreshold = 3.0f;
// A drag of this many pixels covers the whole range; PITCH moves a semitone every 6.
constexpr float pixelsPerRange = 120.0f, pixelsPerSemitone = 6.0f;

// Names show whole numbers, halves away from zero.
juce::String whole (float x)
{
    return juce::String ((int) std::lround (x));
}

// A toggle press: the held key's level, or off when the step already stands there.
float pressedLevel (float level, bool shift, bool option)
{
    // The slack of 0.01 lets a level that is not exactly the target still count as standing there.
    // With shift, a step at 0.72 goes to 0.95 and the next shift press turns it off; a plain press
    // turns a lit step off at whatever level it has.
    const auto toggle = [level] (float target) { return std::abs (level - target) <= 0.01f ? 0.0f : target; };
    if (level <= 0.0f)
        return shift ? loudLevel : option ? softLevel : normalLevel;
    if (shift)
        return toggle (loudLevel);
    if (option)
        return toggle (softLevel);
    return 0.0f;
}

// A plain CHANCE click steps down a quarter, and from a quarter back to always.
float nextChance (float chance)
{
    // The limits lie between the quarters, so a value set by dragging joins the cycle too: 0.7
    // goes to 0.5, and 0.25 goes back to 1.
    if (chance > 0.8f)
        return 0.75f;
    if (chance > 0.6f)
        return 0.5f;
    if (chance > 0.3f)
        return 0.25f;
    return 1.0f;
}

// A pad's lamp: lit while the pad is on, glowing brighter while it sounds.
juce::Colour lampColour (const Palette& palette, bool on, float padLevel)
{
    // The meter is tripled and then held to 1, so a pad level of one third already gives the full
    // glow. A silent pad that is on keeps an opacity of 0.45.
    const auto meter = padLevel * 3.0f;
    return on ? palette[Role::accent].withAlpha (juce::jlimit (0.0f, 1.0f, meter) * 0.55f + 0.45f) : palette[Role::well];
}

} // namespace

KitView::~KitView() = default;

//==============================================================================
float KitView::rowHeight() const noexcept
{
    // The 14 pixels held back make room for the 2 px gaps that rowPitch adds between rows; eight
    // rows would have seven such gaps.
    return ((float) getHeight() - 14.0f) / (float) rows;
}

float KitView::rowPitch() const noexcept
{
    return rowHeight() + 2.0f;
}

float KitView::columnWidth() const noexcept
{
    return ((float) getWidth() - stepsLeft) / (float) steps;
}

juce::Rectangle<int> KitView::cellBounds (int row, int step) const noexcept
{
    // The extra pixel after every fourth step groups the steps by beat.
    const auto cw = columnWidth();
    // With columns 40 wide, step 5 starts at 200 + 158 + 1 = 359 and is 38 wide, and step 6 starts
    // at 399. Painting, hit tests and drags all take their positions from here, so they agree on
    // the rounding.
    return { juce::roundToInt ((float) step * cw + stepsLeft + (float) (step / 4)), juce::roundToInt ((float) row * rowPitch()),
             juce::roundToInt (cw - 1.75f), juce::roundToInt (rowHeight()) };
}

int KitView::lampTop (int row) const noexcept
{
    // Centres the lamp, 12 px high, in its row. Both the painting and the hit test use this.
    return juce::roundToInt ((float) row * rowPitch() + rowHeight() / 2.0f - 6.0f);
}

int KitView::columnAt (float x) const noexcept
{
    // Counts the steps whose left edge is at or before x. The result is a valid step for any x:
    // left of the grid gives 0, past the right end gives the last step, and a gap belongs to the
    // step before it. Row 0 serves for all rows, since the left edge does not depend on the row.
    int column = 0;
    for (int s = 1; s < steps; ++s)
        if ((float) cellBounds (0, s).getX() <= x)
            ++column;
    return column;
}

float KitView::cellValue (int row, int step, int whichLane) const
{
    if (getPattern == nullptr)
        return 0.0f;
    const auto& pattern = getPattern();
    switch (whichLane)
    {
        case chance: return pattern.chance[row][step];
        case pitch:  return pattern.pitch[row][step];
        default:     return pattern.level[row][step];
    }
}

//==============================================================================
void KitView::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    // Rounds down rather than towards zero, so a position above the view gives -1 and is refused
    // instead of landing in row 0.
    const auto row = (int) std::floor ((float) at.y / rowPitch());
    if (row < 0 || row >= rows)
        return;

    if ((float) at.x < nameWidth)
    {
        pressName (e, row);
        return;
    }

    // Neighbouring grown cells can share a pixel: the lower step wins.
    for (int s = 0; s < steps; ++s)
        if (cellBounds (row, s).expanded (1).contains (at))
        {
            pressStep (e, row, s);
            return;
        }
}

void KitView::pressName (const juce::MouseEvent& e, int row)
{
    const auto at = e.getPosition();
    // The lamp is drawn 12 px square from x = 5; the test below takes 3 px more on each side, to
    // make it easier to hit.
    const auto ly = lampTop (row);
    if (isPopupClick (e))
    {
        if (onPadMenu != nullptr)
            onPadMenu (row, at);
    }
    else if (at.x >= 2 && at.x <= 19 && at.y >= ly - 3 && at.y <= ly + 14)
    {
        if (onPadLight != nullptr)
            onPadLight (row);
        repaint();
    }
    else
    {
        // Remembered so that mouseUp releases this pad wherever the pointer has gone. The menu and
        // the lamp leave it at -1.
        pressedPad = row;
        if (onPadStrike != nullptr)
            onPadStrike (row, strikeVelocity);
    }
}

void KitView::pressStep (const juce::MouseEvent& e, int row, int step)
{
    if (isPopupClick (e))
    {
        if (onStepMenu != nullptr)
            onStepMenu (row, step, e.getPosition());
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    // Everything the last gesture left behind is reset here. edits and moved have to start at zero
    // and false, because they decide later between a click, a vertical drag and painting.
    dragging = true;
    adjusting = false;
    dragPad = row;
    startStep = lastStep = step;
    startY = (float) e.getPosition().y;
    edits = 0;
    moved = false;

    if (lane == chance || lane == pitch)
    {
        // These lanes act at the release, unless the press turns into a drag.
        paintValue = startValue = cellValue (row, step, lane);
        // Kept from the press, because finishGesture decides what a click does at the release and
        // does not see the modifiers then.
        optionHeld = e.mods.isAltDown();
        if (onDragStart != nullptr)
            onDragStart();
        return;
    }

    paintValue = pressedLevel (cellValue (row, step, loud), e.mods.isShiftDown(), e.mods.isAltDown());
    startValue = 0.0f;
    optionHeld = false;
    // The start is announced before the first edit, and onDragEnd follows the last one, so the
    // receiver can treat all that lies between as one change.
    if (onDragStart != nullptr)
        onDragStart();
    // The level is applied at once, so in this lane edits is already 1 after the press. The other
    // lanes still stand at 0, and finishGesture counts accordingly.
    edit (step, paintValue);
}

void KitView::edit (int step, float value)
{
    if (onStepEdit != nullptr)
        onStepEdit (dragPad, step, value, lane == chance || lane == pitch ? lane : (int) loud);
    ++edits;
    repaint();
}

void KitView::paintTowards (int column)
{
    // A fast mouse can skip columns between two events, so the walk goes one step at a time: from
    // step 3 to 6 it edits 4, 5 and 6. The step it starts from is not edited again.
    while (lastStep != column)
    {
        lastStep += column > lastStep ? 1 : -1;
        edit (lastStep, paintValue);
    }
    // Stays true even if the pointer comes back to the first step, so a gesture that has gone
    // sideways can no longer start setting a value up and down.
    if (column != startStep)
        moved = true;
}

void KitView::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto column = columnAt (e.position.x);
    const auto dy = e.position.y - startY;

    if (lane == chance || lane == pitch)
    {
        // Up and down counts only until the pointer first leaves the column. Y grows downward, so
        // dragging up raises the value: 30 px up from a chance of 0.5 gives 0.75, and 18 px up
        // from pitch 0 gives 3 semitones.
        if (! moved && column == startStep && std::abs (dy) > laneThreshold)
        {
            adjusting = true;
            paintValue = lane == chance ? juce::jlimit (0.0f, 1.0f, startValue - dy / pixelsPerRange)
                                        : juce::jlimit (-12.0f, 12.0f, std::round (startValue - dy / pixelsPerSemitone));
            // Calls the hook directly instead of edit, so edits goes on counting only the steps
            // painted along the row.
            if (onStepEdit != nullptr)
                onStepEdit (dragPad, column, paintValue, lane);
            repaint();
        }
        // The value set up and down then goes along the row.
        paintTowards (column);
        return;
    }

    // Only a press that switched the step on can turn into a loudness drag; one that switched it
    // off can only erase along the row.
    if (! adjusting && ! moved && column == startStep && paintValue > 0.0f && std::abs (dy) > loudThreshold)
    {
        // From here to the release the gesture stays with the first step, and sideways movement no
        // longer paints.
        adjusting = true;
        startValue = paintValue;
    }

    if (adjusting)
    {
        // Upward is louder; a step being set never goes silent.
        auto v = std::min (startValue - dy / pixelsPerRange, 1.0f);
        if (v < 0.05f)
            v = 0.05f;
        if (onStepEdit != nullptr)
            onStepEdit (dragPad, startStep, v, loud);
        paintValue = v;
        repaint();
        return;
    }

    paintTowards (column);
}

void KitView::mouseUp (const juce::MouseEvent&)
{
    // Stands before the dragging test, because a press on a name never sets dragging and its pad
    // must still be released.
    if (pressedPad >= 0 && onPadRelease != nullptr)
        onPadRelease (pressedPad);
    pressedPad = -1;

    if (! dragging)
        return;
    dragging = false;

    // Must come before onDragEnd: for a click in the CHANCE or PITCH lane it still makes the edit,
    // which belongs inside the gesture.
    const auto name = finishGesture();
    if (onDragEnd != nullptr)
        onDragEnd (name);
    if (lane == chance || lane == pitch)
        repaint();
}

juce::String KitView::finishGesture()
{
    auto name = "PATTERN  " + juce::String (dragPad + 1);

    if (lane != chance && lane != pitch)
    {
        // adjusting is tested first because such a drag has edits at 1, like a plain click.
        // Loudness 0.72 on the fifth step of the first pad reads "PATTERN  1 STEP 5 AT 72%".
        if (adjusting)
            return name + " STEP " + juce::String (startStep + 1) + " AT " + whole (paintValue * 100.0f) + "%";
        name += edits < 2 ? " STEP " + juce::String (startStep + 1) : " PAINTED " + juce::String (edits);
        return name + (paintValue > 0.0f ? " ON" : " OFF");
    }

    if (! adjusting && edits == 0)
    {
        // A plain click: CHANCE steps down a quarter (option: back to always); PITCH
        // changes only with option, back to the pad's own.
        const bool changes = lane == chance || optionHeld;
        if (changes)
        {
            // paintValue is updated along with the edit because the text below is made from it: a
            // click at chance 1 gives 0.75 and reads "CHANCE 75%". A plain PITCH click leaves it
            // at the value read at the press.
            paintValue = lane == chance ? (optionHeld ? 1.0f : nextChance (startValue)) : 0.0f;
            if (onStepEdit != nullptr)
                onStepEdit (dragPad, startStep, paintValue, lane);
        }
    }

    // The first step was not counted in these lanes, hence the added 1: painting from step 2 to
    // step 5 makes three edits and reads "PAINTED 4".
    name += edits == 0 ? " STEP " + juce::String (startStep + 1) : " PAINTED " + juce::String (edits + 1);
    if (lane == chance)
        return name + " CHANCE " + whole (paintValue * 100.0f) + "%";
    return name + " PITCH " + whole (paintValue) + " ST";
}

//==============================================================================
View KitView::readView() const
{
    View view;
    if (getView != nullptr)
        getView (view);
    return view;
}

int KitView::readSelectedPad() const
{
    return getSelectedPad != nullptr ? getSelectedPad() : 0;
}

bool KitView::Look::operator== (const Look& other) const
{
    // The pattern is compared as raw bytes, so a NaN in it equals itself and does not ask for
    // repaints without end. This needs Pattern to stay a plain block of values; a member that
    // points elsewhere would be compared by its address.
    return skin == other.skin && width == other.width && height == other.height && lane == other.lane
           && selected == other.selected && step == other.step && hasPattern == other.hasPattern
           && std::memcmp (&pattern, &other.pattern, sizeof (Pattern)) == 0 && rows == other.rows;
}

KitView::Look KitView::lookOf (const Pattern* pattern, const View& view, int selected) const
{
    Look look;
    // Whatever paintRow and paintStep come to draw from has to be recorded here as well, or a
    // change in it would not count as stale.
    look.skin = currentSkin();
    look.width = getWidth();
    look.height = getHeight();
    if (pattern == nullptr)
        return look; // nothing is drawn
    look.hasPattern = true;
    look.pattern = *pattern;
    look.lane = lane;
    look.selected = selected;
    look.step = view.step;
    for (int r = 0; r < rows; ++r)
    {
        auto& row = look.rows[(size_t) r];
        row.on = isPadOn == nullptr || isPadOn (r);
        row.name = getPartName != nullptr ? getPartName (r) : juce::String();
        // The finished colour is kept instead of the level, so meter movement that leaves the
        // lamp's colour alone causes no repaint.
        row.lamp = lampColour (currentPalette(), row.on, view.padLevel[r]);
    }
    return look;
}

bool KitView::isStale() const
{
    if (getPattern == nullptr)
        return shown.differs (lookOf (nullptr, {}, 0));
    const auto& pattern = getPattern();
    return shown.differs (lookOf (&pattern, readView(), readSelectedPad()));
}

void KitView::paint (juce::Graphics& g)
{
    if (getPattern == nullptr)
    {
        shown.painted (g, getLocalBounds(), lookOf (nullptr, {}, 0));
        return;
    }

    const auto& pattern = getPattern();
    const auto view = readView();
    const auto selected = readSelectedPad();
    // Takes the same view and selection that the rows below are drawn from, so the record matches
    // what is painted even while the engine moves on.
    shown.painted (g, getLocalBounds(), lookOf (&pattern, view, selected));

    for (int r = 0; r < rows; ++r)
        paintRow (g, pattern, view, r, r == selected);
}

void KitView::paintRow (juce::Graphics& g, const Pattern& pattern, const View& view, int r, bool selected)
{
    const auto& palette = currentPalette();
    const auto rh = rowHeight();
    const auto top = (float) r * rowPitch();
    const bool on = isPadOn == nullptr || isPadOn (r);

    const juce::Rectangle<float> name (0.0f, top, nameWidth, rh);
    g.setColour (selected ? palette[Role::face].brighter (0.15f) : palette[Role::well]);
    g.fillRect (name);

    // The lamp glows brighter while its pad sounds.
    const auto ly = (float) lampTop (r);
    g.setColour (lampColour (palette, on, view.padLevel[r]));
    g.fillRect (7.5f, ly + 2.5f, 7.0f, 7.0f);
    g.setColour (on ? palette[Role::accent] : palette[Role::dim]);
    g.drawRect (juce::Rectangle<float> (5.0f, ly, 12.0f, 12.0f), 1.0f);

    g.setColour (selected ? palette[Role::accent] : palette[Role::line]);
    g.drawRect (name, selected ? 1.5f : 1.0f);

    const auto text = on ? palette[Role::ink] : palette.legible (Role::dim);
    g.setColour (text);
    g.setFont (LookAndFeel::data (10.0f));
    g.drawText (juce::String (r + 1), juce::Rectangle<float> (22.0f, top, 14.0f, rh).toNearestInt(),
                juce::Justification::centredLeft, false);
    const auto partName = getPartName != nullptr ? getPartName (r) : juce::String();
    g.setFont (LookAndFeel::font (12.0f));
    g.drawFittedText (on ? partName : "OFF  " + partName, juce::Rectangle<float> (38.0f, top, 110.0f, rh).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.7f);

    // The lower limit of 1 also keeps the remainder below from dividing by zero.
    const auto length = juce::jlimit (1, steps, pattern.length[r]);
    // Each row wraps at its own length, so rows of different lengths drift against each other: at
    // step 18, a row of 12 shows its playhead on step 6. A negative view step shows none.
    const auto playing = view.step >= 0 ? view.step % length : -1;
    for (int s = 0; s < steps; ++s)
        paintStep (g, pattern, r, s, length, s == playing);

    if (length < steps)
    {
        // Marks where a shortened row wraps. It is drawn after the steps, so their fills cannot
        // cover it.
        const auto last = cellBounds (r, length - 1);
        g.setColour (alpha (palette[Role::accent], 0xB2));
        g.fillRect (last.getRight() - 1, last.getY(), 2, juce::roundToInt (rh));
    }
}

void KitView::paintStep (juce::Graphics& g, const Pattern& pattern, int r, int s, int length, bool playhead)
{
    const auto& palette = currentPalette();
    const auto cell = cellBounds (r, s);
    const auto inner = cell.reduced (3, 2).toFloat();
    const auto x = (float) cell.getX(), y = (float) cell.getY(), w = (float) cell.getWidth(), h = (float) cell.getHeight();
    const bool inside = s < length;
    const auto level = pattern.level[r][s], position = pattern.position[r][s];
    const auto chanceOf = pattern.chance[r][s], pitchOf = pattern.pitch[r][s];
    const auto ink = inside ? palette[Role::ink] : palette[Role::dim];

    // Every other group of four steps sits on the raised face.
    g.setColour (alpha ((s / 4) % 2 == 1 ? palette[Role::face] : palette[Role::well], inside ? 0xFF : 0x59));
    g.fillRect (cell);

    if (lane == pitch)
    {
        const auto middle = inner.getY() + inner.getHeight() / 2.0f;
        g.setColour (alpha (palette[Role::dim], 0x66));
        g.fillRect (inner.getX(), middle - 0.5f, inner.getWidth(), 1.0f);
        if (level > 0.0f)
        {
            g.setColour (alpha (ink, 0x2E));
            g.fillRect (inner);
        }
        if (pitchOf != 0.0f)
        {
            // Twelve semitones fill the half above or below the middle line, and at least one
            // pixel shows. With 32 px inside the cell, +3 gives a bar 4 px high standing on the
            // line.
            const auto height = std::max (1.0f, inner.getHeight() / 2.0f * std::abs (pitchOf) / 12.0f);
            g.setColour (level > 0.0f ? alpha (palette[Role::accent], 0xE6) : alpha (palette[Role::dim], 0x66));
            g.fillRect (inner.getX(), pitchOf > 0.0f ? middle - height : middle, inner.getWidth(), height);
            const auto semitones = (int) std::lround (pitchOf);
            g.setColour (palette[Role::ink]);
            g.setFont (LookAndFeel::data (8.0f));
            g.drawText ((semitones > 0 ? "+" : "") + juce::String (semitones), inner, juce::Justification::centred, false);
        }
    }
    else if (lane == chance)
    {
        // The bar grows from the bottom: a chance of 0.25 leaves its top three quarters of the way
        // down.
        const auto bar = inner.withTop (inner.getBottom() - inner.getHeight() * chanceOf);
        if (level > 0.0f)
        {
            g.setColour (alpha (ink, 0x2E));
            g.fillRect (inner);
            g.setColour (alpha (palette[Role::accent], 0xE6));
            g.fillRect (bar);
        }
        else if (chanceOf < 1.0f)
        {
            // A silent step shows its chance only when that is below 1, so untouched steps stay
            // empty.
            g.setColour (alpha (palette[Role::dim], 0x4C));
            g.fillRect (bar);
        }
    }
    else if (level > 0.0f)
    {
        if (chanceOf < 1.0f)
        {
            g.setColour (palette[Role::accent]);
            g.fillEllipse (x + w - 6.0f, y + 3.0f, 3.0f, 3.0f);
        }
        if (pitchOf != 0.0f)
        {
            g.setColour (palette[Role::mark]);
            g.fillRect (x + 2.0f, pitchOf > 0.0f ? y + h / 2.0f - 3.0f : y + h / 2.0f + 1.0f, 2.0f, 2.0f);
        }
        // Both the bar's height and its strength follow the loudness.
        const auto a = level * 0.6f + 0.35f;
        g.setColour (ink.withAlpha (a));
        // The bar keeps 2 px free at the bottom. Level 0.72 gives a = 0.782, so in a cell 40 high
        // it starts 10.72 px down and is 27.28 px high. In a very low cell the height would turn
        // negative, and is held at 0.
        g.fillRect (inner.getX(), y + h - a * h + 2.0f, inner.getWidth(), std::max (0.0f, a * h - 4.0f));
        if (position >= 0.0f)
        {
            g.setColour (palette[Role::mark]);
            // w - 6 is the inner width, so position 1 reaches the inner right edge; a negative
            // position draws no mark.
            g.fillRect (inner.getX(), inner.getY(), (w - 6.0f) * position, 2.0f);
        }
    }

    if (playhead)
    {
        // The frame comes last, over the fills, so the playhead shows in each lane and on silent
        // steps too.
        g.setColour (alpha (palette[Role::accent], 0xCC));
        g.drawRect (cell.toFloat(), 1.5f);
    }
    else
    {
        g.setColour (alpha (palette[Role::line], inside ? 0xFF : 0x66));
        g.drawRect (cell.toFloat(), 1.0f);
    }
}

} // namespace vesk::tolvane::ui
