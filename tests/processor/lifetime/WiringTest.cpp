// What the constructor wires together: the pad engine with its targets, groups and
// templates, and the MIDI map with every target and the 48 jobs.
#include "tests/processor/ProcessorRig.h"
#include "processor/pad/PadSetup.h"
#include "core/params/UserFolders.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;

TEST (Wiring, ThePadMovesEveryRealParameterUpToOutputAndNothingElse)
{
    auto processor = vesk::test::makeProcessor();
    const auto& targets = processor->padEngine->setup.targets;
    // Fatal on failure, since front and back are undefined on an empty list. The count also
    // catches a parameter left out, which the loop below would not notice.
    ASSERT_EQ (targets.size(), 207u);
    EXPECT_EQ (targets.front()->getParameterID(), "p1Level");
    EXPECT_EQ (targets.back()->getParameterID(), "output");

    // Starting at -1 lets index 0 pass. Strictly rising indices prove parameter order and no
    // duplicates, and a target that is not in the processor's list gives -1 from indexOf, which
    // fails the first comparison.
    int previous = -1;
    for (auto* target : targets)
    {
        const int index = processor->getParameters().indexOf (target);
        EXPECT_GT (index, previous);
        EXPECT_LE (index, global::output);
        EXPECT_EQ (getParamSpec (index).kind, ParamSpec::realKind) << target->getParameterID();
        previous = index;
    }

    const auto& axes = processor->padEngine->axes;
    const char* ids[] = { "padX", "padY", "padZ", "padW" };
    for (int a = 0; a < 4; ++a)
    {
        ASSERT_NE (axes[(size_t) a], nullptr);
        EXPECT_EQ (axes[(size_t) a]->getParameterID(), ids[a]);
    }
}

TEST (Wiring, ThePadFilesItsTargetsByGroup)
{
    auto processor = vesk::test::makeProcessor();
    const auto& setup = processor->padEngine->setup;
    const auto& targets = setup.targets;
    // An unknown ID becomes -1, whose group is expected to be empty, so a misspelt ID makes its
    // case fail instead of passing unnoticed.
    const auto positionOf = [&] (const char* id)
    {
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i]->getParameterID() == id)
                return (int) i;
        return -1;
    };

    struct Case { int target; const char* group; };
    // The last two cases lie just outside the valid positions 0 to 206 and must give an empty
    // group.
    const Case cases[] = {
        { positionOf ("p1Level"), "PAD 1" }, { positionOf ("p3Tune"), "PAD 3" }, { positionOf ("p8Glide"), "PAD 8" },
        { positionOf ("swing"), "PLAY" }, { positionOf ("spaceSize"), "CASE" }, { positionOf ("echoLevel"), "CASE" },
        { positionOf ("output"), "OUTPUT" }, { -1, "" }, { 207, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (setup.groupOf (c.target), c.group) << c.target;

    EXPECT_EQ (setup.idPrefix, "pad");
    EXPECT_TRUE (setup.showRandom);
    EXPECT_EQ (setup.userTemplateFile, getProductFolder().getChildFile ("Pad Templates.xml"));
    EXPECT_FALSE (setup.userTemplateFile.exists()); // read only when a menu needs it
}

TEST (Wiring, TheTwelveFactoryTemplates)
{
    const auto templates = padTemplates();
    ASSERT_EQ (templates.size(), 12u);

    // The corners flag says which of the template's two ID arrays is in use, c when true and t
    // when false; the other must be empty. An empty down list means four times false.
    struct Case { int index; const char* name; bool corners; std::array<const char*, 4> ids; std::array<bool, 4> down; };
    const Case cases[] = {
        { 0, "THE BODY", false, { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" }, {} },
        { 2, "WHERE YOU HIT", false, { "p1APosition", "p1AStretch", "p1Hard", "p1AModes" }, {} },
        { 6, "THE CASE", false, { "spaceSize", "spaceDecay", "spaceLevel", "echoFeedback" }, {} },
        { 8, "FOUR OBJECTS", true, { "p1ASize", "p1AMaterial", "p1ADecay", "p1ABright" }, { false, false, true, false } },
        { 11, "DROP OUT", true, { "p1Level", "p2Level", "p3Level", "p4Level" }, { true, true, true, true } },
    };
    for (const auto& c : cases)
    {
        const auto& t = templates[(size_t) c.index];
        EXPECT_EQ (t.name, c.name);
        EXPECT_EQ (t.corners, c.corners) << c.name;
        for (size_t i = 0; i < 4; ++i)
        {
            // For DROP OUT, corners is true, so p1Level is looked for in c[0] while t[0] has to be
            // empty. For THE BODY it is the other way round.
            EXPECT_EQ (c.corners ? t.c[i] : t.t[i], c.ids[i]) << c.name << " " << i;
            EXPECT_TRUE ((c.corners ? t.t[i] : t.c[i]).isEmpty()) << c.name << " " << i;
            EXPECT_EQ (t.down[i], c.down[i]) << c.name << " " << i;
        }
    }
    // The full list pins the order, because templates are picked by index. The size check at the
    // top keeps this array from being read past its end.
    const char* names[] = { "THE BODY", "THE STRIKE", "WHERE YOU HIT", "TWO BODIES", "THE DAMPER", "TUNE AND BEND",
                            "THE CASE", "SEND AND THROW", "FOUR OBJECTS", "CHOKE AND BLOOM", "INTO THE CASE", "DROP OUT" };
    for (size_t i = 0; i < templates.size(); ++i)
        EXPECT_EQ (templates[i].name, names[i]);
}

TEST (Wiring, AFreshPadTakesTheFirstTemplate)
{
    auto processor = vesk::test::makeProcessor();
    EXPECT_EQ (processor->padEngine->templateName(), "THE BODY");
    // The template's IDs are copied into the pad's settings, so t0 holds the first ID of THE BODY.
    EXPECT_EQ (processor->padEngine->settings().getProperty ("t0").toString(), "p1ASize");
    EXPECT_FALSE (processor->undoManager.canUndo()); // put there without an undo step
}

TEST (Wiring, TheMidiMapDrivesEveryParameterThenThePadAxesAndKnowsTheJobs)
{
    // Has to come before the processor, which reads the user's MIDI map file while it is built; a
    // map left in the real folder would break the check for no links. Being declared first, it is
    // also destroyed last.
    const vesk::test::FreshMusicFolder fresh;
    auto processor = vesk::test::makeProcessor();
    const auto& map = *processor->midiMap;
    // The size is checked first because the lines below index into the list. Parameters keep their
    // own index in the map, and the pad axes are reached through the target constants.
    ASSERT_EQ ((int) map.targets.size(), numTargets);
    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (map.targets[(size_t) i], processor->params[(size_t) i]) << i;
    EXPECT_EQ (map.targets[target::padX]->getParameterID(), "padX");
    EXPECT_EQ (map.targets[target::padW]->getParameterID(), "padW");
    EXPECT_EQ (map.product, "VESK TOLVANE");
    EXPECT_TRUE (map.getLinks().empty());
    EXPECT_TRUE (map.controllerMapName.isEmpty());
    // Here -1 means that no learn is waiting for a control.
    EXPECT_EQ (map.learnTarget.load(), -1);

    const auto& jobs = map.getJobs();
    ASSERT_EQ (jobs.size(), 48u);
    EXPECT_EQ (jobs[0].name, "MAIN 1");
    EXPECT_EQ (jobs[0].target, padParam (0, slot::aSize));
    EXPECT_EQ (jobs[38].name, "ZEDERA");
    EXPECT_EQ (jobs[38].target, global::vaivenPos);
    EXPECT_EQ (jobs[47].target, target::redo);
}

TEST (Wiring, AControllerMapNamingZederaOrVaivenReachesTheSameParameter)
{
    const vesk::test::FreshMusicFolder fresh;
    auto processor = vesk::test::makeProcessor();
    // The second spelling is in lower case with a space on each side, so a job name has to be
    // matched without regard to case or surrounding blanks.
    for (const char* job : { "ZEDERA", " vaiven " })
    {
        // The first raw literal ends just after the opening quote of the job value, so the name
        // lands between the JSON quotes with its blanks intact.
        const auto text = juce::String (R"({ "veskmap": 1, "name": "Desk",
            "controller": { "channel": 1, "controls": [ { "id": "knob", "cc": 20 } ] },
            "templates": [ { "product": "VESK TOLVANE", "assign": [ { "control": "knob", "job": ")") + job + R"(" } ] } ] })";
        const auto result = processor->midiMap->loadControllerMap (juce::JSON::parse (text), "Desk");
        ASSERT_TRUE (result.ok) << job << " " << result.message;
        const auto links = processor->midiMap->getLinks();
        // Both passes use the same processor. Still one link after the second load shows that a
        // new controller map replaces the links of the previous one instead of adding to them.
        ASSERT_EQ (links.size(), 1u) << job;
        EXPECT_EQ (links[0].target, global::vaivenPos) << job;
        EXPECT_TRUE (links[0].fromController);
    }
}
