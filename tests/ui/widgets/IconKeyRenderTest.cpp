// The icon keys and the skin key, painted offscreen in both skins. The grid of every
// icon in every state is written under renders/ to be looked at; the probes read flat
// areas: the lit face beside the icon and the MIDI socket's notch, a filled rectangle
// that no other stroke crosses (overlapping strokes would add up their alpha).
#include "ui/widgets/IconKey.h"
#include "ui/widgets/SkinButton.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/SkinScope.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Role = Palette::Role;
using vesk::tolvane::ui::IconKey;

// The keys' paint routine called with a chosen hover and press, as the framework would.
struct PaintedKey : IconKey
{
    using IconKey::IconKey;
    // Only hover and press are passed in; the toggle and enabled states still come from the button
    // itself, so they have to be set before this call.
    void paintAs (juce::Graphics& g, bool highlighted, bool down) { paintButton (g, highlighted, down); }
};

struct PaintedSkinKey : SkinButton
{
    using SkinButton::SkinButton;
    void paintAs (juce::Graphics& g, bool highlighted, bool down) { paintButton (g, highlighted, down); }
};

struct State
{
    const char* name;
    // The last two reach the key by different routes: disabled clears the key's own flag, while
    // parentDisabled leaves it set and disables the parent, which makes isEnabled() false on the
    // key as well.
    bool lit, hovered, down, disabled, parentDisabled;
};

// The tests below pick these by index, so a new state belongs at the end: one inserted earlier
// would pair the later expectations with the wrong state.
constexpr State states[] = {
    { "off", false, false, false, false, false },
    { "hover", false, true, false, false, false },
    { "held down", false, true, true, false, false },
    { "lit", true, false, false, false, false },
    { "lit and hovered", true, true, false, false, false },
    { "disabled", false, false, false, true, false },
    { "disabled and lit", true, false, false, true, false },
    { "lit in a disabled parent", true, false, false, false, true },
};

constexpr int keySize = 26;

// One key of that icon in that state, painted on the face's background.
juce::Image paintKey (int icon, const State& s)
{
    // Declared before the key so that it is destroyed after it. It needs no size, since the key is
    // painted directly and not through its parent.
    juce::Component parent;
    PaintedKey key ("key", icon);
    parent.addAndMakeVisible (key);
    key.setBounds (0, 0, keySize, keySize);
    key.setToggleState (s.lit, juce::dontSendNotification);
    key.setEnabled (! s.disabled);
    parent.setEnabled (! s.parentDisabled);
    // The ground goes down first because the lit face and the disabled icon are translucent and
    // the probes expect them blended with it.
    return render (keySize, keySize, [&] (juce::Graphics& g) {
        g.fillAll (currentPalette()[Role::background]);
        key.paintAs (g, s.hovered, s.down);
    });
}

TEST (IconKeyRender, GridOfEveryIconInEveryState)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        // A cell is 26 + 6 = 32 px, so eight icons with the leading margin make 8 * 32 + 6 = 262
        // px. The height follows the number of states.
        constexpr int icons = 8, cell = keySize + 6;
        const auto grid = render (icons * cell + 6, (int) std::size (states) * cell + 6, [&] (juce::Graphics& g) {
            g.fillAll (currentPalette()[Role::background]);
            for (int row = 0; row < (int) std::size (states); ++row)
                for (int icon = 0; icon < icons; ++icon)
                    g.drawImageAt (paintKey (icon, states[row]), 6 + icon * cell, 6 + row * cell);
        });
        writePng (grid.rescaled (grid.getWidth() * 4, grid.getHeight() * 4, juce::Graphics::lowResamplingQuality),
                  skin == Skin::brask ? "icon-keys-brask" : "icon-keys-vesk");
    }
}

TEST (IconKeyRender, FaceAndIconColoursFollowTheState)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        // The skin has to be in place before the palette is read, both here and inside paintKey.
        SkinScope scope (skin);
        const auto& p = currentPalette();
        const auto ground = p[Role::background];
        // 0x33 is 51 of 255, so the lit face is one fifth accent and four fifths ground.
        const auto litFace = over (ground, alpha (p[Role::accent], 0x33));

        // Pressing an unlit key gives it the lit face but an ink icon, so it differs from a lit
        // one. A disabled icon is dim at 0x59, about 35 percent, blended over whichever face lies
        // under it.
        const struct
        {
            State state;
            juce::Colour face, icon;
        } rows[] = {
            { states[0], ground, p[Role::dim] },
            { states[1], ground, p[Role::ink] },
            { states[2], litFace, p[Role::ink] },
            { states[3], litFace, p[Role::accent] },
            { states[4], litFace, p[Role::accent] }, // hovering a lit key keeps the accent
            { states[5], ground, over (ground, alpha (p[Role::dim], 0x59)) },
            { states[6], litFace, over (litFace, alpha (p[Role::dim], 0x59)) },
            { states[7], litFace, over (litFace, alpha (p[Role::dim], 0x59)) },
        };

        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (r.state.name) + (skin == Skin::brask ? " brask" : " vesk"));
            const auto image = paintKey (IconKey::midi, r.state);
            EXPECT_TRUE (pixelIs (image, 3, 13, r.face));   // the face, left of the icon
            EXPECT_TRUE (pixelIs (image, 12, 7, r.icon));   // inside the notch
            EXPECT_TRUE (pixelIs (image, 0, 0, ground));    // the corner, outside the face
        }
    }
}

TEST (IconKeyRender, AnUnknownIconShowsOnlyItsFace)
{
    SkinScope scope (Skin::brask);
    const auto& p = currentPalette();
    // A lit state is used because an unlit face has the ground's colour and could not be told from
    // nothing painted.
    const auto image = paintKey (6, states[3]);
    const auto litFace = over (p[Role::background], alpha (p[Role::accent], 0x33));
    // The square spans 6 to 19 on both axes, and all 196 pixels must match, so a single stroke
    // inside it fails the test.
    EXPECT_EQ (countNear (image, { 6, 6, 14, 14 }, litFace), 14 * 14);
}

TEST (IconKeyRender, TheNameIsTheFirstTooltip)
{
    IconKey key ("UNDO (cmd-Z)", IconKey::undo);
    EXPECT_EQ (key.getName(), "UNDO (cmd-Z)");
    EXPECT_EQ (key.getTooltip(), "UNDO (cmd-Z)");
    // Pins the number behind the name, as icons are passed around as plain ints.
    EXPECT_EQ (key.icon, 1);
}

TEST (SkinButtonRender, HalfFilledSquareBrightensOnHover)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        const auto& p = currentPalette();
        const auto ground = p[Role::background];
        // One key serves all three rows, since hover and press are arguments to the paint call and
        // leave nothing behind on it.
        PaintedSkinKey key ("skin");
        key.setBounds (0, 0, keySize, keySize);

        const struct
        {
            const char* name;
            bool hovered, down;
            juce::Colour ink;
        } rows[] = {
            { "off", false, false, p[Role::dim] },
            { "hover", true, false, p[Role::ink] },
            { "held down changes nothing", false, true, p[Role::dim] },
        };

        // Three keys side by side, 78 by 26 px; another row needs this width and the loop's count
        // raised too.
        juce::Image strip (juce::Image::ARGB, keySize * 3, keySize, true, juce::SoftwareImageType());
        for (int i = 0; i < 3; ++i)
        {
            const auto& r = rows[i];
            SCOPED_TRACE (r.name);
            const auto image = render (keySize, keySize, [&] (juce::Graphics& g) {
                g.fillAll (ground);
                key.paintAs (g, r.hovered, r.down);
            });
            // The temporary Graphics ends with this statement, so its drawing is finished before
            // the strip is written out.
            juce::Graphics (strip).drawImageAt (image, i * keySize, 0);
            // The two probes lie either side of the key's middle at x = 13, so a fill on the wrong
            // side or across the whole square fails one of them.
            EXPECT_TRUE (pixelIs (image, 9, 13, r.ink));   // the filled left half
            EXPECT_TRUE (pixelIs (image, 16, 13, ground)); // the open right half
        }
        writePng (strip.rescaled (strip.getWidth() * 4, strip.getHeight() * 4, juce::Graphics::lowResamplingQuality),
                  skin == Skin::brask ? "skin-key-brask" : "skin-key-vesk");
    }
}

} // namespace
