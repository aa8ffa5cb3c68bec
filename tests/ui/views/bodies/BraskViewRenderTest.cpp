// The bodies view painted offscreen at the size the editor gives it, 672 x 242, over the
// face's background. Probes read flat areas, lamps and mode bars, never text; where text
// is what changes, two renders are compared and only the text's place may differ. Body
// A's plot runs from x 150 over 206 px (30 Hz to 16 kHz) and from y 58 down to 188.
#include "tests/ui/views/bodies/BodiesRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/Parts.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include "ui/look/Legible.h"
#include "ui/look/Palette.h"
#include "ui/views/bodies/BodiesGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using vesk::tolvane::ui::BraskView;
using Role = Palette::Role;

constexpr int W = 672, H = 242;
constexpr float plotLeft = 150.0f, plotWidth = 206.0f;
constexpr int plotTop = 58, plotBottom = 188;

// A view whose hooks hand out this scene's build, meters and listening flag.
struct Scene
{
    Scene()
    {
        view.setBounds (0, 0, W, H);
        view.getBuild = [this] { return build; };
        view.getView = [this] (View& v) { v = meters; };
        view.isListening = [this] { return listening; };
    }

    juce::Image paint()
    {
        return render (W, H, [this] (juce::Graphics& g) {
            g.fillAll (currentPalette()[Role::background]);
            view.paintEntireComponent (g, false);
        });
    }

    BraskView view;
    BraskView::Build build;
    View meters;
    bool listening = false;
};

Part oneMode (float f0, float ratio, float amp = 1.0f, float decay = 1.0f)
{
    Part part;
    part.f0 = f0;
    part.count = 1;
    part.ratio[0] = ratio;
    part.amp[0] = amp;
    part.decay[0] = decay;
    return part;
}

// The frequency whose bar is centred on x in body A's plot.
float frequencyAt (float x)
{
    return 30.0f * std::pow (2.0f, (x - plotLeft) / plotWidth * 9.058893f);
}

// The column of body A's plot with the brightest pixel on a row: where its bar stands.
int brightestColumn (const juce::Image& image, int row)
{
    int best = 0;
    double brightest = -1.0;
    for (int x = 142; x < 364; ++x)
        if (const auto l = vesk::legible::luminance (image.getPixelAt (x, row)); l > brightest)
        {
            brightest = l;
            best = x;
        }
    return best;
}

// Where two renders differ; an empty rectangle when they do not.
juce::Rectangle<int> whereTheyDiffer (const juce::Image& a, const juce::Image& b)
{
    juce::Image diff (juce::Image::ARGB, a.getWidth(), a.getHeight(), true, juce::SoftwareImageType());
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                diff.setPixelAt (x, y, juce::Colours::white);
    return boundsWhere (diff, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

int differingIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += near (a.getPixelAt (x, y), b.getPixelAt (x, y)) ? 0 : 1;
    return n;
}

class BraskViewRender : public LookFixture
{
};

TEST_F (BraskViewRender, ModeBarsSitOnTheLogFrequencyAxis)
{
    const struct
    {
        const char* what;
        float f0, ratio, engineFreq;
        int x;
    } cases[] = {
        { "220 Hz by its ratio", 110, 2, 0, 215 },
        { "the engine's 440 Hz over the part's 220", 220, 1, 440, 238 },
        { "10 Hz at the left edge", 10, 1, 0, 150 },
        { "an engine frequency under 30 Hz at the left edge", 220, 1, 15, 150 },
        { "20 kHz at the right edge", 10000, 2, 0, 356 },
        { "a ratio that is not a number at the left edge", 220, std::nanf (""), 0, 150 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Scene scene;
        const auto part = oneMode (c.f0, c.ratio);
        scene.build.partA = &part;
        scene.meters.modeFreqA[0] = c.engineFreq;
        const auto image = scene.paint();
        if (c.x == 215)
            writePng (image, "brask-view-one-mode");
        EXPECT_NEAR (brightestColumn (image, 150), c.x, 1);
    }
}

// A bar centred on a pixel's middle fills that column alone: its colour shows the
// opacity rule and its top the height rule.
TEST_F (BraskViewRender, ABarsOpacityFollowsItsDecayAndItsHeightItsAmplitude)
{
    const struct
    {
        float amp, decay;
        bool on;
        int alphaByte;
        float height; // px above the baseline
    } cases[] = {
        { 1.0f, 1.0f, true, 141, 130.0f },    // log10 4 x 0.5 + 0.25
        { 1.0f, 0.0f, true, 64, 130.0f },     // the faintest
        { 1.0f, 3.0f, true, 191, 130.0f },    // the most opaque
        { 1.0f, 100.0f, true, 191, 130.0f },
        { 0.25f, 1.0f, true, 141, 74.75f },   // sqrt 0.25 x 0.85 + 0.15
        { 0.0f, 1.0f, true, 141, 19.5f },     // a silent mode still shows
        { 1.0f, 1.0f, false, 141, 130.0f },   // body off: the dim colour
    };
    const float x = 215.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.amp) + " amp, " + juce::String (c.decay) + " s, " + (c.on ? "on" : "off"));
        Scene scene;
        const auto part = oneMode (frequencyAt (x), 1.0f, c.amp, c.decay);
        scene.build.partA = &part;
        scene.build.bodyOn = c.on;
        const auto image = scene.paint();

        const auto& p = currentPalette();
        const auto bar = over (p[Role::well], (c.on ? p[Role::ink] : p[Role::dim]).withAlpha ((juce::uint8) c.alphaByte));
        const int top = (int) std::ceil ((float) plotBottom - c.height);
        EXPECT_TRUE (pixelIs (image, 215, top, bar));
        EXPECT_TRUE (pixelIs (image, 215, plotBottom - 1, bar));
        EXPECT_TRUE (pixelIs (image, 215, top - 2, p[Role::well]));
        EXPECT_TRUE (pixelIs (image, 214, top + 2, p[Role::well])); // one pixel wide
        EXPECT_TRUE (pixelIs (image, 216, top + 2, p[Role::well]));
    }
}

TEST_F (BraskViewRender, ASoundingModeLightsInTheAccentWithAGlow)
{
    Scene scene;
    const auto part = oneMode (220, 1);
    scene.build.partA = &part;
    scene.meters.modeFreqA[0] = 440;
    scene.meters.modeLevelA[0] = 1.0f; // x 40, full
    const auto image = scene.paint();
    writePng (image, "brask-view-sounding-mode");

    const auto& p = currentPalette();
    // The bar stands from 237.1 to 239.1; its glow, a quarter of the accent, spreads 4 px
    // either side of its centre.
    EXPECT_TRUE (pixelIs (image, 238, 150, p[Role::accent]));
    EXPECT_TRUE (pixelIs (image, 235, 150, over (p[Role::well], p[Role::accent].withAlpha (0.25f))));
    EXPECT_TRUE (pixelIs (image, 243, 150, p[Role::well]));
}

TEST_F (BraskViewRender, LampsShowTheirSwitches)
{
    const struct
    {
        bool strikerOn, bodyOn, wireOn;
    } cases[] = { { true, true, false }, { false, false, true }, { true, false, true } };
    const int lampX[] = { 111, 347, 633 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.strikerOn) + juce::String ((int) c.bodyOn) + juce::String ((int) c.wireOn));
        Scene scene;
        scene.build.strikerOn = c.strikerOn;
        scene.build.bodyOn = c.bodyOn;
        scene.build.wireOn = c.wireOn;
        const auto image = scene.paint();
        const auto& p = currentPalette();
        const bool lit[] = { c.strikerOn, c.bodyOn, c.wireOn };
        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE (k);
            EXPECT_TRUE (pixelIs (image, lampX[k] + 6, 43, lit[k] ? p[Role::accent] : p[Role::well]));
            EXPECT_TRUE (pixelIs (image, lampX[k] + 2, 39, lit[k] ? p[Role::accent] : p[Role::well]));
            EXPECT_TRUE (pixelIs (image, lampX[k], 43, lit[k] ? p[Role::accent] : p[Role::dim])); // the outline
            if (k < 2 || c.wireOn) // with the wire off, lamp 2 stands on the face, not in a box
            {
                EXPECT_TRUE (pixelIs (image, lampX[k] + 1, 43, p[Role::well]));
            }
        }
    }
}

// The pictogram of a HIT is filled in one colour: ink, or the dim colour while the
// striker is off, pulled towards the accent by the strike meter.
TEST_F (BraskViewRender, TheStrikerFlashesWithEachHit)
{
    const auto& p = currentPalette();
    const struct
    {
        bool on;
        float strike;
        juce::Colour colour;
    } cases[] = {
        { true, 0.0f, p[Role::ink] },
        { true, 1.0f, p[Role::accent] },
        { true, 5.0f, p[Role::accent] },
        { true, 0.5f, p[Role::ink].interpolatedWith (p[Role::accent], 0.5f) },
        { false, 0.0f, over (p[Role::well], alpha (p[Role::dim], 0x80)) },
        { false, 1.0f, over (p[Role::well], alpha (p[Role::dim], 0x80)) }, // an off striker does not flash
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.on) + " " + juce::String (c.strike));
        Scene scene;
        scene.build.strikerOn = c.on;
        scene.meters.strike = c.strike;
        const auto image = scene.paint();
        EXPECT_TRUE (pixelIs (image, 70, 99, c.colour));  // the head, (54, 93, 32, 12)
        EXPECT_TRUE (pixelIs (image, 70, 120, c.colour)); // the handle, (68, 105, 4, 34)
    }
}

TEST_F (BraskViewRender, EachStrikerTypeHasItsPictureAndOthersNone)
{
    const juce::Rectangle<int> picture (36, 86, 68, 56); // round the pictograms, clear of every text
    juce::Image sheet (juce::Image::ARGB, 9 * 120, 186, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    for (int type = -1; type <= 7; ++type)
    {
        SCOPED_TRACE (type);
        Scene scene;
        scene.build.strikerType = type;
        const auto image = scene.paint();
        g.drawImageAt (image.getClippedImage ({ 10, 30, 120, 186 }), (type + 1) * 120, 0);

        const int inked = countPixels (image, picture, [] (juce::Colour c) { return ! near (c, currentPalette()[Role::well]); });
        if (type >= 0 && type <= 6)
            EXPECT_GT (inked, 40);
        else
            EXPECT_EQ (inked, 0);
    }
    writePng (sheet, "brask-view-strikers");
}

TEST_F (BraskViewRender, TheWireTakesItsShapeFromItsType)
{
    // Rows 118 to 121 lie between the wire's name and its straight line at y 123.
    const juce::Rectangle<int> aboveTheLine (368, 118, 57, 4);
    Scene plain;
    plain.build.wireOn = true;
    plain.build.wireType = 0;
    const auto lean = plain.paint();
    writePng (lean, "brask-view-wire-lean");
    const struct
    {
        int type;
        bool bends;
    } cases[] = { { 0, false }, { 1, true }, { 2, true }, { 3, false }, { -1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        Scene scene;
        scene.build.wireOn = true;
        scene.build.wireType = c.type;
        const auto image = scene.paint();
        if (c.type == 2)
            writePng (image, "brask-view-wire-buzz");
        const auto differs = differingIn (image, lean, aboveTheLine);
        EXPECT_EQ (differs > 0, c.bends);
    }
}

TEST_F (BraskViewRender, HoveredBodiesLightAsDropTargets)
{
    const auto& p = currentPalette();
    const auto files = juce::StringArray (juce::File ("~").getChildFile ("hit.wav").getFullPathName());

    // With the wire off, body B's empty place still lights, under its dashed outline.
    Scene still;
    const auto before = still.paint();
    Scene hovered;
    hovered.view.fileDragMove (files, 500, 100);
    const auto lit = hovered.paint();
    writePng (lit, "brask-view-drop-on-empty-b");
    EXPECT_TRUE (pixelIs (lit, 440, 200, over (before.getPixelAt (440, 200), alpha (p[Role::accent], 0x33))));
    EXPECT_TRUE (pixelIs (lit, 500, 25, before.getPixelAt (500, 25))); // above the box
    hovered.view.fileDragExit (files);
    EXPECT_EQ (countDiffering (hovered.paint(), before), 0);

    // A drawn body takes a 2 px accent frame.
    Scene onA;
    onA.view.fileDragMove (files, 200, 100);
    const auto framed = onA.paint();
    EXPECT_TRUE (pixelIs (framed, 140, 100, p[Role::accent]));
    EXPECT_TRUE (pixelIs (framed, 141, 100, p[Role::accent]));
    EXPECT_TRUE (pixelIs (before, 140, 100, p[Role::line]));
    EXPECT_TRUE (pixelIs (before, 141, 100, p[Role::well]));
}

TEST_F (BraskViewRender, EmptyHooksPaintTheDefaultBuild)
{
    BraskView view;
    view.setBounds (0, 0, W, H);
    const auto image = render (W, H, [&] (juce::Graphics& g) {
        g.fillAll (currentPalette()[Role::background]);
        view.paintEntireComponent (g, false);
    });
    writePng (image, "brask-view-no-hooks");
    const auto& p = currentPalette();

    EXPECT_TRUE (pixelIs (image, 117, 43, p[Role::accent])); // striker on
    EXPECT_TRUE (pixelIs (image, 353, 43, p[Role::accent])); // body A on
    EXPECT_TRUE (pixelIs (image, 639, 43, p[Role::well]));   // wire off
    EXPECT_TRUE (pixelIs (image, 70, 99, p[Role::ink]));     // a HIT, not flashing

    // Body A's plot holds nothing but its grid.
    const auto grid = over (p[Role::well], alpha (p[Role::ink], 0x14));
    EXPECT_EQ (countPixels (image, { 151, plotTop + 2, 204, 100 },
                            [&] (juce::Colour c) { return ! near (c, p[Role::well]) && ! near (c, grid); }),
               0);
    // Body B is the empty place with its words.
    EXPECT_GT (countPixels (image, { 436, 100, 206, 46 }, [&] (juce::Colour c) { return ! near (c, p[Role::well], 8); }), 50);
}

TEST_F (BraskViewRender, APadThatIsOffSaysSoAtTheTopRightAndKeepsItsBodies)
{
    Scene on;
    const auto part = vesk::test::factoryPart ("CARDBOARD BOX").part;
    on.build.partA = &part;
    on.build.selectedPad = 0;
    Scene off;
    off.build = on.build;
    off.build.padOn = false;
    const auto image = off.paint();
    writePng (image, "brask-view-pad-off");

    const auto changed = whereTheyDiffer (image, on.paint());
    EXPECT_FALSE (changed.isEmpty());
    EXPECT_GE (changed.getX(), W / 2);
    EXPECT_LE (changed.getRight(), W - 10);
    EXPECT_GE (changed.getY(), 6);
    EXPECT_LE (changed.getBottom(), 26);
    EXPECT_GT (countNear (image, changed, currentPalette()[Role::warning], 40), 10);
}

TEST_F (BraskViewRender, TheHintLineSaysWhileARecordingIsHeard)
{
    Scene idle;
    Scene listening;
    listening.listening = true;
    const auto image = listening.paint();
    writePng (image, "brask-view-listening");
    const auto changed = whereTheyDiffer (image, idle.paint());
    EXPECT_FALSE (changed.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (8, H - 16, W - 16, 16).contains (changed));

    listening.listening = false; // the analysis ended
    EXPECT_EQ (countDiffering (listening.paint(), idle.paint()), 0);
}

// Pictures to look at: a whole build in each skin, from factory parts, sounding.
TEST_F (BraskViewRender, AWholeBuildInBothSkins)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        Scene scene;
        const auto a = vesk::test::factoryPart ("DARK IRON");
        const auto b = vesk::test::factoryPart ("GLASS BOWL");
        scene.build.nameA = a.name;
        scene.build.nameB = b.name;
        scene.build.describeA = "12 MODES  |  A#1  58 Hz  |  RINGS 2.4 s";
        scene.build.describeB = "16 MODES  |  C5  523 Hz  |  RINGS 6.1 s";
        scene.build.partA = &a.part;
        scene.build.partB = &b.part;
        scene.build.strikerType = 1;
        scene.build.wireOn = true;
        scene.build.wireType = 1;
        scene.build.hardness = 0.735f;
        for (int i = 0; i < 4; ++i)
            scene.meters.modeLevelA[i] = 0.02f / (float) (i + 1);
        scene.meters.strike = 0.4f;
        const auto image = scene.paint();
        writePng (image, juce::String ("brask-view-") + skinName (skin));
        // Both bodies are drawn: body B's frame, not the dashes of its empty place.
        EXPECT_TRUE (pixelIs (image, 426, 100, currentPalette()[Role::line]));
    }
}

} // namespace
