/*
 * Checks the processor's parameters against the getParamSpec table. Order matters most, since the
 * other tests look up a table row by a parameter's index and rely on the two matching. From there
 * they compare defaults, ranges and skews, and finally the text for a value, first by calling
 * valueText directly and then through the parameters themselves.
 */
#include "tests/processor/ProcessorRig.h"
#include "processor/layout/ValueText.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;

namespace
{
    struct Layout : ::testing::Test
    {
        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();

        juce::RangedAudioParameter& parameter (int index)
        {
            // Needs an index inside the list and a ranged parameter there, as the cast result is
            // dereferenced at once.
            return *dynamic_cast<juce::RangedAudioParameter*> (processor->getParameters()[index]);
        }

        juce::RangedAudioParameter& byId (const juce::String& id) { return *processor->parameters.getParameter (id); }
    };
} // namespace

TEST_F (Layout, HoldsTheTableRowsInIndexOrderThenThePadAxes)
{
    const auto& all = processor->getParameters();
    ASSERT_EQ (all.size(), numTargets);

    for (int i = 0; i < numParams; ++i)
    {
        EXPECT_EQ (parameter (i).getParameterID(), getParamSpec (i).id) << i;
        EXPECT_EQ (parameter (i).getName (100), getParamSpec (i).name) << i;
        // The same object, not an equal one: code that goes through params must reach the
        // registered parameter.
        EXPECT_EQ (processor->params[(size_t) i], &parameter (i)) << i;
        ASSERT_NE (processor->raw[(size_t) i], nullptr) << i;
    }

    const char* axes[] = { "X", "Y", "Z", "W" };
    const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int a = 0; a < 4; ++a)
    {
        auto& axis = parameter (target::padX + a);
        EXPECT_EQ (axis.getParameterID(), juce::String ("pad") + axes[a]);
        EXPECT_EQ (axis.getName (100), juce::String ("WXYZ ") + axes[a]);
        EXPECT_FLOAT_EQ (axis.convertFrom0to1 (axis.getDefaultValue()), defaults[a]);
        EXPECT_EQ (axis.getNormalisableRange().start, 0.0f);
        EXPECT_EQ (axis.getNormalisableRange().end, 1.0f);
        EXPECT_EQ (axis.getNormalisableRange().skew, 1.0f);
        EXPECT_TRUE (axis.getLabel().isEmpty());
    }
}

TEST_F (Layout, EveryRowStartsAtItsTableDefaultInItsOwnRange)
{
    for (int i = 0; i < numParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        auto& p = parameter (i);
        const float def = p.convertFrom0to1 (p.getDefaultValue());
        // Real defaults pass through the 0 to 1 mapping and back, so they get a tolerance of a
        // ten-thousandth of the range. The other kinds land on whole numbers and are compared
        // exactly.
        if (spec.kind == ParamSpec::realKind)
        {
            EXPECT_NEAR (def, spec.def, 1.0e-4f * (spec.max - spec.min)) << spec.id;
            EXPECT_EQ (p.getNormalisableRange().start, spec.min) << spec.id;
            EXPECT_EQ (p.getNormalisableRange().end, spec.max) << spec.id;
            EXPECT_EQ (p.getLabel(), spec.unit) << spec.id;
        }
        else
        {
            EXPECT_EQ (def, std::floor (spec.def)) << spec.id;
        }
        EXPECT_FLOAT_EQ (vesk::test::realValue (*processor, i), def) << spec.id;
        EXPECT_EQ (processor->values[(size_t) i], spec.def) << spec.id;
    }
}

TEST_F (Layout, SwitchesIntegersAndChoicesTakeTheirTableDefaults)
{
    auto& padOn = byId ("p1On");
    EXPECT_TRUE (dynamic_cast<juce::AudioParameterBool*> (&padOn) != nullptr);
    // getValue is on the 0 to 1 scale, where a switch is 1 for on and 0 for off.
    EXPECT_EQ (padOn.getValue(), 1.0f);
    EXPECT_EQ (byId ("p1WireOn").getValue(), 0.0f);

    auto* rate = dynamic_cast<juce::AudioParameterChoice*> (&byId ("seqRate"));
    ASSERT_NE (rate, nullptr);
    EXPECT_EQ (rate->getCurrentChoiceName(), "1/16");
    // The order counts, as a choice is held by its index: 1/16 is index 1, and a reordered list
    // would change what that index means.
    EXPECT_EQ (rate->choices, juce::StringArray ({ "1/8", "1/16", "1/16T", "1/32" }));

    auto* modes = dynamic_cast<juce::AudioParameterInt*> (&byId ("p1AModes"));
    ASSERT_NE (modes, nullptr);
    EXPECT_EQ (modes->getRange().getStart(), 1);
    EXPECT_EQ (modes->getRange().getEnd(), 32);
    EXPECT_EQ (modes->get(), 32);
    EXPECT_TRUE (modes->getLabel().isEmpty());
    EXPECT_EQ (modes->getCurrentValueAsText(), "32");
}

TEST_F (Layout, RealRowsAreSkewedToPutTheirCentreAtMidTravel)
{
    // The skew that puts a centre at mid travel is log(0.5) / log(p), with p the centre's place in
    // the range from 0 to 1. A centre at 80% gives 3.106, the figure for output; one at 35% gives
    // 0.660, the figure for tempo. Below 1 the low end gets more travel, above 1 the high end.
    struct Case { const char* id; float skew; };
    const Case cases[] = {
        { "p1StrTime", 0.266f }, { "p1Glide", 0.243f }, { "p1ASize", 0.431f }, { "p1BSize", 0.431f },
        { "p1ADecay", 0.486f }, { "p1BDecay", 0.486f }, { "spaceDecay", 0.369f }, { "tempo", 0.660f },
        { "output", 3.106f },
        // Bipolar rows with the centre at the middle, and rows whose centre is their minimum.
        { "p1Pan", 1.0f }, { "p1Tune", 1.0f }, { "p1Bend", 1.0f }, { "p1ABright", 1.0f }, { "p1AStretch", 1.0f },
        { "p1Level", 1.0f }, { "swing", 1.0f }, { "vaivenPos", 1.0f },
    };
    for (const auto& c : cases)
    {
        auto& p = byId (c.id);
        EXPECT_NEAR (p.getNormalisableRange().skew, c.skew, 0.001f) << c.id;
        const auto& spec = getParamSpec (processor->getParameters().indexOf (&p));
        // A centre on the minimum leaves the row linear, and the minimum maps to 0, not 0.5, so
        // the check needs a centre strictly inside the range.
        if (spec.centre > spec.min && spec.centre < spec.max)
        {
            EXPECT_NEAR (p.convertTo0to1 (spec.centre), 0.5f, 1.0e-5f) << c.id;
        }
    }
}

TEST (ValueText, FollowsTheUnit)
{
    ParamSpec unitless;
    unitless.min = 0.0f;
    unitless.max = 4.0f;

    struct Case { const ParamSpec& spec; float value; const char* text; };
    // Unit and sign are settled before rounding: 999.6 is under 1000, so it stays in ms and rounds
    // to 1000 ms, and a pan of 0.004 becomes 0.4 and prints +0, while -0.004 loses its minus.
    // Positive tune and pan values get a plus, but output does not: 6.0 dB.
    const Case cases[] = {
        { getParamSpec (global::tempo), 100.0f, "100.0 BPM" },
        { getParamSpec (padParam (0, slot::strTime)), 300.0f, "300 ms" },
        { getParamSpec (padParam (0, slot::strTime)), 999.6f, "1000 ms" }, // below 1000: still ms
        { getParamSpec (padParam (0, slot::strTime)), 1000.0f, "1.00 s" },
        { getParamSpec (padParam (0, slot::strTime)), 1500.0f, "1.50 s" },
        { getParamSpec (padParam (0, slot::strTime)), 4000.0f, "4.00 s" },
        { getParamSpec (global::spaceDecay), 1.8f, "1.80 s" },
        { getParamSpec (global::output), -3.0f, "-3.0 dB" },
        { getParamSpec (global::output), 6.0f, "6.0 dB" },
        { getParamSpec (padParam (0, slot::tune)), 12.0f, "+12.00 st" },
        { getParamSpec (padParam (0, slot::tune)), 0.0f, "0.00 st" },
        { getParamSpec (padParam (0, slot::tune)), -5.5f, "-5.50 st" },
        { getParamSpec (padParam (0, slot::aSize)), 1.0f, "1.00x" },
        { getParamSpec (padParam (0, slot::aSize)), 0.25f, "0.25x" },
        { getParamSpec (padParam (0, slot::pan)), 0.5f, "+50" },
        { getParamSpec (padParam (0, slot::pan)), -1.0f, "-100" },
        { getParamSpec (padParam (0, slot::pan)), 0.0f, "0" },
        { getParamSpec (padParam (0, slot::pan)), 0.004f, "+0" }, // the sign follows the value
        { getParamSpec (padParam (0, slot::pan)), -0.004f, "0" },
        { getParamSpec (padParam (0, slot::pan)), -0.3f, "-30" },
        { getParamSpec (padParam (0, slot::level)), 0.75f, "75%" },
        { getParamSpec (padParam (0, slot::level)), 0.125f, "12%" }, // halves go to even
        { getParamSpec (padParam (0, slot::level)), 1.0f, "100%" },
        { getParamSpec (global::swing), 0.6f, "60%" },
        { unitless, 2.5f, "2.50" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueText (c.spec, c.value), c.text) << c.spec.id << " " << c.value;
}

TEST_F (Layout, ContinuousParametersShowTheirValueText)
{
    EXPECT_EQ (byId ("tempo").getCurrentValueAsText(), "100.0 BPM");
    EXPECT_EQ (byId ("output").getCurrentValueAsText(), "-3.0 dB");
    auto& strikeTime = byId ("p1StrTime");
    // getText takes a 0 to 1 value, so 1500 ms is first converted through the skewed range. The 0
    // given as length does not shorten the text.
    EXPECT_EQ (strikeTime.getText (strikeTime.convertTo0to1 (1500.0f), 0), "1.50 s");
}
