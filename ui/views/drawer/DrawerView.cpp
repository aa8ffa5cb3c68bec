/*
 * Feeds one list box from a flat vector in which headings and parts are mixed. reload fills the
 * vector, after which the list asks for the row count and has lines painted by index. Clicks and
 * Return come back as row numbers, which partAt turns into a part, or into null for a heading,
 * before a hook is called. After a change to rows the list has to be told through updateContent.
 */
#include "ui/views/drawer/DrawerView.h"

#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/views/drawer/Gauges.h"

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

DrawerView::Row heading (const juce::String& text)
{
    DrawerView::Row row;
    row.header = true;
    row.heading = text;
    return row;
}

} // namespace

DrawerView::DrawerView()
{
    list.setModel (this);
    list.setRowHeight (20);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setOutlineThickness (0);
    addAndMakeVisible (list);
}

DrawerView::~DrawerView()
{
    // Members are destroyed after this body and the model base after them, so the list lets go of
    // its model while that is still whole.
    list.setModel (nullptr);
}

void DrawerView::reload (const juce::Array<juce::File>& files)
{
    rows.clear();

    juce::String family;
    for (const auto& part : getFactoryParts())
    {
        // A family gets a heading each time it starts, even again after another one.
        if (part.family != family)
        {
            family = part.family;
            rows.push_back (heading (family));
        }
        rows.push_back ({ false, {}, part });
    }

    rows.push_back (heading ("MY PARTS"));
    bool anyOwn = false;
    for (const auto& file : files)
    {
        NamedPart own;
        if (loadPartFile (file, own))
        {
            rows.push_back ({ false, {}, own });
            anyOwn = true;
        }
    }
    if (! anyOwn)
        rows.push_back (heading ("  DROP A RECORDING ON THE BRASK"));

    list.updateContent();
    // updateContent looks at the number of rows; the repaint covers a reload that gives the same
    // number with other lines.
    list.repaint();
}

void DrawerView::paint (juce::Graphics& g)
{
    g.fillAll (currentPalette()[Role::well]);
}

bool DrawerView::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey
        || (key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) != 0)
        return false;

    // With a heading selected, or with no selection (row -1), putOnBody does nothing, yet the key
    // still counts as used.
    putOnBody (list.getSelectedRow (0));
    return true;
}

void DrawerView::resized()
{
    list.setBounds (getLocalBounds());
}

int DrawerView::getNumRows()
{
    return (int) rows.size();
}

const NamedPart* DrawerView::partAt (int row) const noexcept
{
    if (row < 0 || row >= (int) rows.size() || rows[(size_t) row].header)
        return nullptr;
    return &rows[(size_t) row].part;
}

void DrawerView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= (int) rows.size())
        return;

    const auto& p = currentPalette();
    const auto dim = p.legible (Role::dim);
    const auto& line = rows[(size_t) row];
    const int w = width, h = height;

    if (line.header)
    {
        g.setColour (dim);
        g.setFont (LookAndFeel::data (9.0f));
        g.drawText (line.heading, juce::Rectangle<int> (8, 0, w - 16, h), juce::Justification::bottomLeft, true);
        return;
    }

    // Every line with the body's part name is marked, a user's part named like a
    // factory one included.
    const bool current = getCurrentName && getCurrentName() == line.part.name;

    if (selected)
    {
        g.setColour (alpha (p[Role::ink], 0x1A));
        g.fillRect (0, 0, w, h);
    }
    if (current)
    {
        g.setColour (p[Role::accent]);
        g.fillRect (2, 4, 3, h - 8);
    }

    g.setColour (current ? p[Role::accent] : alpha (p[Role::ink], 0xE0));
    g.setFont (LookAndFeel::font (12.5f));
    // The name ends at w - 98, six pixels short of the BRIGHT track.
    g.drawText (line.part.name, juce::Rectangle<int> (12, 0, w - 110, h), juce::Justification::centredLeft, true);

    const int mid = h / 2;
    const int brightX = w - 92, longX = w - 48;
    g.setColour (p[Role::track].brighter (0.2f));
    g.fillRect (brightX, mid - 4, 36, 2);
    g.fillRect (longX, mid - 4, 36, 2);

    g.setColour (alpha (p[Role::ink], 0xB2));
    // The offsets run from 0 to 34 and the mark is 2 wide, so it stays within the 36 px track. A
    // mean of 9.5 octaves gives (9.5 - 5) / 9 = 0.5, which is 17 px.
    g.fillRect (brightX + gauges::brightOffset (line.part.part), mid - 6, 2, 6);
    g.fillRect (longX + gauges::longOffset (line.part.part), mid - 6, 2, 6);

    g.setColour (dim);
    g.setFont (LookAndFeel::data (7.5f));
    g.drawText ("BRIGHT", juce::Rectangle<int> (brightX, mid, 36, 9), juce::Justification::centredLeft, true);
    g.drawText ("LONG", juce::Rectangle<int> (longX, mid, 36, 9), juce::Justification::centredLeft, true);
}

void DrawerView::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // A double click arrives here first as a click, so the part sounds before it goes on the body.
    if (const auto* part = partAt (row); part != nullptr && onAudition)
        onAudition (*part);
}

void DrawerView::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    putOnBody (row);
}

void DrawerView::returnKeyPressed (int lastRowSelected)
{
    putOnBody (lastRowSelected);
}

void DrawerView::putOnBody (int row)
{
    if (const auto* part = partAt (row); part != nullptr && onPutOnBody)
        onPutOnBody (*part);
}

} // namespace vesk::tolvane::ui
