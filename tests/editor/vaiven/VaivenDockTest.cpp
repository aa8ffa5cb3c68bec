// The VAIVEN dock on its own: where its controls lie, what each one is bound to and
// carries, its close requests, and KEEP, which turns the blend heard between the shores
// into the knobs as one undo step.
#include "tests/editor/vaiven/VaivenRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using vesk::vaiven::Ferry;
using Mods = juce::ModifierKeys;
using Role = Palette::Role;

class VaivenDockTest : public VaivenFixture
{
};

TEST_F (VaivenDockTest, LaysOutItsControlsAtTheEditorsSize)
{
    const struct
    {
        const char* name;
        juce::Component& control;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { "strip", dock->strip, { 16, 36, 468, 182 } },       { "ZEDERA", dock->zederaKey, { 496, 38, 84, 24 } },
        { "PAD", dock->padKey, { 586, 38, 86, 24 } },         { "ROUTE", dock->routeBox, { 496, 84, 176, 24 } },
        { "TIDE", dock->tideKey, { 496, 116, 176, 24 } },     { "RATE", dock->rateBox, { 496, 162, 85, 24 } },
        { "SHAPE", dock->shapeBox, { 587, 162, 85, 24 } },    { "CROSSING", dock->crossingBox, { 496, 208, 176, 24 } },
        { "CLOSE", dock->closeKey, { 596, 232, 76, 24 } },    { "KEEP", dock->keepKey, { 514, 232, 76, 24 } },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (r.control.getBounds(), r.bounds) << r.name;
        EXPECT_EQ (r.control.getParentComponent(), dock.get()) << r.name;
        EXPECT_TRUE (r.control.isVisible()) << r.name;
    }

    // Too small for its bands: nothing goes below zero.
    dock->setSize (100, 40);
    for (const auto& r : rows)
        EXPECT_GE (juce::jmin (r.control.getWidth(), r.control.getHeight()), 0) << r.name;
}

TEST_F (VaivenDockTest, EachSwitchAndChoiceDrivesItsParameterAndCarriesIt)
{
    const struct
    {
        juce::TextButton& key;
        const char* text;
        int index;
        const char* tipStart;
    } keys[] = {
        { dock->zederaKey, "ZEDERA", global::vaivenOn, "ZEDERA ON: the sound crosses between the SHORES" },
        { dock->tideKey, "TIDE", global::vaivenTide, "TIDE: the ferry goes out and back on its own" },
        { dock->padKey, "PAD", global::vaivenPad, "PAD: the shores as four corners of a square" },
    };
    for (const auto& k : keys)
    {
        SCOPED_TRACE (k.text);
        EXPECT_EQ (k.key.getButtonText(), k.text);
        EXPECT_EQ (k.key.getProperties()["style"].toString(), "pill");
        EXPECT_EQ ((int) k.key.getProperties()["midiTarget"], k.index);
        EXPECT_TRUE (k.key.getTooltip().startsWith (k.tipStart));
        EXPECT_TRUE (k.key.getClickingTogglesState());

        // Both ways: the parameter lights the key, the key sets the parameter.
        setReal (p, k.index, 1.0f);
        EXPECT_TRUE (k.key.getToggleState());
        k.key.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (realValue (p, k.index), 0.0f);
    }

    const struct
    {
        juce::ComboBox& box;
        int index;
        juce::StringArray items;
        const char* tipStart;
    } boxes[] = {
        { dock->routeBox, global::vaivenRoute,
          { "2 SHORES", "3 SHORES", "4 SHORES", "5 SHORES", "6 SHORES", "7 SHORES", "8 SHORES" }, "ROUTE: " },
        { dock->rateBox, global::vaivenTideRate,
          { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" }, "TIDE RATE: " },
        { dock->shapeBox, global::vaivenTideShape, { "SINE", "RAMP", "STEP", "HOLD" }, "TIDE SHAPE: " },
        { dock->crossingBox, global::vaivenCrossing,
          { "CUT", "1/16", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }, "CROSSING: " },
    };
    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.tipStart);
        EXPECT_TRUE (b.box.getName().isEmpty());
        ASSERT_EQ (b.box.getNumItems(), b.items.size());
        for (int k = 0; k < b.items.size(); ++k)
        {
            EXPECT_EQ (b.box.getItemText (k), b.items[k]);
            EXPECT_EQ (b.box.getItemId (k), k + 1);
        }
        EXPECT_EQ ((int) b.box.getProperties()["midiTarget"], b.index);
        EXPECT_TRUE (b.box.getTooltip().startsWith (b.tipStart));

        // The box shows the parameter's choice from the start, and a pick sets it.
        EXPECT_EQ (b.box.getSelectedId(), (int) realValue (p, b.index) + 1);
        setReal (p, b.index, 2.0f);
        EXPECT_EQ (b.box.getSelectedId(), 3);
        b.box.setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ (realValue (p, b.index), 3.0f);
    }

    // KEEP and CLOSE drive no parameter, so MIDI learn finds none on them.
    for (auto* key : { &dock->keepKey, &dock->closeKey })
    {
        EXPECT_EQ (key->getProperties()["style"].toString(), "pill");
        EXPECT_FALSE (key->getProperties().contains ("midiTarget"));
    }
    EXPECT_TRUE (dock->keepKey.getTooltip().startsWith ("KEEP: the blend you hear becomes the knobs"));
    EXPECT_TRUE (dock->closeKey.getTooltip().startsWith ("Close ZEDERA (ESC)"));
    EXPECT_EQ (dock->strip.getTooltip(), ui::VaivenStrip::tooltipText);
    EXPECT_TRUE (dock->getWantsKeyboardFocus());
}

TEST_F (VaivenDockTest, CloseAndEscapeAskItsOwnerToClose)
{
    int asked = 0;
    dock->onClose = [&] { ++asked; };
    dock->closeKey.onClick();
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (dock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (asked, 2);

    // With a modifier, or another key, it is the editor's.
    for (const int mods : { Mods::shiftModifier, Mods::ctrlModifier, Mods::altModifier, Mods::commandModifier })
        EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, Mods (mods), 0)));
    EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (asked, 2);

    // No hook: Escape is still the dock's, and nothing runs.
    dock->onClose = nullptr;
    EXPECT_TRUE (dock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    dock->closeKey.onClick();
}

// KEEP: the heard blend becomes the knobs, in each parameter's normalised range.
TEST_F (VaivenDockTest, KeepTurnsTheHeardBlendIntoTheKnobs)
{
    const int decay = padParam (1, slot::aDecay); // continuous, with a skewed range
    const int striker = padParam (0, slot::striker); // stepped
    ASSERT_EQ (p.ferry.kind[(size_t) decay], Ferry::continuous);
    ASSERT_EQ (p.ferry.kind[(size_t) striker], Ferry::stepped);
    ASSERT_EQ (p.ferry.kind[(size_t) global::tempo], Ferry::untouched);

    const struct
    {
        const char* name;
        bool pad;
        int route;
        float ferry;
        juce::Point<float> puck;
        bool emptyB;
        // What the two parameters land on: the weights of W (the knobs), B, C, D for the
        // decay, normalised, and the shore (0 the knobs) the striker is taken from.
        std::array<float, 4> decayWeights;
        int strikerFrom;
    } cases[] = {
        // f = 0.5 is not below 0.5: the stepped value is B's.
        { "2 SHORES, halfway", false, 0, 0.5f, {}, false, { 0.5f, 0.5f, 0, 0 }, 1 },
        // a = 2 clamps to the last segment, f = 1: shore C itself.
        { "3 SHORES, at the end", false, 1, 1.0f, {}, false, { 0, 0, 1, 0 }, 2 },
        { "3 SHORES, a quarter", false, 1, 0.25f, {}, false, { 0.5f, 0.5f, 0, 0 }, 1 },
        // Four equal weights: a tie goes to W, the knobs.
        { "PAD, in the middle", true, 0, 0, { 0.5f, 0.5f }, false, { 0.25f, 0.25f, 0.25f, 0.25f }, 0 },
        { "PAD, near Z", true, 0, 0, { 0.9f, 0.8f }, false, { 0.02f, 0.18f, 0.08f, 0.72f }, 3 },
        // An empty B is the knobs: corner X brings them back.
        { "PAD, on an empty X", true, 0, 0, { 1.0f, 0.0f }, true, { 0, 1, 0, 0 }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processorForCase = makeProcessor();
        auto& q = *processorForCase;
        ui::VaivenDock keeper (q);
        juce::StringArray heard;
        keeper.onSay = [&] (const juce::String& text) { heard.add (text); };

        setReal (q, decay, 0.3f);
        setReal (q, striker, 0.0f);
        setReal (q, global::tempo, 97.0f);
        setReal (q, global::vaivenRoute, (float) c.route);
        setReal (q, global::vaivenTideRate, 4.0f);
        setReal (q, global::vaivenPad, c.pad ? 1.0f : 0.0f);
        setReal (q, global::vaivenOn, 1.0f);
        setReal (q, global::vaivenPos, 0.7f);
        setReal (q, global::vaivenTide, 1.0f);
        setReal (q, global::vaivenPadX, 0.3f);
        setReal (q, global::vaivenPadY, 0.6f);

        ShoreSet shores;
        shores[1] = shoreFrom (q, "B", { { decay, 2.5f }, { striker, 3.0f } });
        shores[2] = shoreFrom (q, "C", { { decay, 0.1f }, { striker, 5.0f } });
        shores[3] = shoreFrom (q, "D", { { decay, 4.0f }, { striker, 6.0f } });
        if (c.emptyB)
            shores[1].reset();
        q.putShores (shores);
        hearFerry (q, c.ferry);
        hearPuck (q, c.puck.x, c.puck.y);

        const auto before = realValues (q);
        const float corners[4] = { 0.3f, c.emptyB ? 0.3f : 2.5f, 0.1f, 4.0f };
        const float strikers[4] = { 0.0f, c.emptyB ? 0.0f : 3.0f, 5.0f, 6.0f };
        float expected = 0.0f;
        for (int k = 0; k < 4; ++k)
            expected += c.decayWeights[(size_t) k] * normalised (q, decay, corners[k]);

        keeper.keep();

        EXPECT_NEAR (normalised (q, decay, realValue (q, decay)), expected, 1.0e-4f);
        EXPECT_EQ (realValue (q, striker), strikers[c.strikerFrom]);
        for (const int rest : { global::vaivenOn, global::vaivenPos, global::vaivenTide, global::vaivenPadX, global::vaivenPadY })
            EXPECT_EQ (realValue (q, rest), 0.0f) << getParamSpec (rest).name;
        // What the crossing never touches stays as the knobs had it.
        for (const int kept : { global::tempo, global::vaivenRoute, global::vaivenTideRate, global::vaivenPad })
            EXPECT_EQ (realValue (q, kept), before[(size_t) kept]) << getParamSpec (kept).name;
        EXPECT_EQ (heard, juce::StringArray (ui::VaivenDock::keptText));

        // One step, which brings every value back.
        EXPECT_EQ (undoLabels (q.undoManager)[0], "ZEDERA  KEEP");
        q.undoManager.undo();
        EXPECT_EQ (realValues (q), before);
    }
}

TEST_F (VaivenDockTest, KeepWithZederaOffKeepsNothingAndSaysSo)
{
    setReal (p, global::vaivenOn, 0.0f);
    setReal (p, global::vaivenPos, 0.5f);
    ShoreSet shores;
    shores[1] = shoreFrom (p, "B", { { padParam (0, slot::level), 0.1f } });
    p.putShores (shores);
    hearFerry (p, 0.5f);
    p.preRollValues = realValues (p);
    p.parameters.copyState();
    const auto steps = p.undoManager.getUndoDescriptions();
    const auto before = realValues (p);

    dock->keepKey.onClick();

    EXPECT_EQ (realValues (p), before);
    EXPECT_EQ (p.undoManager.getUndoDescriptions(), steps);
    EXPECT_TRUE (p.preRollValues.has_value()); // the roll's way back still stands
    EXPECT_EQ (said, juce::StringArray ("ZEDERA  |  OFF: NOTHING TO KEEP"));
}

TEST_F (VaivenDockTest, KeepForgetsTheRollAsAPresetLoadDoes)
{
    setReal (p, global::vaivenOn, 1.0f);
    p.roll ({ "STRIKER" }, 0.5f);
    ASSERT_TRUE (p.liveRoll.has_value());
    ASSERT_TRUE (p.preRollValues.has_value());
    p.showingPreRoll = true;

    dock->keepKey.onClick();

    EXPECT_FALSE (p.liveRoll.has_value());
    EXPECT_FALSE (p.preRollValues.has_value());
    EXPECT_FALSE (p.showingPreRoll);
    EXPECT_EQ (lastSaid(), ui::VaivenDock::keptText);
}

// The whole dock over the face's background, in both skins and on both faces: its frame
// in the palette of the skin, its keys lit as their parameters are.
TEST_F (VaivenDockTest, PaintedOverTheFaceInBothSkins)
{
    ShoreSet shores;
    shores[1] = shoreFrom (p, "MACHINE ROOM");
    shores[2] = shoreFrom (p, "TIN ROOF");
    p.putShores (shores);
    setReal (p, global::vaivenOn, 1.0f);
    setReal (p, global::vaivenRoute, 1.0f);
    hearFerry (p, 0.4f);
    hearPuck (p, 0.6f, 0.3f);

    for (const auto each : { Skin::brask, Skin::vesk })
        for (const bool pad : { false, true })
        {
            SkinScope scope (each);
            const auto& palette = currentPalette();
            const juce::String name = juce::String ("vaiven-dock-") + skinName (each) + (pad ? "-pad" : "-route");
            SCOPED_TRACE (name);
            setReal (p, global::vaivenPad, pad ? 1.0f : 0.0f);
            const auto image = render (688, 268, [&] (juce::Graphics& g) {
                g.fillAll (palette[Role::background]);
                dock->paintEntireComponent (g, false);
            });
            writePng (image, name);

            // The panel over the dock's dark wash, clear of the title, the keys and the strip.
            const auto ground = over (over (palette[Role::background], alpha (palette[Role::background], 0xF5)),
                                      alpha (palette[Role::panel], 0xF5));
            EXPECT_TRUE (pixelIs (image, 490, 250, ground));
            EXPECT_TRUE (pixelIs (image, 0, 100, palette[Role::line], 40)); // the frame's edge
        }
}

} // namespace
