// The look's drawings, painted offscreen and probed away from any text. Every test
// writes its picture under the build folder's renders/.
#include "ui/look/Legible.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Role = Palette::Role;
using LookRender = LookFixture;

//==============================================================================
// Keys: every style, lit or not, hovered or not, enabled or not.

struct KeyCell
{
    juce::String style; // "" = no property at all
    // Hover is a plain flag handed to the drawing calls, while lit and disabled are set on the
    // button itself.
    bool lit, hovered, disabled;
};

// Works in two passes for each skin: the first paints all the cells into one picture, the second
// works out what each cell should show from its style and flags and compares pixels. Captions are
// compared through captionColour, not by pixel, because antialiased letters have no dependable
// flat spot.
TEST_F (LookRender, KeyGrid)
{
    // One row of the picture per style. "other" stands for a style the look has no special case
    // for, and is expected to come out like a pill, as is a key without the property.
    const juce::StringArray styles { "", "pill", "tab", "preset", "icon", "lamp", "other" };
    constexpr int w = 96, h = 26, gapX = 8, gapY = 6;

    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        // Must come before currentPalette is read, or p would be the palette of the skin that was
        // set before.
        SkinScope scope (skin);
        const auto& p = currentPalette();
        const auto ground = p[Role::panel];

        std::vector<KeyCell> cells;
        // Bit 0 is lit, bit 1 hovered, bit 2 disabled, so a cell's index is 8 * row + bits. Cell
        // 21 is row 2 with bits 5: a tab that is lit and disabled.
        for (const auto& style : styles)
            for (int bits = 0; bits < 8; ++bits)
                cells.push_back ({ style, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 });

        juce::Component parent; // holds the keys so that the look's parent checks run as in a dock
        // Keeps the buttons alive after the painting, since the second pass asks captionColour
        // about the same objects by cell index.
        std::vector<std::unique_ptr<juce::TextButton>> keys;
        // Cells repeat every 104 px across and 32 px down, after a margin of 8. Cell 21 therefore
        // starts at 8 + 5 * 104 = 528, 8 + 2 * 32 = 72. Painting and probing both use this, so
        // they can't drift apart.
        const auto cellOrigin = [&] (size_t i) { return juce::Point<int> (8 + (int) (i % 8) * (w + gapX), 8 + (int) (i / 8) * (h + gapY)); };

        const auto image = render (8 + 8 * (w + gapX), 8 + (int) styles.size() * (h + gapY), [&] (juce::Graphics& g) {
            g.fillAll (ground);
            for (size_t i = 0; i < cells.size(); ++i)
            {
                const auto& c = cells[i];
                auto key = std::make_unique<juce::TextButton> (c.style.isEmpty() ? "NONE" : c.style.toUpperCase());
                if (c.style.isNotEmpty())
                    key->getProperties().set ("style", c.style);
                key->setClickingTogglesState (true);
                key->setToggleState (c.lit, juce::dontSendNotification);
                key->setEnabled (! c.disabled);
                key->setBounds (0, 0, w, h);
                // Added without being made visible: the key needs the parent link only, as the
                // look's methods are called directly here.
                parent.addChildComponent (*key);

                // setOrigin is relative to the current origin, so without this save and restore
                // the offsets of the cells would add up.
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin (cellOrigin (i));
                look.drawButtonBackground (g, *key, p[Role::face], c.hovered, false);
                look.drawButtonText (g, *key, c.hovered, false);
                keys.push_back (std::move (key));
            }
        });
        writePng (image, juce::String ("key-grid-") + skinName (skin));

        // Repeats the look's disabled grey: dim moved 35 % towards the panel colour, then adjusted
        // until its contrast with the panel reaches 3.0.
        const auto disabled = [&] {
            const auto mix = p[Role::dim].interpolatedWith (p[Role::panel], 0.35f);
            return vesk::legible::reach (mix, p[Role::panel], 3.0f);
        }();

        for (size_t i = 0; i < cells.size(); ++i)
        {
            const auto& c = cells[i];
            SCOPED_TRACE ("style '" + c.style + "' lit " + juce::String ((int) c.lit) + " hovered "
                          + juce::String ((int) c.hovered) + " disabled " + juce::String ((int) c.disabled));
            const auto o = cellOrigin (i);
            const auto at = [&] (int x, int y) { return juce::Point<int> (o.x + x, o.y + y); };
            const auto probe = [&] (juce::Point<int> q, juce::Colour expected) { return pixelIs (image, q.x, q.y, expected); };

            // Defined by exclusion, so that no style, "pill", "lamp" and unknown styles all share
            // the filled face. A new style with a bare face has to be added here.
            const bool pillLike = c.style != "tab" && c.style != "preset" && c.style != "icon";
            const bool lamp = c.style == "lamp";
            // The unlit face. Hovering swaps the well for a slightly brightened face colour.
            const auto field = c.hovered ? p[Role::face].brighter (0.06f) : p[Role::well];

            // The face, probed in its top right corner, away from the caption.
            juce::Colour face = ground;
            // Lit wins over hovered, and disabled plays no part in the face at all. A tab or
            // preset, and an icon that isn't hovered, leave the ground showing through.
            if (pillLike)
                face = c.lit ? over (ground, alpha (p[lamp ? Role::accent : Role::ink], 0xD9)) : field;
            else if (c.style == "icon" && c.hovered)
                face = over (ground, alpha (p[Role::ink], 0x14));
            EXPECT_TRUE (probe (at (w - 5, 4), face));

            if (lamp)
            {
                // The lamp's dot at the left, halfway down: cut out in the well colour on a lit
                // key, a faint accent over the field on an unlit one.
                EXPECT_TRUE (probe (at (6, h / 2), c.lit ? p[Role::well] : over (field, alpha (p[Role::accent], 0x73))));
            }
            if (c.style == "tab")
            {
                // The line under a tab, probed one row above the key's bottom edge. It is present
                // only when the tab is lit.
                EXPECT_TRUE (probe (at (w / 2, h - 2), c.lit ? p[Role::ink] : ground));
            }

            // The caption's colour, by the table of styles and states.
            juce::Colour caption;
            // Disabled is tested first because it overrides style, lit and hovered alike. For tabs
            // and pill-like keys lit comes next and hides the hover; presets and icons ignore lit.
            if (c.disabled)
                caption = disabled;
            else if (c.style == "tab")
                caption = c.lit ? p[Role::ink] : c.hovered ? alpha (p[Role::ink], 0xCC) : p.legible (Role::dim);
            else if (c.style == "preset")
                caption = c.hovered ? p[Role::ink] : alpha (p[Role::ink], 0xE6);
            else if (c.style == "icon")
                caption = c.hovered ? p[Role::ink] : p.legible (Role::dim);
            else
                caption = c.lit ? p[Role::well] : c.hovered ? p[Role::ink] : p.legible (Role::dim);
            EXPECT_EQ (LookAndFeel::captionColour (*keys[i], c.hovered), caption);
        }

        // The disabled grey: sunk to about 2.3 (VESK) or 2.6 (BRASK), lifted to 3.0.
        const auto mix = p[Role::dim].interpolatedWith (p[Role::panel], 0.35f);
        // Pins the contrast before the lift, so that a palette change which moves the grey is
        // noticed even though the lifted colour would still pass.
        EXPECT_NEAR (vesk::legible::contrast (mix, p[Role::panel]), skin == Skin::brask ? 2.6 : 2.3, 0.06);
        EXPECT_GE (vesk::legible::contrast (disabled, p[Role::panel]), 3.0);
        // The upper bound shows that the lift stops just past its target and doesn't jump to a
        // much stronger colour.
        EXPECT_LT (vesk::legible::contrast (disabled, p[Role::panel]), 3.1);
    }
}

// The key itself is never disabled. A JUCE component counts as enabled only if its parents are
// too, and the caption has to follow that, not the key's own flag.
TEST_F (LookRender, KeyInADisabledParentHasTheDisabledCaption)
{
    juce::Component dock;
    juce::TextButton key ("ROLL");
    dock.addAndMakeVisible (key);
    const auto enabledColour = LookAndFeel::captionColour (key, false);
    dock.setEnabled (false);
    EXPECT_NE (LookAndFeel::captionColour (key, false), enabledColour);
    // Hover must make no difference once the key is disabled, as in the grid.
    EXPECT_EQ (LookAndFeel::captionColour (key, false), LookAndFeel::captionColour (key, true));
}

//==============================================================================
// Rotary knobs, painted four times larger so that one-pixel ticks are easy to probe.

struct KnobCase
{
    const char* name;
    // Sizes 48 and 49 sit on either side of the step where the number of ticks goes from 20 to 28.
    int size;
    double proportion;
    bool bipolar, enabled;
    int ticks;
    // Tells whether tick i of n should be lit. It judges by the tick's middle, (i + 0.5) / n, as a
    // share of the whole sweep.
    std::function<bool (int i, int n)> lit;
};

// Reads the drawing back in polar coordinates. For each tick it probes the outer mark, the gap
// after it and the lit segment further in, then it checks the body, rim and pointer. The image has
// no ground painted, so an alpha of 0 proves that nothing was drawn at a spot.
TEST_F (LookRender, RotaryKnobTicksArcAndPointer)
{
    // For 0.5 with 28 ticks, tick 13 has its middle at 0.482 and is lit, while tick 14 at 0.518 is
    // not, which makes 14 lit ticks. The 1e-9 absorbs rounding.
    const auto upTo = [] (double v) { return [v] (int i, int n) { return (i + 0.5) / n <= v + 1e-9; }; };
    // Bipolar knobs light from the middle to the value, on either side. For 0.5 to 0.75 with 20
    // ticks, that is ticks 10 (0.525) to 14 (0.725).
    const auto between = [] (double a, double b) {
        return [a, b] (int i, int n) { const double t = (i + 0.5) / n; return t >= a - 1e-9 && t <= b + 1e-9; };
    };
    const auto none = [] (int, int) { return false; };

    // At the exact middle a bipolar knob lights nothing, and a disabled knob lights nothing
    // whatever its value.
    const KnobCase cases[] = {
        { "48 full", 48, 1.0, false, true, 20, upTo (1.0) },
        { "49 full", 49, 1.0, false, true, 28, upTo (1.0) },
        { "49 half", 49, 0.5, false, true, 28, upTo (0.5) },
        { "48 at zero", 48, 0.0, false, true, 20, none },
        { "48 bipolar middle", 48, 0.5, true, true, 20, none },
        { "49 bipolar middle", 49, 0.5, true, true, 28, none },
        { "48 bipolar three quarters", 48, 0.75, true, true, 20, between (0.5, 0.75) },
        { "48 bipolar one quarter", 48, 0.25, true, true, 20, between (0.25, 0.5) },
        { "49 disabled", 49, 1.0, false, false, 28, none },
        { "49 disabled bipolar", 49, 0.5, true, false, 28, none },
    };

    const auto& p = currentPalette();
    constexpr float scale = 4.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setBounds (0, 0, c.size, c.size);
        knob.getProperties().set ("bipolar", c.bipolar);
        knob.setEnabled (c.enabled);
        // The sweep comes from the slider and not from constants, so the probes below use the very
        // angles that the drawing is given.
        const auto angles = knob.getRotaryParameters();
        const float start = angles.startAngleRadians, end = angles.endAngleRadians;

        const auto image = render ((int) (c.size * scale), (int) (c.size * scale), [&] (juce::Graphics& g) {
            // The look still draws in the knob's own units; only the picture grows. Probes must
            // therefore multiply by the scale after working out their position.
            g.addTransform (juce::AffineTransform::scale (scale));
            // The position is passed in directly, so the slider's own value is never set and
            // doesn't matter here.
            look.drawRotarySlider (g, 0, 0, c.size, c.size, (float) c.proportion, start, end, knob);
        });
        writePng (image, juce::String ("knob-") + juce::String (c.name).replaceCharacter (' ', '-'));

        // For size 48 this gives a centre of 24, a radius of 22 and a body of 13. These repeat the
        // look's own geometry and have to change with it.
        const float centre = c.size / 2.0f, radius = (c.size - 4) / 2.0f, body = radius - 9.0f;
        // Angles run clockwise from straight up, hence sine for x and minus cosine for y. At size
        // 48, r = 20 and a quarter turn land on x (24 + 20) * 4 = 176, y 24 * 4 = 96.
        const auto pixel = [&] (float r, float a) {
            return image.getPixelAt ((int) std::floor ((centre + r * std::sin (a)) * scale),
                                     (int) std::floor ((centre - r * std::cos (a)) * scale));
        };

        int litCount = 0;
        for (int i = 0; i < c.ticks; ++i)
        {
            const float a = start + (i + 0.5f) * (end - start) / c.ticks;
            // Half a step past the tick's middle, which is halfway to the next tick.
            const float gap = a + 0.5f * (end - start) / c.ticks;
            EXPECT_GT (pixel (radius - 2.0f, a).getAlpha(), 0xC0) << "tick " << i << " missing";
            // The last tick has no neighbour after it, so there is no gap to check.
            if (i + 1 < c.ticks)
            {
                EXPECT_EQ (pixel (radius - 2.0f, gap).getAlpha(), 0) << "ink between ticks " << i << " and " << i + 1;
            }

            // Lit segments are painted with alpha 0xD9, above this threshold. An unlit one must be
            // wholly empty, so a half-faded segment fails the check further down.
            const bool lit = pixel (radius - 4.75f, a).getAlpha() > 0xC0;
            EXPECT_EQ (lit, c.lit (i, c.ticks)) << "tick " << i;
            if (lit)
            {
                EXPECT_TRUE (near (pixel (radius - 4.75f, a), alpha (p[Role::ink], 0xD9)));
            }
            else
            {
                EXPECT_EQ (pixel (radius - 4.75f, a).getAlpha(), 0);
            }
            litCount += lit ? 1 : 0;
        }
        // States the rule for disabled knobs by itself, independently of the predicate in the
        // table.
        if (! c.enabled)
        {
            EXPECT_EQ (litCount, 0);
        }

        // The body and its rim, and the pointer along the value angle (up at the middle).
        const float valueAngle = start + (float) c.proportion * (end - start);
        // Probed opposite the pointer, where the body shows its plain fill at any value.
        EXPECT_TRUE (near (pixel (0.6f * body, valueAngle + juce::MathConstants<float>::pi), p[Role::well]));
        // Straight down at the body's edge, which is where the rim is stroked.
        EXPECT_TRUE (near (pixel (body, juce::MathConstants<float>::pi), p[Role::line].brighter (0.2f)));
        // Same distance from the centre as the fill probe, but on the value's side. The pointer is
        // translucent over the body and much fainter when the knob is disabled.
        EXPECT_TRUE (near (pixel (0.6f * body, valueAngle), over (p[Role::well], alpha (p[Role::ink], c.enabled ? 0xF2 : 0x59)))) << pixel (0.6f * body, valueAngle).toString();
    }
}

//==============================================================================
// Dock frames.

TEST_F (LookRender, PanelFrameBadgeAndHeading)
{
    // Two leading digits put a number badge in front, and the heading then moves right from 12 to
    // 38. A number alone gives a badge without a heading, and a leading blank gives no badge.
    const struct
    {
        const char* title;
        bool badge;
        int headingFrom; // where the heading's ink starts, or -1 for no heading
    } rows[] = {
        { "01  THE BRASK  |  PAD 3", true, 38 },
        { "RANDOM", false, 12 },
        { "07", true, -1 },
        { " X", false, 12 },
    };
    constexpr int w = 360, h = 44;

    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        SkinScope scope (skin);
        const auto& p = currentPalette();
        const auto image = render (w, h * 4, [&] (juce::Graphics& g) {
            g.fillAll (p[Role::background]);
            // Each frame is 40 px high in a row of 44, which leaves a strip of background between
            // neighbours.
            for (int i = 0; i < 4; ++i)
                LookAndFeel::drawPanel (g, juce::Rectangle<float> (0.0f, (float) (i * h), (float) w, (float) h - 4.0f), rows[i].title);
        });
        writePng (image, juce::String ("panel-titles-") + skinName (skin));

        // The panel's fill is slightly translucent, so the expected colour has to be mixed over
        // the background. The badge is in turn mixed over that fill, in the order of painting.
        const auto fill = over (p[Role::background], alpha (p[Role::panel], 0xF5));
        const auto badge = over (fill, alpha (p[Role::ink], 0xD1));
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (rows[i].title);
            const int top = i * h;
            EXPECT_TRUE (pixelIs (image, w - 20, top + 30, fill));
            EXPECT_TRUE (pixelIs (image, 0, top + 20, p[Role::line]));
            EXPECT_TRUE (pixelIs (image, w - 1, top + 20, p[Role::line]));
            // x 31 lies near the badge's right end and x 12 on its left edge. Without a badge both
            // must show the plain fill.
            EXPECT_TRUE (pixelIs (image, 31, top + 22, rows[i].badge ? badge : fill));
            EXPECT_TRUE (pixelIs (image, 12, top + 10, rows[i].badge ? badge : fill));

            // Nothing is drawn between the badge and where the heading begins.
            const auto differs = [&] (juce::Colour c) { return ! near (c, fill, 6); };
            if (rows[i].badge)
            {
                EXPECT_EQ (countPixels (image, { 33, top + 9, 4, 15 }, differs), 0);
            }
            // A row without a heading is still searched from 38, the place where text after a
            // badge would begin.
            const juce::Rectangle<int> headingArea (rows[i].headingFrom < 0 ? 38 : rows[i].headingFrom, top + 9, 200, 15);
            const int headingInk = countPixels (image, headingArea, differs);
            if (rows[i].headingFrom < 0)
            {
                EXPECT_EQ (headingInk, 0);
            }
            else
            {
                // Only a small amount of ink is asked for, because the shapes of the letters
                // depend on the font.
                EXPECT_GT (headingInk, 10);
            }
        }
    }
}

//==============================================================================
// Tooltips.

TEST_F (LookRender, TooltipOpensAwayFromTheNearerEdges)
{
    const juce::String tip = "RANDOM: pick what changes and how much, then ROLL";
    const auto layout = LookAndFeel::tooltipLayout (tip, 300.0f);
    // The text is measured with the look's own layout, so the expected boxes hold for any font.
    // Rounding up keeps the last fraction of a pixel inside the box.
    const int tw = (int) std::ceil (layout.getWidth()), th = (int) std::ceil (layout.getHeight());
    const juce::Rectangle<int> screen (0, 0, 1280, 1024);

    // The box is the text plus 22 by 16. To the right and below it starts 16 and 20 px from the
    // mouse; to the left and above it ends 12 and 8 px short of it. With tw = 200 and the mouse at
    // 1200, x is 966 and the right edge 966 + 222 = 1188.
    const struct
    {
        juce::Point<int> mouse;
        int x, y;
    } rows[] = {
        { { 100, 100 }, 116, 120 },                    // top left: right of and below the mouse
        { { 1200, 100 }, 1200 - tw - 34, 120 },        // top right: left of it
        { { 100, 1000 }, 116, 1000 - th - 24 },        // bottom left: above it
        { { 1200, 1000 }, 1200 - tw - 34, 1000 - th - 24 },
        { { 640, 512 }, 656, 532 },                    // at the centre itself: right and below
    };
    for (const auto& r : rows)
    {
        const auto box = look.getTooltipBounds (tip, r.mouse, screen);
        EXPECT_EQ (box, juce::Rectangle<int> (r.x, r.y, tw + 22, th + 16)) << r.mouse.toString();
    }

    // Near the bottom-right corner the box's edges keep 12 px left of and 8 px above the mouse.
    const auto corner = look.getTooltipBounds (tip, { 1270, 1018 }, screen);
    EXPECT_EQ (corner.getRight(), 1258);
    EXPECT_EQ (corner.getBottom(), 1010);

    // A box that would leave the area is kept inside it.
    const juce::Rectangle<int> small (0, 0, 200, 100);
    // The mouse is in the upper left quarter, so the box would start at 106, 60 and have only 94
    // by 40 px left. It has to be pushed back inside.
    const auto kept = look.getTooltipBounds (tip, { 90, 40 }, small);
    EXPECT_TRUE (small.contains (kept)) << kept.toString();
}

TEST_F (LookRender, TooltipFaceAndItsBar)
{
    const auto& p = currentPalette();
    const juce::String tip = "THANK YOU: the people behind this";
    const auto box = look.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 800, 600 });
    // Only the box's size is used: drawTooltip paints from 0, 0, whatever the place on screen.
    const auto image = render (box.getWidth(), box.getHeight(),
                               [&] (juce::Graphics& g) { look.drawTooltip (g, tip, box.getWidth(), box.getHeight()); });
    writePng (image, "tooltip");

    const auto edge = over (p[Role::well], alpha (p[Role::ink], 0x66));
    const int mid = box.getHeight() / 2;
    // The bar at the left takes columns 0 to 2. Columns 1 and 2 lie inside the outline, so they
    // carry a single coat of the translucent ink.
    for (int x : { 1, 2 })
        EXPECT_TRUE (pixelIs (image, x, mid, edge));
    // Two coats of 40 % ink overlap in this column, which leaves 0.6 * 0.6 = 36 % of the well
    // showing.
    EXPECT_TRUE (pixelIs (image, 0, mid, over (edge, alpha (p[Role::ink], 0x66)))); // outline and bar
    EXPECT_TRUE (pixelIs (image, 4, mid, p[Role::well]));
    // The right side has no bar, so the outline alone gives the single-coat colour.
    EXPECT_TRUE (pixelIs (image, box.getWidth() - 1, mid, edge));
    EXPECT_TRUE (pixelIs (image, box.getWidth() / 2, 0, edge));
    EXPECT_TRUE (pixelIs (image, box.getWidth() - 4, 3, p[Role::well]));
}

//==============================================================================
// Menus, combo boxes, sliders and fields.

TEST_F (LookRender, PopupBackgroundAndItsOutline)
{
    const auto& p = currentPalette();
    const auto image = render (200, 120, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 200, 120); });
    writePng (image, "popup-background");
    const auto outline = over (p[Role::well], alpha (p[Role::ink], 0x4C));
    // The middle of each side. The last column and row are 199 and 119, so this also shows that
    // the outline isn't cut off at the far edges.
    for (auto [x, y] : { std::pair { 0, 60 }, { 199, 60 }, { 100, 0 }, { 100, 119 } })
        EXPECT_TRUE (pixelIs (image, x, y, outline));
    EXPECT_TRUE (pixelIs (image, 100, 60, p[Role::well]));
}

TEST_F (LookRender, ComboBoxFaceAndArrow)
{
    const auto& p = currentPalette();
    for (const bool enabled : { true, false })
    {
        juce::ComboBox box;
        box.setBounds (0, 0, 120, 24);
        box.setEnabled (enabled);
        // The button area is passed as empty, so the arrow has to find its place from the box's
        // width and height.
        const auto image = render (120, 24, [&] (juce::Graphics& g) { look.drawComboBox (g, 120, 24, false, 0, 0, 0, 0, box); });
        writePng (image, enabled ? "combo-enabled" : "combo-disabled");

        EXPECT_TRUE (pixelIs (image, 40, 12, p[Role::well]));
        // The arrow changes both its role and its strength when disabled: ink at 60 % becomes dim
        // at 40 %.
        EXPECT_TRUE (pixelIs (image, 110, 11, over (p[Role::well], enabled ? alpha (p[Role::ink], 0x99) : alpha (p[Role::dim], 0x66))));
        EXPECT_TRUE (pixelIs (image, 110, 17, p[Role::well])); // below the arrow's point
    }
}

TEST_F (LookRender, LinearSliderFromTheStartOrTheMiddle)
{
    const auto& p = currentPalette();
    const auto bar = alpha (p[Role::ink], 0xCC);
    const struct
    {
        const char* name;
        double min, max, value;
        // A range that goes below zero lights the bar from the middle, at x 100, to the value.
        // Otherwise it is lit from the left end.
        int barFrom, barTo; // x of the lit bar
    } rows[] = {
        { "from-zero", 0.0, 1.0, 0.25, 0, 50 },
        { "below-zero", -1.0, 1.0, -0.5, 50, 100 },
        { "below-zero-right", -1.0, 1.0, 0.6, 100, 160 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox); // drawn across all the same
        slider.setRange (r.min, r.max);
        slider.setValue (r.value, juce::dontSendNotification);
        // The value's x on a 200 px track. For 0.6 in -1 to 1 that is 200 * 1.6 / 2 = 160.
        const float pos = (float) (200.0 * (r.value - r.min) / (r.max - r.min));
        const auto image = render (200, 21, [&] (juce::Graphics& g) {
            look.drawLinearSlider (g, 0, 0, 200, 21, pos, 0.0f, 200.0f, slider.getSliderStyle(), slider);
        });
        writePng (image, juce::String ("slider-") + r.name);

        const int cy = 10;
        // Probed one row above and one below the centre, away from the track's own row, where the
        // translucent bar could mix with it.
        EXPECT_TRUE (pixelIs (image, (r.barFrom + r.barTo) / 2, cy - 1, bar));
        EXPECT_TRUE (pixelIs (image, (r.barFrom + r.barTo) / 2, cy + 1, bar));
        // Picks a spot on the unlit track clear of bar and thumb: x 70, 40 and 90 for the three
        // rows.
        const int outside = r.barFrom > 20 ? r.barFrom - 10 : r.barTo + 20;
        EXPECT_TRUE (pixelIs (image, outside, cy, p[Role::track]));
        // Nothing above the centre row here: the unlit track is thinner than the lit bar.
        EXPECT_EQ (image.getPixelAt (outside, cy - 1).getAlpha(), 0);
        // The thumb: 2 x 11 at the value.
        EXPECT_TRUE (pixelIs (image, (int) pos, cy - 4, bar));
        // The thumb covers the columns pos - 1 and pos, and rows 5 to 15. Rows 6 and 14 are beyond
        // the bar, so only the thumb can colour them; row 4 must be empty.
        EXPECT_TRUE (pixelIs (image, (int) pos - 1, cy + 4, bar));
        EXPECT_EQ (image.getPixelAt ((int) pos, cy - 6).getAlpha(), 0);
    }
}

TEST_F (LookRender, FieldPlainAndHighlighted)
{
    const auto& p = currentPalette();
    for (const bool highlighted : { false, true })
    {
        const auto image = render (60, 20, [&] (juce::Graphics& g) { LookAndFeel::drawField (g, { 0.0f, 0.0f, 60.0f, 20.0f }, highlighted); });
        writePng (image, highlighted ? "field-highlighted" : "field-plain");
        const auto fill = highlighted ? p[Role::face].brighter (0.06f) : p[Role::well];
        EXPECT_TRUE (pixelIs (image, 30, 10, fill));
        // The plain outline is the line colour as it is, while the highlighted one is translucent
        // ink and depends on the fill beneath.
        EXPECT_TRUE (pixelIs (image, 0, 10, highlighted ? over (fill, alpha (p[Role::ink], 0x73)) : p[Role::line]));
        EXPECT_TRUE (pixelIs (image, 30, 19, highlighted ? over (fill, alpha (p[Role::ink], 0x73)) : p[Role::line]));
    }
}

//==============================================================================
// A dock-like panel of real widgets painted through the component tree, in both skins:
// no probes beyond the frame, it is there to be looked at.

TEST_F (LookRender, GalleryOfWidgets)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        // The look has to take up the new skin's colours before the widgets are painted.
        look.applyColours();

        struct Gallery : juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                g.fillAll (currentPalette()[Role::background]);
                LookAndFeel::drawPanel (g, getLocalBounds().toFloat().reduced (10.0f), "02  RANDOM  |  EVERY PAD");
            }
        } gallery;
        gallery.setBounds (0, 0, 520, 230);

        // Owns the widgets, since the gallery only refers to its children. Being declared after
        // the gallery, it deletes them first at the end of each round.
        juce::OwnedArray<juce::Component> parts;
        // Returns the pointer with its own type, so the caller can go on setting up a button or
        // slider.
        const auto own = [&] (auto* c) { parts.add (c); return c; };
        // A null style leaves the property unset, which is the "NONE" case of the key grid.
        const auto key = [&] (const char* text, const char* style, bool lit, juce::Rectangle<int> r, bool enabled = true) {
            auto* b = own (new juce::TextButton (text));
            if (style != nullptr)
                b->getProperties().set ("style", style);
            b->setToggleState (lit, juce::dontSendNotification);
            b->setEnabled (enabled);
            b->setBounds (r);
            gallery.addAndMakeVisible (b);
        };
        key ("STRIKER", nullptr, true, { 24, 44, 80, 24 });
        key ("BODY", "pill", false, { 110, 44, 80, 24 });
        key ("WIRE", "lamp", true, { 196, 44, 80, 24 });
        key ("DAMPER", "lamp", false, { 282, 44, 80, 24 });
        key ("PATTERN", "pill", false, { 368, 44, 80, 24 }, false);
        key ("INIT", "preset", false, { 24, 76, 120, 24 });
        key ("<", "icon", false, { 150, 76, 24, 24 });
        key ("SPACE", "tab", true, { 180, 76, 70, 24 });
        key ("ECHO", "tab", false, { 256, 76, 70, 24 });

        const auto knob = [&] (int x, double v, bool bipolar, bool enabled) {
            auto* s = own (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
            s->setRange (0.0, 1.0);
            s->setValue (v, juce::dontSendNotification);
            s->getProperties().set ("bipolar", bipolar);
            s->setEnabled (enabled);
            s->setBounds (x, 110, 56, 56);
            gallery.addAndMakeVisible (s);
        };
        knob (24, 0.7, false, true);
        knob (88, 0.3, true, true);
        knob (152, 1.0, false, false);

        auto* amount = own (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox));
        amount->setRange (0.0, 100.0, 1.0);
        amount->setValue (60.0, juce::dontSendNotification);
        amount->setBounds (224, 120, 180, 24);
        gallery.addAndMakeVisible (amount);

        auto* combo = own (new juce::ComboBox());
        combo->addItemList ({ "HALL", "ROOM", "PLATE" }, 1);
        // The item ids start at 1, so 2 selects ROOM.
        combo->setSelectedId (2, juce::dontSendNotification);
        combo->setBounds (224, 156, 140, 24);
        gallery.addAndMakeVisible (combo);

        // The children have no look of their own and take the gallery's, so one call covers them
        // all.
        gallery.setLookAndFeel (&look);
        const auto image = render (gallery);
        gallery.setLookAndFeel (nullptr);
        writePng (image, juce::String ("gallery-") + skinName (skin));

        const auto& p = currentPalette();
        EXPECT_TRUE (pixelIs (image, 2, 2, p[Role::background]));
        // The frame is inset by 10 px, so its left outline falls in column 10.
        EXPECT_TRUE (pixelIs (image, 10, 100, p[Role::line]));
    }
    // The last SkinScope has ended and the old skin is back. Without this call the look would keep
    // the colours of the last skin painted.
    look.applyColours();
}

} // namespace
