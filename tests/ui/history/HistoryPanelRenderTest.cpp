// The HISTORY dock painted offscreen in both skins, over the face's background: the
// present's tint and bar, and redo rows dimmed yet readable. The pictures are written
// under renders/ to be looked at; the probes read flat areas and the strongest ink of a
// row, never a glyph's shape.
#include "tests/ui/history/HistoryRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include "ui/look/Legible.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using vesk::tolvane::ui::HistoryPanel;
using Role = Palette::Role;

class HistoryPanelRender : public LookFixture
{
};

juce::Image paintOnFace (HistoryPanel& panel)
{
    return render (panel.getWidth(), panel.getHeight(), [&] (juce::Graphics& g) {
        g.fillAll (currentPalette()[Role::background]);
        panel.paintEntireComponent (g, false);
    });
}

// The most luminous pixel of an area: the core of the strongest text in it.
juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (vesk::legible::luminance (image.getPixelAt (x, y)) > vesk::legible::luminance (best))
                best = image.getPixelAt (x, y);
    return best;
}

TEST_F (HistoryPanelRender, ThePresentIsTintedAndBarredAndRedoRowsAreDimmed)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        const auto& p = currentPalette();
        SCOPED_TRACE (skin == Skin::brask ? "BRASK" : "VESK");

        History history;
        history.make (4, 2); // two redo rows, the present, one older step, OPENED
        HistoryPanel panel (history.manager);
        panel.setBounds (0, 0, 320, 400);
        const auto image = paintOnFace (panel);
        writePng (image, juce::String ("history-panel-") + skinName (skin));

        // The list starts at (12, 40); row k is 24 high. The present is row 2.
        const auto rowTop = [] (int row) { return 40 + 24 * row; };
        const auto ground = over (over (p[Role::background], alpha (p[Role::background], 0xF5)), alpha (p[Role::panel], 0xF5));

        // The bar, opaque accent, at the row's left edge; the tint between label and time.
        EXPECT_TRUE (pixelIs (image, 14, rowTop (2) + 12, p[Role::accent]));
        EXPECT_TRUE (pixelIs (image, 170, rowTop (2) + 12, over (ground, alpha (p[Role::accent], 0x38))));
        // Rows that are not the present show the panel.
        EXPECT_TRUE (pixelIs (image, 170, rowTop (1) + 12, ground));
        EXPECT_TRUE (pixelIs (image, 170, rowTop (3) + 12, ground));

        // Redo rows: no ink brighter than their colour, which reads at 3 or more on the panel.
        const auto redo = HistoryPanel::redoColour (p);
        EXPECT_GE (vesk::legible::contrast (redo, p[Role::panel]), 3.0);
        const juce::Rectangle<int> redoRows (12, rowTop (0), 296, 48);
        const auto redoInk = brightest (image, redoRows);
        EXPECT_LE (vesk::legible::luminance (redoInk), vesk::legible::luminance (redo) + 0.01);
        EXPECT_GE (vesk::legible::contrast (redoInk, ground), 2.5); // the text is there, near full strength

        // The present's label is in the full ink, brighter than any redo row.
        const auto nowInk = brightest (image, { 12, rowTop (2), 150, 24 });
        EXPECT_GT (vesk::legible::luminance (nowInk), vesk::legible::luminance (redoInk) + 0.1);
    }
}

TEST_F (HistoryPanelRender, AFreshHistoryAndALongOne)
{
    SkinScope scope (Skin::brask);
    History fresh;
    HistoryPanel empty (fresh.manager);
    empty.setBounds (0, 0, 320, 400);
    writePng (paintOnFace (empty), "history-panel-fresh");

    History busy;
    for (int k = 1; k <= 30; ++k)
        busy.add (HistoryPanel::name (k % 3 == 0 ? "PRESET  A NAME LONG ENOUGH TO BE CUT SHORT AT THE TIME COLUMN"
                                                 : "DECAY  " + juce::String (k) + " > " + juce::String (k + 1)));
    for (int k = 0; k < 20; ++k)
        busy.manager.undo();
    HistoryPanel long_ (busy.manager);
    long_.setBounds (0, 0, 320, 400);
    long_.reload();
    const auto image = paintOnFace (long_);
    writePng (image, "history-panel-long");
    // The present stays in view: the tint shows somewhere in the list.
    const auto tint = over (over (over (currentPalette()[Role::background], alpha (currentPalette()[Role::background], 0xF5)),
                                  alpha (currentPalette()[Role::panel], 0xF5)),
                            alpha (currentPalette()[Role::accent], 0x38));
    EXPECT_GT (countNear (image, { 12, 40, 296, 316 }, tint), 100);
}

} // namespace
