/*
 * Checks how MidiMap edits and lists its links: learning, forgetting, the order of the list, the
 * text for a control, the limit on NRPN slots, the undo copy and the stored job names. A learn is
 * armed through `learnTarget` and completed by a message sent through the pass, while `linkUser`
 * and `forget` are called directly; `getLinks` then reads both layers back for comparison. The
 * rules held throughout are that a learned target ends up with one link, that a stored target is
 * its index plus one with 0 for unlinked, and that user links are listed ahead of the
 * controller's.
 */
#include "tests/midi/support/MapRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk::test
{
namespace
{
    using Link = MidiMap::Link;
    using Source = MidiMap::Source;

    // The fields left out keep their defaults: absolute mode, the full 0..1 range, no invert, no
    // pickup, user layer.
    Link learnedCc (int channel, int number, int target) { return { channel, number, target, Source::cc }; }
    Link note (int channel, int number, int target, bool fromController = false)
    {
        Link l { channel, number, target, Source::note };
        l.fromController = fromController;
        return l;
    }

    Link withFlags (Link link, LinkFlags flags)
    {
        // Encoding and decoding again gives the bounds the 12-bit rounding that `getLinks`
        // returns. The links are compared with ==, so an unrounded bound could fail on its last
        // digits.
        const auto decoded = LinkFlags::decode (flags.encode());
        link.mode = decoded.mode;
        link.min = decoded.min;
        link.max = decoded.max;
        link.invert = decoded.invert;
        link.pickup = decoded.pickup;
        return link;
    }

    void learn (MapRig& rig, int target, const juce::MidiMessage& message)
    {
        // The target must be armed before the message is sent, as the message itself completes the
        // learn inside the pass.
        rig.map->learnTarget = target;
        rig.play ({ message });
    }
} // namespace

// A learn leaves its target with exactly one link, takes the control from whatever it
// drove, and silences the controller map's CC for good; forget removes from both layers.
TEST (MidiMapStore, LearnForgetAndRelearnKeepTheLinksConsistent)
{
    MapRig rig;
    auto& map = *rig.map;
    // Kept in a variable because the end of the test compares the stored flags word with it.
    const auto controllerRange = rangeFlags (0.2f, 0.8f);
    MapRig::linkCc (map.controller, 1, 7, targets::spaceSize, controllerRange);
    MapRig::linkNote (map.controller, 10, 36, targets::nextPad);
    rig.linkNrpn (map.user, 0, 1, 1000, targets::p1Level);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        // The complete list expected after the step, in the order `getLinks` gives, so a link left
        // behind fails as surely as one that is missing.
        std::vector<Link> links;
        int report; // the learned mailbox after the step, -1 = not looked at
    };

    const auto cc = [] (int ch, int n, int v) { return juce::MidiMessage::controllerEvent (ch, n, v); };
    const auto key = [] (int ch, int n) { return juce::MidiMessage::noteOn (ch, n, (juce::uint8) 90); };

    // The steps share one map and build on each other, so moving or removing one changes what the
    // later ones should find.
    const std::vector<Step> steps = {
        { "before anything",
          [] {},
          { { 1, 1000, targets::p1Level, Source::nrpn, 0, 0, 1, false, false, false },
            withFlags ({ 1, 7, targets::spaceSize, Source::cc, 0, 0, 1, false, false, true }, controllerRange),
            note (10, 36, targets::nextPad, true) },
          -1 },
        { "learn LEVEL on CC 7: its NRPN link goes, the controller's CC 7 goes",
          [&] { learn (rig, targets::p1Level, cc (1, 7, 20)); },
          { learnedCc (1, 7, targets::p1Level), note (10, 36, targets::nextPad, true) },
          7 + 1 },
        { "learn SPACE SIZE on the same CC: LEVEL loses it",
          [&] { learn (rig, targets::spaceSize, cc (1, 7, 21)); },
          { learnedCc (1, 7, targets::spaceSize), note (10, 36, targets::nextPad, true) },
          7 + 1 },
        { "forget SPACE SIZE: CC 7 stays unlinked",
          [&] { map.forget (targets::spaceSize); },
          { note (10, 36, targets::nextPad, true) },
          -1 },
        { "learn NEXT PAD on its own key: the controller's key link goes",
          [&] { learn (rig, targets::nextPad, key (10, 36)); },
          { note (10, 36, targets::nextPad) },
          MidiMap::controlIndex (10, 36) + 1 + MidiMap::noteReport },
        { "learn PAD on a key: notes listed by channel, then number",
          [&] { learn (rig, targets::p1On, key (1, 40)); },
          { note (1, 40, targets::p1On), note (10, 36, targets::nextPad) },
          40 + 1 + MidiMap::noteReport },
        { "relearn LEVEL on CC 1 of channel 2",
          [&] { learn (rig, targets::p1Level, cc (2, 1, 0)); },
          { learnedCc (2, 1, targets::p1Level), note (1, 40, targets::p1On), note (10, 36, targets::nextPad) },
          MidiMap::controlIndex (2, 1) + 1 },
        { "learn PAD on CC 1 of channel 2: the CC moves from LEVEL, its key link goes",
          [&] { learn (rig, targets::p1On, cc (2, 1, 0)); },
          { learnedCc (2, 1, targets::p1On), note (10, 36, targets::nextPad) },
          MidiMap::controlIndex (2, 1) + 1 },
        { "forget NEXT PAD",
          [&] { map.forget (targets::nextPad); },
          { learnedCc (2, 1, targets::p1On) },
          -1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Cleared so that the report checked below comes from this step and not from an earlier
        // learn.
        map.learned = 0;
        step.act();
        // The text comparison comes first because it prints readable links when it fails; the next
        // line compares the links themselves.
        EXPECT_EQ (linksText (map.getLinks()), linksText (step.links));
        EXPECT_TRUE (map.getLinks() == step.links);
        // Holds after a forget as well as after a learn: no step may leave a learn waiting.
        EXPECT_EQ (map.learnTarget.load(), -1);
        if (step.report >= 0)
        {
            EXPECT_EQ (map.learned.load(), step.report);
        }
    }

    // The controller's flags word at CC 7 stays as it was: only its target went.
    EXPECT_EQ (map.controller.ccFlags[7].load(), controllerRange.encode());
    EXPECT_EQ (map.controller.ccTarget[7].load(), 0);
}

TEST (MidiMapStore, GetLinksListsLayersInOrderAndReadsAZeroWordAsFullRange)
{
    MapRig rig;
    auto& map = *rig.map;
    EXPECT_TRUE (map.getLinks().empty());

    // The links are added roughly in reverse, so the order checked below has to come from
    // `getLinks` and not from the order of insertion.
    rig.linkNrpn (map.controller, 3, 16, 16383, targets::output, rangeFlags (0.25f, 0.5f, true, true));
    MapRig::linkNote (map.controller, 2, 0, targets::random);
    MapRig::linkCc (map.controller, 16, 127, targets::padX);
    rig.linkNrpn (map.user, 5, 1, 0, targets::p2Level);
    MapRig::linkNote (map.user, 1, 127, targets::p1On);
    map.user.ccTarget[(size_t) MidiMap::controlIndex (3, 10)] = targets::p1Pan + 1; // flags word 0
    MapRig::linkCc (map.user, 1, 10, targets::p1Level, rangeFlags (0, 1, false, false, LinkFlags::relativeSignBit));

    const auto links = map.getLinks();
    ASSERT_EQ (links.size(), 7u);
    // The user layer comes first, then the controller's, and within each CCs, notes and NRPNs.
    const std::vector<std::pair<Source, bool>> order = {
        { Source::cc, false }, { Source::cc, false }, { Source::note, false }, { Source::nrpn, false },
        { Source::cc, true }, { Source::note, true }, { Source::nrpn, true } };
    for (size_t i = 0; i < links.size(); ++i)
    {
        EXPECT_EQ (links[i].source, order[i].first) << i;
        EXPECT_EQ (links[i].fromController, order[i].second) << i;
    }

    // Both user CCs have number 10, so it is the mode below that shows channel 1 is listed ahead
    // of channel 3.
    EXPECT_EQ (links[0].number, 10);
    EXPECT_EQ (links[0].mode, LinkFlags::relativeSignBit);
    EXPECT_TRUE (links[1] == (Link { 3, 10, targets::p1Pan, Source::cc })); // a zero word: absolute, 0..1
    EXPECT_EQ (links[6].channel, 16);
    EXPECT_EQ (links[6].number, 16383);
    EXPECT_TRUE (links[6].invert && links[6].pickup);
    // 0.25 * 4095 is 1023.75, stored as 1024.
    EXPECT_FLOAT_EQ (links[6].min, 1024.0f / 4095.0f);
}

TEST (MidiMapStore, DescribeControlNamesEveryKindOfControl)
{
    struct Case
    {
        Source source;
        int channel, number, mode;
        const char* text;
    };
    // Modes 1 to 3 are the relative ones and read ENDLESS, 4 reads 14-BIT; NRPNs show neither,
    // whatever their mode. A note's octave is number / 12 - 2: 60 gives C3, and 127 is 10 * 12 +
    // 7, so G8. Numbers outside 0..127 leave the name empty.
    const Case cases[] = {
        { Source::cc, 1, 7, 0, "CC 7  ch 1" },
        { Source::cc, 16, 127, 1, "CC 127  ch 16  ENDLESS" },
        { Source::cc, 2, 64, 2, "CC 64  ch 2  ENDLESS" },
        { Source::cc, 2, 64, 3, "CC 64  ch 2  ENDLESS" },
        { Source::cc, 3, 1, 4, "CC 1  ch 3  14-BIT" },
        { Source::note, 10, 60, 0, "NOTE C3  ch 10" },
        { Source::note, 1, 61, 0, "NOTE C#3  ch 1" },
        { Source::note, 1, 0, 0, "NOTE C-2  ch 1" },
        { Source::note, 1, 11, 0, "NOTE B-2  ch 1" },
        { Source::note, 16, 127, 0, "NOTE G8  ch 16" },
        { Source::note, 1, 128, 0, "NOTE   ch 1" },
        { Source::note, 1, -5, 0, "NOTE   ch 1" },
        { Source::nrpn, 3, 1000, 4, "NRPN 1000  ch 3" },
        { Source::nrpn, 1, 16383, 1, "NRPN 16383  ch 1" },
    };

    for (const auto& c : cases)
    {
        Link link { c.channel, c.number, 0, c.source, c.mode };
        EXPECT_EQ (MidiMap::describeControl (link), juce::String (c.text));
    }
}

// 128 NRPN slots per layer: a new key past them is dropped; a key already there is
// relinked in its own slot.
TEST (MidiMapStore, TheHundredAndTwentyNinthNrpnKeyIsDropped)
{
    MapRig rig;
    auto& map = *rig.map;

    // NRPN n drives parameter n; two parameters past them stay unlinked.
    for (int n = 0; n < MidiMap::numNrpnSlots; ++n)
        map.linkUser (Source::nrpn, 1, n, n);
    EXPECT_EQ (map.getLinks().size(), 128u);
    // Both must be beyond the targets linked in the loop. Linking one that already had a slot
    // would free that slot, and the layer would no longer be full.
    constexpr int dropped = tolvane::padParam (6, tolvane::slot::pan), moved = tolvane::padParam (6, tolvane::slot::tune);
    static_assert (dropped >= MidiMap::numNrpnSlots && moved >= MidiMap::numNrpnSlots);

    // The layer is full and the key is new, so the call changes nothing: no older link makes way
    // for it.
    map.linkUser (Source::nrpn, 1, 5000, dropped);
    auto links = map.getLinks();
    ASSERT_EQ (links.size(), 128u);
    EXPECT_TRUE (std::none_of (links.begin(), links.end(), [] (const Link& l) { return l.target == dropped; }));

    // NRPN 5 now drives the other one from slot 5; its old target 5 is gone.
    map.linkUser (Source::nrpn, 1, 5, moved);
    links = map.getLinks();
    ASSERT_EQ (links.size(), 128u);
    // With nothing but user NRPN links in a full layer, the position in the list is also the slot
    // number.
    EXPECT_EQ (links[5].number, 5);
    EXPECT_EQ (links[5].target, moved);
    // `linkUser` writes full-range flags.
    EXPECT_EQ (LinkFlags::decode (map.user.nrpn[5].flags).max, 1.0f);

    // Learning a target again frees its old slot, so a new key then fits.
    map.linkUser (Source::nrpn, 2, 77, moved);
    links = map.getLinks();
    ASSERT_EQ (links.size(), 128u);
    // The old slot is freed before a place is sought for the new key, otherwise the full layer
    // would have dropped it.
    EXPECT_EQ (links[5].channel, 2);
    EXPECT_EQ (links[5].number, 77);
}

TEST (MidiMapStore, ForgetKeepsTheMapBeforeAsUndoAndSavesEvenWithNothingToRemove)
{
    MapRig rig;
    auto& map = *rig.map;
    // A file left from an earlier run would satisfy the check below without any save.
    map.defaultFile().deleteFile();
    map.linkUser (Source::cc, 1, 20, targets::output);

    map.forget (targets::p1Level); // has no link
    ASSERT_TRUE (map.undoTree.isValid());
    // The one child is the OUTPUT link, as the map stood before the call.
    EXPECT_EQ (map.undoTree.getNumChildren(), 1);
    EXPECT_TRUE (map.defaultFile().existsAsFile());
    EXPECT_EQ (map.getLinks().size(), 1u);

    const int versionBefore = map.version;
    map.forget (targets::output);
    // Each forget replaces the undo tree with the map as it was before the removal, so the OUTPUT
    // link is still in it while the live list is empty.
    EXPECT_EQ (map.undoTree.getNumChildren(), 1);
    EXPECT_TRUE (map.getLinks().empty());
    // Forgetting does not raise the version. A raise would make the pass reset its runtime, and
    // controls already picked up would have to meet their parameters again.
    EXPECT_EQ (map.version.load(), versionBefore);
    // The undo tree names the parameter by its text id, not by its index.
    EXPECT_EQ (map.undoTree.getChild (0).getProperty ("param").toString(), "output");
}

TEST (MidiMapStore, JobsAreStoredTrimmedAndUpperCased)
{
    MapRig rig;
    // Just the outer spaces go; those between the words stay, and the jobs keep their order.
    rig.map->setJobs ({ { "  strip 2 level ", targets::p2Level }, { "Next Pad", targets::nextPad } });
    ASSERT_EQ (rig.map->getJobs().size(), 2u);
    EXPECT_EQ (rig.map->getJobs()[0].name, "STRIP 2 LEVEL");
    EXPECT_EQ (rig.map->getJobs()[0].target, targets::p2Level);
    EXPECT_EQ (rig.map->getJobs()[1].name, "NEXT PAD");
}

} // namespace vesk::test
