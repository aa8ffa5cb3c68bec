// The strip's hand and its picture: where a press lands on each face, the drags and the
// one named step each makes, the texts it says, a drag cut short by the strip going, a
// strip too short for its pad, and both faces painted from what the audio block hears.
#include "tests/editor/vaiven/VaivenRig.h"

#include "tests/editor/support/ShownMenu.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using Role = Palette::Role;

// Counts the change gestures a parameter sees begin and end.
struct Gestures : juce::AudioProcessorParameter::Listener
{
    explicit Gestures (juce::AudioProcessorParameter& watched) : parameter (watched) { parameter.addListener (this); }
    ~Gestures() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioProcessorParameter& parameter;
    int begun = 0, ended = 0;
};

class VaivenStripTest : public VaivenFixture
{
protected:
    void press (juce::Point<float> at, bool popup = false)
    {
        auto e = MouseEventBuilder (strip).at (at);
        if (popup)
            e.right();
        strip.mouseDown (e.build());
    }
    void moveTo (juce::Point<float> at) { strip.mouseDrag (MouseEventBuilder (strip).at (at).dragged().build()); }
    void release (juce::Point<float> at) { strip.mouseUp (MouseEventBuilder (strip).at (at).build()); }

    // What the test has set up so far is no step of the strip's.
    void freshHistory()
    {
        p.parameters.copyState();
        p.undoManager.clearUndoHistory();
    }

    // The steps made since the history was fresh, newest first.
    juce::StringArray steps()
    {
        p.parameters.copyState();
        return undoLabels (p.undoManager);
    }
};

TEST_F (VaivenStripTest, ARouteFerryDragIsOneNamedStepFromTheLineDown)
{
    // 468 wide: s = 58.5, "2 SHORES" runs from 29.25 to 87.75.
    const float s = strip.shorePitch();
    ASSERT_EQ (strip.getWidth(), 468);
    setReal (p, global::vaivenOn, 1.0f);
    freshHistory();

    // Between the boxes and the line: nothing.
    press ({ 200, 31 });
    release ({ 200, 31 });
    EXPECT_FALSE (strip.draggingFerry);
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_EQ (realValue (p, global::vaivenPos), 0.0f);

    // From y 32 down, anywhere across: the ferry jumps to the press and follows.
    press ({ 0.5f * s + 0.25f * s, 32 });
    EXPECT_TRUE (strip.draggingFerry);
    EXPECT_NEAR (realValue (p, global::vaivenPos), 0.25f, 1e-5f);
    moveTo ({ 0.5f * s + 0.75f * s, 120 });
    EXPECT_NEAR (realValue (p, global::vaivenPos), 0.75f, 1e-5f);
    moveTo ({ 1000, 40 }); // past the last shore: held there
    EXPECT_EQ (realValue (p, global::vaivenPos), 1.0f);
    moveTo ({ 0.5f * s + 0.5f * s, 40 });
    release ({ 0.5f * s + 0.5f * s, 40 });
    EXPECT_FALSE (strip.draggingFerry);
    EXPECT_NEAR (realValue (p, global::vaivenPos), 0.5f, 1e-5f);
    EXPECT_EQ (steps(), juce::StringArray ("ZEDERA  THE FERRY"));
    EXPECT_TRUE (said.isEmpty()); // ZEDERA on: nothing to warn of

    // On the longest route the line spans seven pitches: shore C is 2/7 of the way.
    setReal (p, global::vaivenRoute, 6.0f); // 8 SHORES
    freshHistory();
    press ({ 0.5f * s + 2.0f * s, 40 });
    release ({ 0.5f * s + 2.0f * s, 40 });
    EXPECT_NEAR (realValue (p, global::vaivenPos), 2.0f / 7.0f, 1e-5f);
    EXPECT_EQ (steps(), juce::StringArray ("ZEDERA  THE FERRY"));
    p.undoManager.undo();
    EXPECT_NEAR (realValue (p, global::vaivenPos), 0.5f, 1e-5f); // where the drag before left it
}

TEST_F (VaivenStripTest, APuckDragIsOneNamedStepAndYGrowsUpwards)
{
    setReal (p, global::vaivenPad, 1.0f);
    setReal (p, global::vaivenOn, 1.0f);
    const float side = strip.padSide();
    ASSERT_EQ (side, 131.0f); // min (182 - 1, 131)
    freshHistory();

    // The top edge is PAD Y 1, the left edge PAD X 0.
    press ({ 0.5f, 0.5f });
    EXPECT_TRUE (strip.draggingPuck);
    EXPECT_EQ (realValue (p, global::vaivenPadX), 0.0f);
    EXPECT_EQ (realValue (p, global::vaivenPadY), 1.0f);
    moveTo ({ 0.5f + 0.25f * side, 0.5f + 0.75f * side });
    EXPECT_NEAR (realValue (p, global::vaivenPadX), 0.25f, 1e-5f);
    EXPECT_NEAR (realValue (p, global::vaivenPadY), 0.25f, 1e-5f);
    moveTo ({ -50, 400 }); // far outside: held at the edges
    EXPECT_EQ (realValue (p, global::vaivenPadX), 0.0f);
    EXPECT_EQ (realValue (p, global::vaivenPadY), 0.0f);
    moveTo ({ 500, -80 });
    EXPECT_EQ (realValue (p, global::vaivenPadX), 1.0f);
    EXPECT_EQ (realValue (p, global::vaivenPadY), 1.0f);
    release ({ 500, -80 });
    EXPECT_FALSE (strip.draggingPuck);
    EXPECT_EQ (steps(), juce::StringArray ("ZEDERA  THE PUCK"));

    // The catch reaches 4 px beyond the square on every side, and no further.
    for (const auto& [at, catches] : { std::pair { juce::Point<float> (-3.5f, 60), true }, { { -3.6f, 60 }, false },
                                       { { side + 4.4f, 60 }, true }, { { side + 4.5f, 60 }, false },
                                       { { 60, side + 4.4f }, true }, { { 60, -3.5f }, true } })
    {
        press (at);
        EXPECT_EQ (strip.draggingPuck, catches) << at.toString();
        release (at);
    }
}

TEST_F (VaivenStripTest, ADragEndingWithZederaOffWarnsAndKeepsWhereItWent)
{
    ASSERT_LT (realValue (p, global::vaivenOn), 0.5f);
    press ({ 200, 40 });
    release ({ 200, 40 });
    EXPECT_GT (realValue (p, global::vaivenPos), 0.0f);
    EXPECT_EQ (said, juce::StringArray ("ZEDERA IS OFF  |  TURN IT ON TO HEAR THE CROSSING"));

    setReal (p, global::vaivenPad, 1.0f);
    press ({ 60, 60 });
    release ({ 60, 60 });
    EXPECT_GT (realValue (p, global::vaivenPadX), 0.0f);
    EXPECT_EQ (lastSaid(), "ZEDERA IS OFF  |  TURN IT ON TO HEAR THE PAD");

    // Without a say hook nothing is said, and nothing fails.
    strip.onSay = nullptr;
    press ({ 60, 60 });
    release ({ 60, 60 });
}

TEST_F (VaivenStripTest, ShoreAAndCornerWSayTheyAreTheKnobs)
{
    const float s = strip.shorePitch();
    const struct
    {
        bool pad;
        juce::Point<float> at;
        const char* says; // "" for nothing
    } rows[] = {
        { false, { 0.5f * s, 15 }, "SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES" },
        { false, { 1.0f, 15 }, "" },       // left of box A
        { false, { s - 1.0f, 15 }, "" },   // between A and B
        { false, { 0.5f * s, 30 }, "" },   // below the boxes
        { true, { 170, 10 }, "CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES" },
        { true, { 170, 19.5f }, "" },      // the gap under row W
        { true, { 170, 90 }, "" },         // under the list
        { true, { 150, 10 }, "" },         // left of the list, right of the catch
    };
    for (const auto& r : rows)
    {
        said.clear();
        setReal (p, global::vaivenPad, r.pad ? 1.0f : 0.0f);
        freshHistory();
        press (r.at);
        release (r.at);
        EXPECT_EQ (said.joinIntoString ("/"), r.says) << r.at.toString();
        EXPECT_FALSE (strip.draggingFerry || strip.draggingPuck);
        EXPECT_TRUE (steps().isEmpty());
    }
}

TEST_F (VaivenStripTest, AStripGoingMidDragEndsItsGesturesAndKeepsTheStep)
{
    for (const bool pad : { false, true })
    {
        SCOPED_TRACE (pad ? "puck" : "ferry");
        setReal (p, global::vaivenPad, pad ? 1.0f : 0.0f);
        auto doomed = std::make_unique<ui::VaivenStrip> (p);
        doomed->setBounds (0, 0, 468, 182);
        Gestures ferry (*p.params[(size_t) global::vaivenPos]);
        Gestures x (*p.params[(size_t) global::vaivenPadX]);
        Gestures y (*p.params[(size_t) global::vaivenPadY]);

        doomed->mouseDown (MouseEventBuilder (*doomed).at (60, 60).build());
        doomed->mouseDrag (MouseEventBuilder (*doomed).at (70, 50).dragged().build());
        doomed = nullptr; // Escape, or the editor going, while the button is down

        for (auto* g : { &ferry, &x, &y })
            EXPECT_EQ (g->begun, g->ended) << g->parameter.getName (20);
        EXPECT_EQ ((pad ? x : ferry).ended, 1);
        EXPECT_EQ (undoLabels (p.undoManager)[0], pad ? "ZEDERA  THE PUCK" : "ZEDERA  THE FERRY");
    }
}

TEST_F (VaivenStripTest, AStripTooShortForItsPadNeverWritesNaN)
{
    setReal (p, global::vaivenPad, 1.0f);
    for (const int height : { 0, 1, 2 })
    {
        strip.setSize (468, height);
        EXPECT_GE (strip.padSide(), 1.0f);
        press ({ 0.5f, 0.5f });
        moveTo ({ 3, -2 });
        release ({ 3, -2 });
        for (const int index : { global::vaivenPadX, global::vaivenPadY })
        {
            const float v = realValue (p, index);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << height;
        }
    }

    // A route too narrow for a line divides by no less than a pixel.
    setReal (p, global::vaivenPad, 0.0f);
    strip.setSize (0, 100);
    press ({ 5, 40 });
    release ({ 5, 40 });
    EXPECT_TRUE (std::isfinite (realValue (p, global::vaivenPos)));
}

TEST_F (VaivenStripTest, APopupClickOpensTheMidiMenuOfThePadOnly)
{
    forgiveXErrors(); // a menu opens a window of its own
    for (const bool pad : { false, true })
    {
        setReal (p, global::vaivenPad, pad ? 1.0f : 0.0f);
        freshHistory();
        for (const auto& mods : { MouseEventBuilder (strip).at (60, 60).right(), MouseEventBuilder (strip).at (60, 60).ctrl() })
        {
            strip.mouseDown (mods.build());
            const auto shown = shownMenuTexts();
            if (pad)
            {
                // PAD X and PAD Y, the two parameters the puck drags.
                EXPECT_EQ (shown, juce::StringArray ({ "THE PAD  |  MIDI",
                                                       "MIDI LEARN PAD X  -  then move a knob or fader on your controller",
                                                       "MIDI LEARN PAD Y  -  then move a knob or fader on your controller" }));
            }
            else
            {
                EXPECT_TRUE (shown.isEmpty()) << shown.joinIntoString ("/");
            }
            dismissMenus();
            EXPECT_FALSE (strip.draggingFerry || strip.draggingPuck);
        }
    }
    EXPECT_TRUE (steps().isEmpty());

    // Its learn items arm a learn of the strip's own parameters, and say so.
    setReal (p, global::vaivenPad, 1.0f);
    press ({ 60, 60 }, true);
    ASSERT_TRUE (chooseShown ("MIDI LEARN PAD Y  -  then move a knob or fader on your controller"));
    EXPECT_TRUE (pumpUntil ([&] { return p.midiMap->learnTarget.load() == global::vaivenPadY; }));
    EXPECT_EQ (lastSaid(), "MIDI LEARN  |  PAD Y  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    p.midiMap->learnTarget = -1;
}

// Both faces, painted from the heard positions with ZEDERA on, and from the knobs off.
TEST_F (VaivenStripTest, TheFerryAndThePuckAreDrawnWhereTheyAreHeard)
{
    ShoreSet shores;
    shores[1] = shoreFrom (p, "MACHINE ROOM");
    shores[3] = shoreFrom (p, "glass harp");
    p.putShores (shores);
    setReal (p, global::vaivenRoute, 2.0f); // 4 SHORES
    setReal (p, global::vaivenPos, 0.25f);
    setReal (p, global::vaivenPadX, 0.2f);
    setReal (p, global::vaivenPadY, 0.3f);
    hearFerry (p, 2.0f / 3.0f); // on shore C
    hearPuck (p, 0.75f, 0.75f);

    const float s = strip.shorePitch(), length = strip.routeLength();
    for (const auto shown : { Skin::brask, Skin::vesk })
        for (const bool on : { true, false })
        {
            SkinScope scope (shown);
            const auto& palette = currentPalette();
            const juce::String name = juce::String (skinName (shown)) + (on ? "-on" : "-off");
            SCOPED_TRACE (name);
            setReal (p, global::vaivenOn, on ? 1.0f : 0.0f);

            setReal (p, global::vaivenPad, 0.0f);
            const auto route = render (strip);
            writePng (route, "vaiven-route-" + name);
            const float heard = on ? 2.0f / 3.0f : 0.25f;
            const auto ferry = juce::Point<float> (0.5f * s + heard * length, 43.0f).roundToInt();
            EXPECT_TRUE (pixelIs (route, ferry.x, ferry.y, palette[on ? Role::accent : Role::dim]));
            // A box's well, clear of its letter and caption.
            EXPECT_TRUE (pixelIs (route, (int) (7 * s) + 4, 28, palette[Role::well]));

            setReal (p, global::vaivenPad, 1.0f);
            const auto pad = render (strip);
            writePng (pad, "vaiven-pad-" + name);
            const auto puck = on ? strip.onPad (0.75f, 0.75f) : strip.onPad (0.2f, 0.3f);
            EXPECT_TRUE (pixelIs (pad, (int) puck.x, (int) puck.y, palette[on ? Role::accent : Role::dim]));
        }
}

} // namespace
