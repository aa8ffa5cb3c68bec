// The "PAD" child: first start, reading its values, and the engine's value texts.
#include "tests/pad/PadRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using vesk::test::PadRig;

// Checks how the engine reads its settings from the "PAD" child of the parameter state, and how it
// writes a parameter's value as text. Building the engine fills in the first template when no
// setup exists; after that the settings are read from the tree on demand, so a property changed
// directly takes effect on the next call. Missing or unusable values fall back to defaults. Tests
// that need a prepared tree or other targets build the engine themselves, after everything it will
// look at.
TEST (PadSettings, FirstStartCreatesPadChildWithTheFirstTemplateAndNoUndoStep)
{
    PadRig rig;
    const auto pad = rig.processor.parameters.state.getChildWithName ("PAD");

    ASSERT_TRUE (pad.isValid());
    EXPECT_EQ (rig.engine->templateName(), "THE BODY");
    EXPECT_FALSE (rig.engine->isCorners());
    EXPECT_EQ (pad["t0"].toString(), "p1ASize");
    EXPECT_EQ (pad["t3"].toString(), "p1ABright");
    EXPECT_EQ (rig.engine->axisTarget (0), rig.targetOf ("p1ASize"));
    // The setup written at the start must not become something the user can undo, nor wait in an
    // open transaction.
    EXPECT_FALSE (rig.processor.undoManager.canUndo());
    EXPECT_EQ (rig.processor.undoManager.getNumActionsInCurrentTransaction(), 0);

    // Only the template's properties are written; the rest read their defaults.
    EXPECT_FALSE (pad.hasProperty ("on"));
    EXPECT_TRUE (rig.engine->isOn());
    EXPECT_FALSE (rig.engine->isDriveOn());
    EXPECT_FALSE (rig.engine->isHold());
    EXPECT_EQ (rig.engine->driveRate(), 2);
    EXPECT_EQ (rig.engine->driveShape(), 0);
    EXPECT_DOUBLE_EQ (rig.engine->driveSize(), 0.7);
}

TEST (PadSettings, AnExistingSetupIsKeptAndAnEmptyTargetCountsAsPresent)
{
    vesk::test::PadTestProcessor processor;
    juce::ValueTree pad ("PAD");
    pad.setProperty ("t0", "", nullptr);
    pad.setProperty ("template", "MINE", nullptr);
    // Added before the engine is built, because its constructor decides whether the template is
    // needed.
    processor.parameters.state.appendChild (pad, nullptr);

    vesk::pad::Engine::Setup setup;
    setup.factoryTemplates = vesk::test::testTemplates();
    vesk::pad::Engine engine (processor.parameters, std::move (setup));
    EXPECT_EQ (engine.templateName(), "MINE");
    // The template would have put p1ASize here. An empty id counts as a choice already made, and
    // it names no parameter, which reads as -1.
    EXPECT_EQ (engine.axisTarget (0), -1);
}

// The order matters: infinity takes the default 2 for the rate, where clamping first would give 5.
// Finite values are clamped to 0 to 5 for rate and shape and to 0.1 to 1 for size, so 9 becomes 5,
// 5 and 1.0. The text starting "0e" is zero whatever its exponent, so it clamps to 0, 0 and 0.1.
// The exponent 4294967297 would wrap to 1 in 32 bits and pass for the number 10.
TEST (PadSettings, NumbersThatAreNotFiniteTakeTheirDefaultsThenAreClamped)
{
    struct Case { juce::var stored; int rate; int shape; double size; };
    const auto inf = std::numeric_limits<double>::infinity();
    const Case cases[] {
        { std::numeric_limits<double>::quiet_NaN(), 2, 0, 0.7 },
        { inf, 2, 0, 0.7 },
        { -inf, 2, 0, 0.7 },
        { "nan", 2, 0, 0.7 },  // a restored state holds its numbers as text
        { "inf", 2, 0, 0.7 },
        { 9, 5, 5, 1.0 },
        { -3, 0, 0, 0.1 },
        { "3", 3, 3, 1.0 },
        { 0.4, 0, 0, 0.4 },
        { "0e8999999761581421", 0, 0, 0.1 }, // a long exponent: the framework's reader overflows
        { "1e4294967297", 2, 0, 0.7 },       // beyond a double: not finite, so the default
    };

    PadRig rig;
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        // By index: the framework's text of a NaN double casts it to an int.
        SCOPED_TRACE (i);
        const auto& c = cases[i];
        // One stored value goes into all three settings, so each row shows it against three
        // different defaults and ranges.
        for (const char* key : { "rate", "shape", "size" })
            rig.pad().setProperty (key, c.stored, nullptr);
        EXPECT_EQ (rig.engine->driveRate(), c.rate);
        EXPECT_EQ (rig.engine->driveShape(), c.shape);
        EXPECT_DOUBLE_EQ (rig.engine->driveSize(), c.size);
    }
}

TEST (PadSettings, SetJoinsTheOpenTransactionAndCountsAChange)
{
    PadRig rig;
    const auto before = rig.engine->changes;

    // The caller opens the transaction and neither setter starts another, so the single undo below
    // takes back both changes.
    rig.processor.undoManager.beginNewTransaction ("HOLD");
    rig.engine->setHold (true);
    rig.engine->set ("rate", 4);
    EXPECT_TRUE (rig.engine->isHold());
    EXPECT_EQ (rig.engine->driveRate(), 4);
    EXPECT_GT (rig.engine->changes, before);

    rig.processor.undoManager.undo();
    EXPECT_FALSE (rig.engine->isHold());
    // Undoing brings back the default, since the rate had never been written before.
    EXPECT_EQ (rig.engine->driveRate(), 2);
}

// Unknown ids and parameters that are not real-valued both read as -1. Corner targets can be read
// in either mode, but target() follows the "corners" property and gives the axis targets until it
// is set.
TEST (PadSettings, TargetIdsThatNameNoRealParameterGiveNoTarget)
{
    PadRig rig;
    rig.pad().setProperty ("t1", "noSuchParameter", nullptr);
    rig.pad().setProperty ("t2", "p1AModes", nullptr); // an integer parameter
    rig.pad().setProperty ("c0", "p1Level", nullptr);

    EXPECT_EQ (rig.engine->axisTarget (1), -1);
    EXPECT_EQ (rig.engine->axisTarget (2), -1);
    EXPECT_EQ (rig.engine->cornerTarget (0), rig.targetOf ("p1Level"));
    EXPECT_EQ (rig.engine->target (0), rig.targetOf ("p1ASize")); // AXES reads the axis targets
    rig.pad().setProperty ("corners", true, nullptr);
    EXPECT_EQ (rig.engine->target (0), rig.targetOf ("p1Level"));
}

// With a prefix that matches no parameter the four axis pointers stay null. Starting the drive and
// ticking must pass over them, and the centre then reads as 0.
TEST (PadSettings, MissingAxesReadAsZeroAndTheOthersWork)
{
    vesk::test::PadTestProcessor processor;
    vesk::pad::Engine::Setup setup;
    setup.idPrefix = "nothing";
    vesk::pad::Engine engine (processor.parameters, std::move (setup));

    for (auto* axis : engine.axes)
        EXPECT_EQ (axis, nullptr);
    engine.setDrive (true);
    engine.timerCallback(); // drives axes that are not there
    EXPECT_EQ (engine.centreX, 0.0f);
}

TEST (PadValueText, AddsTheLabelOnceAndOnlyWhenThereIsOne)
{
    using Attributes = juce::AudioParameterFloatAttributes;
    // Makes formatters whose text has a stray space in front, and for hz one behind, to show that
    // the engine trims what it gets. They honour the length limit, so the limit can be seen in the
    // result.
    auto text = [] (const char* suffix)
    {
        return [suffix] (float v, int maxLength) { return (" " + juce::String (v, 1) + suffix).substring (0, maxLength); };
    };
    juce::AudioParameterFloat hz ({ "hz", 1 }, "HZ", { 0.0f, 1000.0f }, 0.0f,
                                  Attributes().withLabel ("Hz").withStringFromValueFunction (text (" HZ ")));
    juce::AudioParameterFloat db ({ "db", 1 }, "DB", { -24.0f, 6.0f }, 0.0f,
                                  Attributes().withLabel (" dB ").withStringFromValueFunction (text ("")));
    juce::AudioParameterFloat plain ({ "plain", 1 }, "PLAIN", { 0.0f, 1.0f }, 0.0f,
                                     Attributes().withStringFromValueFunction (text ("")));
    juce::AudioParameterFloat longText ({ "long", 1 }, "LONG", { 0.0f, 1.0f }, 0.0f,
                                        Attributes().withStringFromValueFunction (text ("abcdefghijklmnop")));

    vesk::test::PadTestProcessor processor;
    vesk::pad::Engine::Setup setup;
    // The engine gets pointers to these local parameters, so they are declared before it and
    // outlive it.
    setup.targets = { &hz, &db, &plain, &longText };
    vesk::pad::Engine engine (processor.parameters, std::move (setup));

    // The text already ends in HZ, so the label "Hz" is not added again: the comparison ignores
    // case.
    EXPECT_EQ (engine.valueText (0, 0.5f), "500.0 HZ");
    // Half of -24 to 6 is -9. The label is trimmed, then joined with one space.
    EXPECT_EQ (engine.valueText (1, 0.5f), "-9.0 dB");
    EXPECT_EQ (engine.valueText (2, 0.4f), "0.4");
    // The leading space is one of the twelve characters, so eleven remain after trimming.
    EXPECT_EQ (engine.valueText (3, 0.0f), "0.0abcdefgh"); // asked for 12 characters at most
    EXPECT_EQ (engine.valueText (-1, 0.5f), "");
    EXPECT_EQ (engine.valueText (4, 0.5f), "");
}

} // namespace
