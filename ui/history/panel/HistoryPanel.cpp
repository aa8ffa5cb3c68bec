/*
 * Shows the undo and redo steps as one list and moves the undo manager to the row that is clicked.
 * The timer and the clicks both end in reload(), which copies the manager's descriptions into
 * undoNames and redoNames. Row numbers, labels and painting are worked out from these two copies,
 * so they agree with each other between two reloads.
 */
#include "ui/history/HistoryPanel.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <algorithm>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

constexpr int rowHeight = 24;
constexpr const char* nowPrefix = "NOW   ";
constexpr const char* openedName = "OPENED";

// Only a count of one takes the singular: "UNDO  |  BACK " with 1 gives "UNDO  |  BACK 1 STEP",
// with 3 "UNDO  |  BACK 3 STEPS".
juce::String steps (const char* what, int n)
{
    return juce::String (what) + juce::String (n) + (n == 1 ? " STEP" : " STEPS");
}

} // namespace

HistoryPanel::HistoryPanel (juce::UndoManager& managerToShow) : manager (managerToShow)
{
    setWantsKeyboardFocus (true);

    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    closeKey.getProperties().set ("style", "pill");
    closeKey.setTooltip ("Close HISTORY (ESC)");
    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);

    // Fills the list at once, so it need not wait 200 ms for the first tick.
    reload();
    startTimer (200);
}

HistoryPanel::~HistoryPanel()
{
    stopTimer();
    // The list would otherwise ask a model that is half gone.
    list.setModel (nullptr);
}

void HistoryPanel::reload()
{
    auto undo = manager.getUndoDescriptions();
    auto redo = manager.getRedoDescriptions();
    // Leaving here also keeps the user's scroll position: without it each tick would scroll back
    // to the present.
    if (undo == undoNames && redo == redoNames)
        return;

    undoNames = std::move (undo);
    redoNames = std::move (redo);
    // Makes the list ask getNumRows() again, so it has to follow the new names and come before the
    // scroll to a row.
    list.updateContent();
    list.scrollToEnsureRowIsOnscreen (nowRow());
    // An undo moves a name from one array to the other and can leave the row count as it was, so
    // the repaint is asked for outright.
    list.repaint();
}

// With 2 redo and 3 undo steps, rows 0 and 1 are redoNames[1] and redoNames[0], rows 2 to 4 are
// undoNames[0] to [2], and row 5 is "OPENED".
juce::String HistoryPanel::nameAt (int row) const
{
    const int r = redoNames.size(), u = undoNames.size();
    if (row < r)
        return redoNames[r - 1 - row];
    if (row < r + u)
        return undoNames[row - r];
    return openedName;
}

HistoryPanel::Row HistoryPanel::rowAt (int row) const
{
    const auto stepName = nameAt (row);
    Row shown;
    shown.label = labelOf (stepName).toUpperCase();
    // The present is the newest step that can be undone; with none left it is the last row, which
    // then reads "NOW   OPENED".
    if (row == nowRow())
        shown.label = nowPrefix + shown.label;

    const int at = stepName.indexOfChar (separator);
    if (at >= 0)
    {
        const auto millis = stepName.substring (at + 1).getLargeIntValue();
        if (millis > 0)
            shown.time = juce::Time (millis).formatted ("%H:%M:%S");
    }
    return shown;
}

// The palette's disabled colour, which captions of disabled keys use too.
juce::Colour HistoryPanel::redoColour (const Palette& palette)
{
    return palette.disabled();
}

void HistoryPanel::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const auto area = getLocalBounds().toFloat();
    g.setColour (alpha (p[Role::background], 0xF5));
    g.fillRoundedRectangle (area, 3.0f);
    LookAndFeel::drawPanel (g, area, "HISTORY");

    g.setColour (p.legible (Role::dim));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText ("CLICK A STEP TO GO THERE", juce::Rectangle<int> (16, getHeight() - 36, getWidth() - 120, 24),
                juce::Justification::centredLeft, true);
}

void HistoryPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The list ends 44 pixels above the bottom edge and the close key starts 36 above it, which
    // leaves a gap of 8.
    list.setBounds (12, 40, std::max (0, w - 24), std::max (0, h - 84));
    closeKey.setBounds (w - 92, h - 36, 76, 24);
}

bool HistoryPanel::keyPressed (const juce::KeyPress& key)
{
    // Esc together with a modifier key is not taken, so it stays free for other handlers.
    if (key.getKeyCode() != juce::KeyPress::escapeKey
        || (key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) != 0)
        return false;
    if (onClose)
        onClose();
    return true;
}

int HistoryPanel::getNumRows()
{
    return redoNames.size() + undoNames.size() + 1;
}

void HistoryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // The list box may ask for rows past the last one, which have no step to draw.
    if (row < 0 || row >= getNumRows())
        return;
    const auto& p = currentPalette();
    const int w = std::max (width - 4, 0), h = std::max (height - 2, 0);
    const bool now = row == nowRow();
    const bool redo = row < nowRow();
    const auto shown = rowAt (row);

    if (now)
    {
        g.setColour (alpha (p[Role::accent], p.subtle ? 0x29 : 0x38));
        g.fillRoundedRectangle (juce::Rectangle<int> (2, 1, w, h).toFloat(), 3.0f);
        g.setColour (p[Role::accent]);
        g.fillRect (2, 5, 2, h - 8);
    }

    const auto dimmed = redoColour (p);
    g.setColour (now ? p[Role::ink] : redo ? dimmed : alpha (p[Role::ink], 0xCC));
    g.setFont (LookAndFeel::font (13.5f));
    g.drawText (shown.label, juce::Rectangle<int> (12, 1, std::max (w - 84, 0), h), juce::Justification::centredLeft,
                true);

    if (shown.time.isEmpty())
        return;
    g.setColour (redo ? dimmed : p.legible (Role::dim));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText (shown.time, juce::Rectangle<int> (10, 1, std::max (w - 16, 0), h), juce::Justification::centredRight,
                true);
}

// The distance from the present's row is the number of steps to take: with 2 redo steps the
// present is row 2, so row 0 redoes twice and row 4 undoes twice. A click on the present moves
// nothing and leaves the message empty, so nothing is said.
void HistoryPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    const int r = nowRow();
    juce::String message;
    if (row < r)
    {
        for (int i = 0; i < r - row; ++i)
            manager.redo();
        message = steps ("REDO  |  FORWARD ", r - row);
    }
    else if (row > r)
    {
        for (int i = 0; i < row - r; ++i)
            manager.undo();
        message = steps ("UNDO  |  BACK ", row - r);
    }

    reload();
    if (message.isNotEmpty() && onSay)
        onSay (message);
}

void HistoryPanel::timerCallback()
{
    reload();
}

} // namespace vesk::tolvane::ui
