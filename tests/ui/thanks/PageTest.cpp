/*
 * Drives the thanks page over a plain component and checks its layout, scrolling, keys, hover,
 * timing and drawing. The fixture sizes the face and sets the title before showOver, which gives
 * the page the face's size and lays out its items; the tests then read those items and the page's
 * state directly. They also write scroll, to start from a known offset, and elapsed, to draw a
 * chosen moment of the fade without waiting. Checks of the running timer pump messages, while the
 * drawing tests render the page offscreen and examine pixels.
 */
#include "ui/mark/Mark.h"
#include "ui/thanks/Entries.h"
#include "ui/thanks/Page.h"

#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{

using namespace vesk::test;
using vesk::thanks::Page;
using Style = Page::Style;

// A page as the editor makes it: titled, over a face of the given size, in the program's
// look (whose body face the page's fonts use).
class ThanksPage : public LookFixture
{
protected:
    void open (int w, int h)
    {
        face.setBounds (0, 0, w, h);
        page.title = "VESK BRASK";
        page.showOver (face);
    }

    // Lists the name items in page order. The pointers lead into page.items, so laying the page
    // out again can leave them dangling.
    std::vector<const Page::Item*> names() const
    {
        std::vector<const Page::Item*> found;
        for (const auto& item : page.items)
            if (item.style == Style::name)
                found.push_back (&item);
        return found;
    }

    juce::Component face;
    Page page;
};

TEST_F (ThanksPage, FullFaceFitsWithNamesCentredInRows)
{
    open (1180, 760);
    EXPECT_EQ (page.getBounds(), face.getLocalBounds());
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getParentComponent(), &face);

    const auto found = names();
    ASSERT_EQ (found.size(), 78u);
    const float size = found.front()->font.getHeight();
    EXPECT_LE (size, 17.0f);
    EXPECT_GE (size, 11.0f);
    EXPECT_FLOAT_EQ (std::fmod (size * 2.0f, 1.0f), 0.0f); // half steps down from 17
    // The visible height is the page's less 30, here 760 - 30 = 730. Content may be taller than
    // that only once the font is down to its smallest size, 11.
    EXPECT_TRUE (page.contentHeight <= 730.0f || size == 11.0f);
    EXPECT_EQ (page.footer(), "CLICK OR ESC = CLOSE");
    EXPECT_EQ (page.maxScroll(), 0.0f);

    // Rows by their top: each inside the page and centred on it.
    std::map<float, std::pair<float, float>> rows;
    for (const auto* n : found)
    {
        EXPECT_GE (n->area.getX(), 0.0f) << n->text;
        EXPECT_LE (n->area.getRight(), 1180.0f) << n->text;
        EXPECT_FLOAT_EQ (n->font.getHeight(), size);
        // try_emplace starts a row with the first name's left and right edges and leaves an
        // existing row alone, which is then widened below. The key is the exact float top, so
        // names of one row must share the very same y.
        auto [it, fresh] = rows.try_emplace (n->area.getY(), n->area.getX(), n->area.getRight());
        if (! fresh)
            it->second = { std::min (it->second.first, n->area.getX()), std::max (it->second.second, n->area.getRight()) };
    }
    EXPECT_GT (rows.size(), 4u);
    for (const auto& [y, span] : rows)
        EXPECT_NEAR ((span.first + span.second) / 2.0f, 590.0f, 0.5f) << "row at " << y;

    // Short content sits in the middle of the visible rows.
    const float top = page.items.front().area.getY();
    const float bottomGap = 730.0f - (page.items.back().area.getBottom());
    EXPECT_GT (top, 20.0f);
    EXPECT_GT (bottomGap, 0.0f);

    // Orders count up through the page, so lines fade in from the top down.
    for (size_t i = 0; i < page.items.size(); ++i)
        EXPECT_EQ (page.items[i].order, (float) i);
}

TEST_F (ThanksPage, AFullNameRowMovesTheNextNameDown)
{
    open (1180, 760);
    // Within a row names never overlap and keep one gap between them; a row ends only
    // when the next name would not fit the line.
    const auto found = names();
    // The gap shrinks with the font: 30 at size 17, about 24.7 at size 14. The line is the page's
    // width less 80.
    const float lineWidth = 1100.0f, gap = 30.0f * found.front()->font.getHeight() / 17.0f;
    for (size_t i = 1; i < found.size(); ++i)
    {
        const auto& a = *found[i - 1];
        const auto& b = *found[i];
        if (a.area.getY() == b.area.getY())
        {
            // An area is 4 px wider than the width counted for the row, so neighbouring areas
            // stand 4 px closer than the gap: 26 px at size 17.
            EXPECT_NEAR (b.area.getX() - a.area.getRight(), gap - 4.0f, 0.01f);
            continue;
        }
        // b starts a new row: either a section ended, or b would have overrun.
        float rowWidth = 0.0f;
        // Adds up the row that a ends, each name with the gap after it. With a sum of 1000 and an
        // area 110 wide for b, 1000 + 106 passes 1100, so b has to start a new row.
        for (size_t j = 0; j < i; ++j)
            if (found[j]->area.getY() == a.area.getY())
                rowWidth += found[j]->area.getWidth() - 4.0f + gap;
        // Rows of one section are taken to lie at most 1 px apart. A larger space means the
        // section ended, and its last row may then be short.
        const bool sectionEnded = b.area.getY() > a.area.getBottom() + 1.0f;
        EXPECT_TRUE (sectionEnded || rowWidth + b.area.getWidth() - 4.0f > lineWidth) << b.text;
    }
}

TEST_F (ThanksPage, SmallPageShrinksToElevenAndScrolls)
{
    open (400, 300);
    const auto found = names();
    ASSERT_EQ (found.size(), 78u);
    EXPECT_FLOAT_EQ (found.front()->font.getHeight(), 11.0f);
    EXPECT_GT (page.maxScroll(), 0.0f);
    EXPECT_FLOAT_EQ (page.maxScroll(), page.contentHeight - 270.0f);
    EXPECT_EQ (page.footer(), "SCROLL = MOVE   CLICK OR ESC = CLOSE");
    for (const auto* n : found)
        EXPECT_LE (n->area.getRight(), 400.0f) << n->text;
    // The top margin shrinks with the font just as the gap does: 34 * 11 / 17 = 22.
    EXPECT_FLOAT_EQ (page.items.front().area.getY(), 34.0f * 11.0f / 17.0f); // not centred: it scrolls
}

TEST_F (ThanksPage, WheelMovesTowardsTheTopAndStopsAtBothEnds)
{
    open (400, 300);
    const float max = page.maxScroll();
    // Half a unit is 80 px, so 50 would go to -30 and max - 10 to max + 70; both are held at the
    // ends. The row that ends at 280 needs a max of at least 280.
    const struct
    {
        float from, delta, to;
    } rows[] = {
        { 200.0f, 0.5f, 120.0f }, // 160 px per unit of wheel, towards the top
        { 200.0f, -0.5f, 280.0f },
        { 50.0f, 0.5f, 0.0f },
        { max - 10.0f, -0.5f, max },
    };
    for (const auto& r : rows)
    {
        page.scroll = r.from;
        wheel (page, { 100, 100 }, r.delta);
        EXPECT_FLOAT_EQ (page.scroll, r.to) << r.from << " by " << r.delta;
    }
}

TEST_F (ThanksPage, ScrollKeysAndClosingKeys)
{
    open (400, 300);
    int closed = 0;
    // Replaces the hook that showOver filled in, so a closing key is counted and does not hide the
    // page.
    page.onClose = [&] { ++closed; };
    const float max = page.maxScroll();

    // An arrow moves 120 px and a page key 500, held between 0 and max. With a max of 550, page up
    // from 600 starts at 550 and ends at 50. The down key with Shift or Alt is reported as unused
    // and leaves the scroll alone.
    const struct
    {
        juce::KeyPress key;
        float from, to;
        bool used;
    } scrolls[] = {
        { juce::KeyPress (juce::KeyPress::downKey), 0.0f, 120.0f, true },
        { juce::KeyPress (juce::KeyPress::upKey), 200.0f, 80.0f, true },
        { juce::KeyPress (juce::KeyPress::upKey), 100.0f, 0.0f, true },
        { juce::KeyPress (juce::KeyPress::pageDownKey), 0.0f, std::min (500.0f, max), true },
        { juce::KeyPress (juce::KeyPress::pageDownKey), max - 1.0f, max, true },
        { juce::KeyPress (juce::KeyPress::pageUpKey), 600.0f, std::max (0.0f, std::min (600.0f, max) - 500.0f), true },
        { juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0), 0.0f, 0.0f, false },
        { juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::altModifier, 0), 0.0f, 0.0f, false },
        { juce::KeyPress ('a'), 0.0f, 0.0f, false },
    };
    for (const auto& s : scrolls)
    {
        page.scroll = std::min (s.from, max);
        EXPECT_EQ (page.keyPressed (s.key), s.used) << s.key.getTextDescription();
        EXPECT_FLOAT_EQ (page.scroll, s.to) << s.key.getTextDescription();
    }
    EXPECT_EQ (closed, 0);

    const struct
    {
        juce::KeyPress key;
        bool closes;
    } closers[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::spaceKey), true },
        { juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' '), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier, 0), false },
    };
    for (const auto& c : closers)
    {
        closed = 0;
        EXPECT_EQ (page.keyPressed (c.key), c.closes) << c.key.getTextDescription();
        EXPECT_EQ (closed, c.closes ? 1 : 0) << c.key.getTextDescription();
    }
}

TEST_F (ThanksPage, AnyClickClosesAndTheDefaultHookHides)
{
    open (1180, 760);
    EXPECT_TRUE ((bool) page.onClose); // showOver filled it
    click (page, { 500, 300 }, 0, true);
    EXPECT_FALSE (page.isVisible());

    // Hidden, the timer has stopped: time no longer passes.
    const float before = page.elapsed;
    pump (150);
    EXPECT_EQ (page.elapsed, before);

    // A hook the editor set is kept.
    int closed = 0;
    page.onClose = [&] { ++closed; };
    page.showOver (face);
    click (page, { 10, 10 });
    EXPECT_EQ (closed, 1);
}

TEST_F (ThanksPage, ShowingAgainKeepsTimeAndLayoutButScrollsToTheTop)
{
    face.setBounds (0, 0, 400, 300);
    page.title = "VESK BRASK";
    page.showOver (face);
    const auto laidOut = page.items.size();
    page.scroll = 100.0f;
    page.elapsed = 5.0f;
    page.onClose();
    page.showOver (face);
    EXPECT_EQ (page.scroll, 0.0f);
    // Exact equality works because no messages are pumped in this test, so no tick can add to
    // elapsed.
    EXPECT_EQ (page.elapsed, 5.0f);
    EXPECT_EQ (page.items.size(), laidOut);
    EXPECT_EQ (face.getNumChildComponents(), 1);
}

TEST_F (ThanksPage, TimerSlowsToHalfSpeedAfterThreeSeconds)
{
    open (400, 300);
    // The checks expect a fixed step per tick, not measured time, so a tick that comes late still
    // meets the tight tolerance.
    ASSERT_TRUE (pumpUntil ([&] { return page.elapsed > 0.0f; }));
    EXPECT_NEAR (page.elapsed, 0.033f, 1e-4f);

    page.elapsed = 2.99f;
    const auto next = [&] {
        const float from = page.elapsed;
        EXPECT_TRUE (pumpUntil ([&] { return page.elapsed != from; }));
        return page.elapsed - from;
    };
    EXPECT_NEAR (next(), 0.033f, 1e-4f); // 3.023: past 3 s, so the timer restarts slower
    EXPECT_NEAR (next(), 0.066f, 1e-4f);
    EXPECT_NEAR (next(), 0.066f, 1e-4f);
}

TEST_F (ThanksPage, HoverFindsTheNameUnderTheMouse)
{
    open (400, 300);
    page.scroll = 100.0f;
    const auto& items = page.items;
    int target = -1;
    // Takes the first name whose top is below 150 in the content. At scroll 100 that is below 50
    // on the page, clear of the point (2, 2) used for a miss.
    for (int i = 0; i < (int) items.size(); ++i)
        if (items[(size_t) i].style == Style::name && items[(size_t) i].area.getY() > 150.0f)
        {
            target = i;
            break;
        }
    ASSERT_GE (target, 0);
    // Item areas are in content coordinates, so the scroll is taken off to get the place on the
    // page.
    const auto area = items[(size_t) target].area.translated (0.0f, -100.0f);

    hover (page, area.getTopLeft());
    EXPECT_EQ (page.hovered, target); // left and top edges count
    hover (page, { area.getRight(), area.getCentreY() });
    EXPECT_NE (page.hovered, target); // the right edge does not
    hover (page, area.getCentre());
    EXPECT_EQ (page.hovered, target);
    hover (page, { 2, 2 });
    EXPECT_EQ (page.hovered, -1);
    // Hovers the name again first: hovered is already -1 here, and the exit would otherwise prove
    // nothing.
    hover (page, area.getCentre());
    page.mouseExit (MouseEventBuilder (page).at (-5, -5).noButton().build());
    EXPECT_EQ (page.hovered, -1);
}

TEST_F (ThanksPage, LayoutKeepsItsItemsWhenThePageHasNoSize)
{
    open (1180, 760);
    const auto before = page.items.size();
    const float height = page.contentHeight;
    // A width of 0 leaves no line to set names on, so the layout of the last real size has to
    // stay.
    page.setSize (0, 760);
    EXPECT_EQ (page.items.size(), before);
    EXPECT_EQ (page.contentHeight, height);
}

//==============================================================================

TEST_F (ThanksPage, BackgroundGlowAndGroovesAtTheStart)
{
    open (1180, 760);
    page.elapsed = 0.0f; // nothing has faded in yet
    const auto image = render (page);
    writePng (image, "thanks-at-zero");

    const int w = 1180, h = 760;
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (0xFF161615)));
    EXPECT_TRUE (pixelIs (image, w - 1, 0, juce::Colour (0xFF161615)));
    EXPECT_TRUE (pixelIs (image, 0, h - 1, juce::Colour (0xFF0C0C0B)));
    EXPECT_TRUE (pixelIs (image, w - 1, h - 1, juce::Colour (0xFF0C0C0B)));

    const auto brightness = [&] (int x, int y) {
        const auto c = image.getPixelAt (x, y);
        return c.getRed() + c.getGreen() + c.getBlue();
    };
    EXPECT_GT (brightness (w / 2 + 3, 0), brightness (3, 0)); // x = W/2 itself is a groove
    EXPECT_GT (brightness (w / 2 + 3, 0), brightness (w - 4, 0));

    // The grooves: a dark column with a faint light one right of it, over what lies
    // on either side.
    for (const int x : { 295, 590, 885 })
        for (const int y : { 5, 380, 700 })
        {
            SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
            // The grooves lie at quarters of the width: 1180 / 4 = 295. The pixel to the left
            // stands for the background under the dark column. 0x59 is 89 of 255, about 35 %
            // black, so a channel of 22 drops to about 14.
            EXPECT_TRUE (pixelIs (image, x, y, over (image.getPixelAt (x - 1, y), juce::Colours::black.withAlpha ((juce::uint8) 0x59))));
            // The light column is compared with the pixel on its right, since its left neighbour
            // is the dark one. The tolerance of 1 allows for a background that shifts slightly
            // between columns.
            EXPECT_TRUE (pixelIs (image, x + 1, y, over (image.getPixelAt (x + 2, y), juce::Colours::white.withAlpha ((juce::uint8) 0x06)), 1));
            EXPECT_LT (brightness (x, y), brightness (x - 1, y));
        }
    // Nothing else: no item shows at time 0.
    EXPECT_TRUE (near (image.getPixelAt (700, 400), image.getPixelAt (700, 401), 2));
}

TEST_F (ThanksPage, ItemsFadeInOneAfterAnother)
{
    open (1180, 760);
    // Renders the page at t and again at 0, when no item shows, and counts the pixels that differ
    // inside the item's area. The background is in both images and cancels out, which leaves the
    // item's own ink.
    const auto inkIn = [&] (float t, const Page::Item& item) {
        page.elapsed = t;
        const auto image = render (page);
        page.elapsed = 0.0f;
        const auto blank = render (page);
        const auto area = item.area.toNearestInt().getIntersection (page.getLocalBounds());
        return countDiffering (image.getClippedImage (area), blank.getClippedImage (area), 3);
    };

    for (const int k : { 0, 5, 40 })
    {
        SCOPED_TRACE (k);
        const auto& item = page.items[(size_t) k];
        // Items start 0.018 s apart after a wait of 0.25 s: item 5 at 0.34 and item 40 at 0.97.
        // The index can serve as the order, since the two are equal.
        const float start = 0.25f + 0.018f * (float) k;
        EXPECT_EQ (inkIn (start - 0.01f, item), 0);
        EXPECT_GT (inkIn (start + 0.3f, item), 10);
    }
}

TEST_F (ThanksPage, FullyFadedInPageForLooking)
{
    open (1180, 760);
    page.elapsed = 4.0f;
    const auto image = render (page);
    writePng (image, "thanks-1180x760");

    face.setBounds (0, 0, 400, 300);
    page.showOver (face);
    page.elapsed = 4.0f;
    // Set after showOver, which puts the scroll back to 0.
    page.scroll = 200.0f;
    writePng (render (page), "thanks-400x300-scrolled");
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (0xFF161615), 6));
}

//==============================================================================
// The mark slot: a double word for "VESK " titles, else the single word.

TEST_F (ThanksPage, TitleDecidesTheWordInTheMarkSlot)
{
    // Shows the page under a title and returns the bounds of the light ink and of the accent ink
    // in the first item's area, moved from the crop back to page coordinates. No pixel counts as
    // both, as light needs red above 0x90 and accent needs it below 0x80.
    const auto slotInk = [&] (const juce::String& title) {
        page.title = title;
        face.setBounds (0, 0, 1180, 760);
        page.showOver (face);
        page.elapsed = 4.0f;
        const auto image = render (page);
        writePng (image, "thanks-mark-" + title.replaceCharacter (' ', '-'));
        const auto slot = page.items.front().area.toNearestInt();
        juce::Image crop = image.getClippedImage (slot);
        const auto isAccent = [] (juce::Colour c) { return c.getBlue() > 0xC0 && c.getRed() < 0x80; };
        const auto isLight = [] (juce::Colour c) { return c.getRed() > 0x90; };
        return std::pair { boundsWhere (crop, isLight).translated (slot.getX(), slot.getY()),
                           boundsWhere (crop, isAccent).translated (slot.getX(), slot.getY()) };
    };

    const auto [doubleInk, doubleAccent] = slotInk ("VESK BRASK");
    const auto [singleInk, singleAccent] = slotInk ("TOLVANE");
    const auto [plainInk, plainAccent] = slotInk ("vesk VESK"); // the rest is the word itself: single

    EXPECT_GT (doubleInk.getWidth(), singleInk.getWidth() + 100);
    // The light ink leaves out the accent parts at the ends of the mark, so its centre may lie a
    // little off 590, the middle of the page.
    EXPECT_NEAR (doubleInk.getCentreX(), 590, 12);
    EXPECT_NEAR (singleInk.getCentreX(), 590, 12);
    EXPECT_EQ (plainInk, singleInk);

    // The accent: the symbol's disc on the left, and the last letter (double) or the
    // fourth, K (single), at the right end of the word.
    EXPECT_GT (doubleAccent.getRight(), doubleInk.getRight() - 60);
    // The accent bounds span from the disc to the coloured letter, so their right edge belongs to
    // the letter and their left edge to the disc.
    EXPECT_GT (singleAccent.getRight(), singleInk.getRight() - 60);
    EXPECT_LT (doubleAccent.getX(), doubleInk.getX() + 80);
}

} // namespace
