/*
 * Checks how a MidiMap turns into XML and back, from a tree, from text and from its default file.
 * Most tests fill the map of a MapRig, either by linking directly or through read(), which parses
 * text and hands the tree to fromTree(), and then compare getLinks() with links built by link().
 * The map has a user layer and a controller layer; both go into one MIDI_MAP tree, and the NRPN
 * links of both are counted in nrpnCount. The tests from
 * SaveDefaultSaysWhenTheFileCouldNotBeWritten on deal with the disk: what a failed save leaves
 * behind, which files loadDefault() refuses, and what the next save does with a refused file.
 */
#include "tests/midi/support/MapRig.h"

#include "core/params/XmlFile.h"

#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
    using Link = MidiMap::Link;
    using Source = MidiMap::Source;

    // Reads a map from XML text, as a file or a saved state brings it.
    void read (MidiMap& map, const juce::String& xml, bool save = false)
    {
        // The null check has to come before the element is dereferenced. A failed ASSERT leaves
        // only this helper, so the calling test still runs on with its map unchanged.
        const auto element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr) << xml;
        map.fromTree (juce::ValueTree::fromXml (*element), save);
    }

    // Builds an expected link. The defaults are those a LINK gets when it leaves the attributes
    // out: a plain controller, the full range, absolute mode, user layer. Invert and pickup are
    // not set here, so a comparison with such a link also checks that both are off.
    Link link (int channel, int number, int target, Source source = Source::cc, float min = 0.0f, float max = 1.0f,
               int mode = 0, bool fromController = false)
    {
        // The braces fill the members by position, so a change to their order in Link has to be
        // followed here and wherever else a Link is written out.
        Link l { channel, number, target, source, mode, min, max };
        l.fromController = fromController;
        return l;
    }

    // The range ends are kept as one of 4096 steps, 0 to 4095. Expected values have to be made by
    // the same division, since the tests compare the floats for exact equality.
    float field (int f) { return (float) f / 4095.0f; }
} // namespace

TEST (MidiMapFile, TheFileOfAnEmptyMapAndOfALearnedLinkAreExactly)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto file = map.defaultFile();
    EXPECT_EQ (file, juce::File ("~/Music/Quessel/VESK TOLVANE/MIDI Map.xml"));

    ASSERT_TRUE (map.saveDefault());
    // The comparison is byte for byte: CRLF line ends, an empty line after the declaration, and
    // the version on the root even when there are no links.
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDI_MAP version=\"2\"/>\r\n");

    map.linkUser (Source::cc, 1, 7, targets::p1Level);
    map.linkUser (Source::note, 10, 36, targets::nextPad);
    ASSERT_TRUE (map.saveDefault());
    // Attributes at their default are left out, so neither link shows a range, a mode or a source.
    // A note link sits under NOTES but still has its number in "cc", and a target that is an
    // action is written as its action number, here 3 for nextPad, instead of a param name.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<MIDI_MAP version=\"2\">\r\n"
               "  <LINK channel=\"1\" cc=\"7\" param=\"p1Level\"/>\r\n"
               "  <NOTES>\r\n"
               "    <LINK channel=\"10\" cc=\"36\" action=\"3\"/>\r\n"
               "  </NOTES>\r\n"
               "</MIDI_MAP>\r\n");

    // Nothing is left beside it from the write.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // The count above skips hidden files, so names that begin with a dot are looked for
    // separately.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

TEST (MidiMapFile, MinAndMaxAreWrittenAsTheFloatWidenedAndReadBackToTheNearestField)
{
    MapRig rig;
    // The range is reversed on purpose, 0.5 down to 0.3: neither writing nor reading may swap the
    // ends.
    Link l { 1, 7, targets::p1Level, Source::cc, LinkFlags::relativeTwos, 0.5f, 0.3f, true, true, false };
    const auto tree = rig.map->linkTree (l);
    EXPECT_EQ ((double) tree.getProperty ("min"), (double) 0.5f);
    // 0.3f widened is about 0.3000000119, not the double 0.3, so writing a tidied decimal would
    // fail here.
    EXPECT_EQ ((double) tree.getProperty ("max"), (double) 0.3f);
    EXPECT_EQ (tree.getProperty ("mode").toString(), "relative-twos");
    EXPECT_TRUE ((bool) tree.getProperty ("invert") && (bool) tree.getProperty ("pickup"));
    // A controller link needs no source, and a target with a param name gets no action.
    EXPECT_FALSE (tree.hasProperty ("source") || tree.hasProperty ("action"));

    juce::ValueTree map ("MIDI_MAP");
    map.appendChild (juce::ValueTree::fromXml (*tree.createXml()), nullptr); // through the text, as a file
    rig.map->fromTree (map, false);
    ASSERT_EQ (rig.map->getLinks().size(), 1u);
    EXPECT_EQ (rig.map->getLinks()[0].min, field (2048)); // 2047.5 rounds to even
    // The exact product of 0.3f and 4095 lies slightly above 1228.5 and becomes 1228.5 only when
    // rounded to float. Multiplying in double would therefore give 1229 instead of 1228.
    EXPECT_EQ (rig.map->getLinks()[0].max, field (1228)); // 1228.5 likewise
}

TEST (MidiMapFile, ParseModeReadsEveryName)
{
    // Blanks at the ends and capitals do not matter, but the rest of the name must match whole:
    // "14" is not "14bit", and "relative twos" lacks its hyphen. Any name not recognised gives 0,
    // the same as "absolute".
    const std::pair<const char*, int> cases[] = {
        { "relative", 1 }, { "relative-twos", 1 }, { "twos", 1 }, { "RELATIVE", 1 },
        { "relative-offset", 2 }, { "offset", 2 }, { "binoffset", 2 },
        { "relative-signbit", 3 }, { "signbit", 3 }, { "signed", 3 },
        { "14bit", 4 }, { "14-bit", 4 }, { "fine", 4 }, { "  FINE \t", 4 },
        { "absolute", 0 }, { "", 0 }, { "14", 0 }, { "relative twos", 0 }, { "nrpn", 0 },
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ (MidiMap::parseMode (name), mode) << '"' << name << '"';
}

TEST (MidiMapFile, ReadingLinksFollowsTheirAttributes)
{
    using namespace targets;
    struct Case
    {
        const char* what;
        // A missing channel reads as 1. The source attribute must be in small letters: "NOTE" is
        // not recognised, so that link keeps the kind given by its place.
        const char* xml;
        // Expected links stand in the order getLinks() returns them, not that of the XML: the user
        // layer before the controller layer, and in each layer controllers, then notes, then
        // NRPNs. Controllers are sorted by channel and number.
        std::vector<Link> links;
    };

    // Some results need working out. Action 8.9 is cut to 8, while 4294967299 is 2^32 + 3 and
    // would pass as action 3 if it were narrowed to 32 bits before the range check. A bad action
    // drops the link even with a valid param beside it. A min of 0.75 gives 3071.25 and so step
    // 3071; 0.25 gives 1023.75 and so 1024. Finite numbers out of range go to the nearest limit,
    // cc 1e300 to 127, but those that are not finite take the default, cc "inf" to 0.
    const std::vector<Case> cases = {
        { "action wins over param", R"(<MIDI_MAP><LINK channel="1" cc="7" action="3" param="output"/></MIDI_MAP>)",
          { link (1, 7, nextPad) } },
        { "actions 0 and 8 are the first and the last",
          R"(<MIDI_MAP><LINK cc="1" action="0"/><LINK cc="2" action="8"/><LINK cc="3" action="8.9"/></MIDI_MAP>)",
          { link (1, 1, random), link (1, 2, redo), link (1, 3, redo) } },
        { "an action outside 0..8 drops the link, never clamped",
          R"(<MIDI_MAP><LINK cc="1" action="9"/><LINK cc="2" action="-1"/><LINK cc="3" action="4294967299"/>)"
          R"(<LINK cc="4" action="nan"/><LINK cc="5" action="-inf"/><LINK cc="6" action="1e300" param="output"/></MIDI_MAP>)",
          {} },
        { "source overrides the place",
          R"(<MIDI_MAP><LINK cc="36" source="note" param="p1On"/><NOTES><LINK cc="900" source="nrpn" param="p1Level"/></NOTES>)"
          R"(<CONTROLLER_MAP name="X"><LINK cc="37" source="note" param="p1AOn"/><LINK cc="5" source="nrpn" param="output"/>)"
          R"(<LINK cc="6" source="NOTE" param="padX"/></CONTROLLER_MAP></MIDI_MAP>)",
          { link (1, 36, p1On, Source::note), link (1, 900, p1Level, Source::nrpn), link (1, 6, padX, Source::cc, 0, 1, 0, true),
            link (1, 37, p1AOn, Source::note, 0, 1, 0, true), link (1, 5, output, Source::nrpn, 0, 1, 0, true) } },
        { "repeated links: the second wins",
          R"(<MIDI_MAP><LINK cc="7" param="p1Level"/><LINK channel="1" cc="7" param="output" min="0.5"/></MIDI_MAP>)",
          { link (1, 7, output, Source::cc, field (2048)) } },
        { "channels and numbers are limited",
          R"(<MIDI_MAP><LINK channel="0" cc="200" param="p1Level"/><LINK channel="99" cc="-5" param="p2Level"/>)"
          R"(<NRPNS><LINK channel="3" cc="20000" param="output"/></NRPNS></MIDI_MAP>)",
          { link (1, 127, p1Level), link (16, 0, p2Level), link (3, 16383, output, Source::nrpn) } },
        { "min and max are not limited to 0..1 first; a reversed range stays",
          R"(<MIDI_MAP><LINK cc="1" param="p1Level" min="-3" max="7"/><LINK cc="2" param="p2Level" min="0.75" max="0.25"/>)"
          R"(<LINK cc="3" param="output" min="0.5" max="0.5"/></MIDI_MAP>)",
          { link (1, 1, p1Level, Source::cc, 0, 1), link (1, 2, p2Level, Source::cc, field (3071), field (1024)),
            link (1, 3, output, Source::cc, field (2048), field (2048)) } },
        { "NaN and huge numbers take their defaults or their limits",
          R"(<MIDI_MAP><LINK channel="nan" cc="1e300" param="p1Level" min="nan" max="inf"/>)"
          R"(<LINK channel="-1e300" cc="inf" param="p2Level" min="1e300" max="-1e300"/>)"
          R"(<LINK channel="1e999" cc="2" param="output" min="2e38" max="4e38"/></MIDI_MAP>)",
          { link (1, 0, p2Level, Source::cc, 1, 0), link (1, 2, output, Source::cc, 1, 1), link (1, 127, p1Level) } },
        { "an unknown param drops only its own link",
          R"(<MIDI_MAP><LINK cc="1" param="P1LEVEL"/><LINK cc="2" param="nothing"/><LINK cc="3"/><LINK cc="4" param="padW"/></MIDI_MAP>)",
          { link (1, 4, padW) } },
        { "modes, with blanks and capitals", R"(<MIDI_MAP><LINK cc="1" param="p1Level" mode=" FINE "/>)"
          R"(<LINK cc="2" param="p2Level" mode="Relative"/><LINK cc="3" param="output" mode="sideways"/></MIDI_MAP>)",
          { link (1, 1, p1Level, Source::cc, 0, 1, 4), link (1, 2, p2Level, Source::cc, 0, 1, 1), link (1, 3, output) } },
        { "a note keeps no flags; version and other children are not read",
          R"(<MIDI_MAP version="99"><JUNK><LINK cc="9" param="output"/></JUNK><NOTES><LINK cc="60" param="p1On" mode="fine")"
          R"( min="0.3" invert="1" pickup="1"/><NOTE cc="61" param="p1On"/></NOTES></MIDI_MAP>)",
          { link (1, 60, p1On, Source::note) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MapRig rig;
        read (*rig.map, c.xml);
        // Comparing as text first makes a failure readable; the check after it compares the links
        // themselves.
        EXPECT_EQ (linksText (rig.map->getLinks()), linksText (c.links));
        EXPECT_TRUE (rig.map->getLinks() == c.links);
    }
}

TEST (MidiMapFile, InvertAndPickupReadTheFrameworksBooleans)
{
    MapRig rig;
    // Text counts as true when it is "true" or a number other than zero, so "7" switches pickup on
    // while "nan" and "no" leave their switches off.
    read (*rig.map, R"(<MIDI_MAP><LINK cc="1" param="p1Level" invert="1" pickup="true"/>)"
                    R"(<LINK cc="2" param="p2Level" invert="0" pickup="no"/><LINK cc="3" param="output" invert="nan" pickup="7"/></MIDI_MAP>)");
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 3u);
    EXPECT_TRUE (links[0].invert && links[0].pickup);
    EXPECT_FALSE (links[1].invert || links[1].pickup);
    EXPECT_FALSE (links[2].invert);
    EXPECT_TRUE (links[2].pickup);

    // A saved state holds real numbers, not text: a NaN there is no switch either.
    juce::ValueTree tree ("MIDI_MAP"), l ("LINK");
    l.setProperty ("cc", 4, nullptr);
    l.setProperty ("param", "p1Level", nullptr);
    // NaN compares unequal to zero, so a plain conversion of this double to bool would give true.
    // Reading must rule it out first.
    l.setProperty ("invert", std::numeric_limits<double>::quiet_NaN(), nullptr);
    l.setProperty ("min", std::numeric_limits<double>::quiet_NaN(), nullptr);
    // Infinity falls back to channel 1 rather than being limited to 16.
    l.setProperty ("channel", std::numeric_limits<double>::infinity(), nullptr);
    tree.appendChild (l, nullptr);
    rig.map->fromTree (tree, false);
    ASSERT_EQ (rig.map->getLinks().size(), 1u);
    EXPECT_TRUE (rig.map->getLinks()[0] == link (1, 4, targets::p1Level));
}

// The table holds 128 NRPN links. Of the 130 distinct numbers written, 0 to 127 fill it and 128
// and 129 find no room.
TEST (MidiMapFile, NrpnLinksPastTheirSlotsAreDropped)
{
    juce::String xml = "<MIDI_MAP><NRPNS>";
    for (int n = 0; n < 130; ++n)
        xml << "<LINK channel=\"2\" cc=\"" << n << "\" param=\"p1Level\" max=\"" << (n == 3 ? "0.5" : "1") << "\"/>";
    // This link comes when the table is already full, but its channel and number are those of the
    // fourth link, so it needs no new slot.
    xml << "<LINK channel=\"2\" cc=\"3\" param=\"output\"/></NRPNS></MIDI_MAP>";

    MapRig rig;
    read (*rig.map, xml);
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 128u);
    EXPECT_EQ (rig.map->nrpnCount.load(), 128);
    EXPECT_EQ (links[127].number, 127);
    EXPECT_EQ (links[3].target, targets::output) << "a key already there is replaced in its slot";
    // The first link for number 3 had a max of 0.5. Reading 1 here shows that the whole link was
    // replaced, not just its target.
    EXPECT_EQ (links[3].max, 1.0f);
}

TEST (MidiMapFile, TheControllerMapNameLastsOnlyWhileItsLayerHoldsLinks)
{
    MapRig rig;
    auto& map = *rig.map;

    read (map, R"(<MIDI_MAP><CONTROLLER_MAP name="Empty Box"/></MIDI_MAP>)");
    // A name without links under it is not taken over.
    EXPECT_TRUE (map.controllerMapName.isEmpty());

    read (map, R"(<MIDI_MAP><CONTROLLER_MAP name="Box"><LINK cc="1" param="unknown"/></CONTROLLER_MAP></MIDI_MAP>)");
    EXPECT_TRUE (map.controllerMapName.isEmpty()) << "no link survived the reading";

    read (map, R"(<MIDI_MAP><CONTROLLER_MAP name="Box"><LINK cc="1" param="output"/></CONTROLLER_MAP></MIDI_MAP>)");
    EXPECT_EQ (map.controllerMapName, "Box");

    // Forgetting the map's last link keeps its name in the file; reading that back clears it.
    map.forget (targets::output);
    EXPECT_EQ (map.controllerMapName, "Box");
    const auto tree = map.toTree();
    EXPECT_EQ (tree.getChildWithName ("CONTROLLER_MAP").getProperty ("name").toString(), "Box");
    // The tree has a CONTROLLER_MAP with a name but no links, the same case as the empty one at
    // the start of the test.
    map.fromTree (tree, false);
    EXPECT_TRUE (map.controllerMapName.isEmpty());
    EXPECT_FALSE (map.toTree().getChildWithName ("CONTROLLER_MAP").isValid());
}

TEST (MidiMapFile, ARoundTripThroughTheFileKeepsEveryLink)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto flags = [] (float lo, float hi, bool inv, bool pick, int mode) { return rangeFlags (lo, hi, inv, pick, mode); };
    // The loop index serves as mode and as target number, and varies the rest. Mode 3, for
    // example, gives channel 4, controller 13, target 3, a range of 0.3 to 0.85, inverted and with
    // pickup.
    for (int mode = 0; mode <= 4; ++mode)
        MapRig::linkCc (map.user, mode + 1, 10 + mode, mode, flags (0.1f * (float) mode, 1.0f - 0.05f * (float) mode, mode % 2 == 1, mode % 3 == 0, mode));
    MapRig::linkCc (map.user, 16, 127, targets::padX);
    MapRig::linkCc (map.user, 1, 1, targets::redo, flags (0.75f, 0.25f, true, true, 0));
    MapRig::linkNote (map.user, 10, 36, targets::random);
    MapRig::linkNote (map.user, 1, 0, targets::p1On);
    // The first number is the slot. Slots 4 and 127 leave gaps in the table, which the reading
    // must not depend on; channel and number are here at or near their upper limits.
    rig.linkNrpn (map.user, 4, 3, 16383, targets::output, flags (0.5f, 0.5f, false, true, 0));
    MapRig::linkCc (map.controller, 1, 1, targets::p1Level, flags (0.2f, 0.3f, false, false, 2));
    MapRig::linkNote (map.controller, 2, 64, targets::recIn);
    rig.linkNrpn (map.controller, 127, 16, 0, targets::p2Level, flags (0, 1, true, false, 0));
    map.controllerMapName = "Desk";
    const auto before = map.getLinks();
    // Ten in the user layer (seven controllers, two notes, one NRPN) and three in the controller
    // layer. This guards against links that overwrite each other in the set-up, which would make
    // the round trip prove less.
    ASSERT_EQ (before.size(), 13u);

    ASSERT_TRUE (map.saveDefault());
    // A second map starts empty, so whatever it holds afterwards can only have come from the file.
    MidiMap copy (rig.processor.targets);
    ASSERT_TRUE (copy.loadDefault());
    EXPECT_EQ (linksText (copy.getLinks()), linksText (before));
    EXPECT_TRUE (copy.getLinks() == before);
    EXPECT_EQ (copy.controllerMapName, "Desk");
    // One NRPN link from each layer.
    EXPECT_EQ (copy.nrpnCount.load(), 2);

    // And straight through the tree, as the saved state carries it.
    MidiMap again (rig.processor.targets);
    again.fromTree (map.toTree(), false);
    EXPECT_TRUE (again.getLinks() == before);
}

TEST (MidiMapFile, FromTreeReplacesEverythingBumpsTheVersionAndSavesWhenAsked)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto file = map.defaultFile();
    // With the file gone, its existence further down tells whether a save took place.
    file.deleteFile();
    map.linkUser (Source::cc, 1, 1, targets::p1Level);
    rig.linkNrpn (map.controller, 0, 1, 5, targets::output);
    map.controllerMapName = "Old";

    // Saving is asked for here, yet a tree of the wrong type must end the call before it clears,
    // counts or writes anything.
    map.fromTree (juce::ValueTree ("VESK_TOLVANE"), true);
    EXPECT_EQ (map.getLinks().size(), 2u) << "another type changes nothing";
    // The version counts maps that were read in; linking by hand above has not moved it.
    EXPECT_EQ (map.version.load(), 0);
    EXPECT_FALSE (file.exists());

    read (map, R"(<MIDI_MAP><NRPNS><LINK cc="3" param="p2Level"/><LINK cc="4" param="p1Pan"/></NRPNS></MIDI_MAP>)");
    EXPECT_EQ (map.getLinks().size(), 2u);
    EXPECT_EQ (map.getLinks()[0].target, targets::p2Level);
    EXPECT_TRUE (map.controllerMapName.isEmpty());
    EXPECT_EQ (map.nrpnCount.load(), 2);
    EXPECT_EQ (map.version.load(), 1);
    EXPECT_FALSE (file.exists()) << "save off";

    // An empty map is a valid one: it clears every link, raises the version and is saved like any
    // other.
    read (map, R"(<MIDI_MAP/>)", true);
    EXPECT_TRUE (map.getLinks().empty());
    EXPECT_EQ (map.nrpnCount.load(), 0);
    EXPECT_EQ (map.version.load(), 2);
    EXPECT_TRUE (file.existsAsFile());
}

TEST (MidiMapFile, SaveDefaultSaysWhenTheFileCouldNotBeWritten)
{
    MapRig rig;
    auto& map = *rig.map;
    map.linkUser (Source::cc, 1, 7, targets::output);
    const auto file = map.defaultFile();
    const auto folder = file.getParentDirectory();
    folder.deleteRecursively();
    // Only the parent is made, so that the folder's own name is free for the file that takes its
    // place.
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());

    // The folder's place is taken by a file.
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    EXPECT_FALSE (map.saveDefault());
    folder.deleteFile();

    // The map file's place is taken by a folder that is not empty: the written copy
    // cannot be moved in, and it does not stay behind.
    ASSERT_TRUE (file.getChildFile ("keep").create());
    EXPECT_FALSE (map.saveDefault());
    // Ordinary and dot-named files are counted separately, so a leftover working copy is found
    // under either kind of name.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*")
                   + folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    // The path is a folder with a file in it at this point, so a plain deleteFile() would not
    // remove it.
    file.deleteRecursively();

    map.saveEnabled = false;
    // With saving switched off the call reports false, just as for a failed write, and touches
    // nothing.
    EXPECT_FALSE (map.saveDefault());
    EXPECT_FALSE (file.exists());

    map.saveEnabled = true;
    EXPECT_TRUE (map.saveDefault());
    // The link made before the failed saves is still in memory and reaches the file now.
    EXPECT_EQ (tolvane::parseXmlFile (file)->getChildByName ("LINK")->getStringAttribute ("param"), "output");
}

TEST (MidiMapFile, LoadDefaultRefusesWhatTheSafeReaderRefuses)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto file = map.defaultFile();
    file.deleteFile();
    // A missing file gives false as well, so the result alone does not tell it from a refused one.
    EXPECT_FALSE (map.loadDefault());
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // This is well-formed XML with a usable link in it; the document type declaration alone is
    // enough for a refusal.
    ASSERT_TRUE (file.replaceWithText (R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "b">]><MIDI_MAP><LINK cc="1" param="output"/></MIDI_MAP>)"));
    EXPECT_FALSE (map.loadDefault());
    ASSERT_TRUE (file.replaceWithText ("<PRESET/>"));
    EXPECT_FALSE (map.loadDefault());
    ASSERT_TRUE (file.replaceWithText ("not xml at all"));
    EXPECT_FALSE (map.loadDefault());
    // None of the refused files may change the map, not even its version.
    EXPECT_TRUE (map.getLinks().empty());
    EXPECT_EQ (map.version.load(), 0);

    ASSERT_TRUE (file.replaceWithText (R"(<MIDI_MAP><LINK cc="1" param="output"/></MIDI_MAP>)"));
    const auto written = file.getLastModificationTime();
    EXPECT_TRUE (map.loadDefault());
    EXPECT_EQ (map.getLinks().size(), 1u);
    EXPECT_EQ (file.getLastModificationTime(), written) << "reading at start-up saves nothing";
}

// A map file the reader refuses may still hold the user's links: the next save moves
// it aside, byte for byte, rather than writing over it; each later one takes the next
// free name. A file the reader takes is rewritten in place.
TEST (MidiMapFile, ARefusedFileIsMovedAsideBeforeASave)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto file = map.defaultFile();
    const auto folder = file.getParentDirectory();
    // The file counts below hold only if the folder starts out empty.
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());

    const auto damaged = juce::File (VESK_MIDI_FIXTURES).getChildFile ("unreadable-maps")
                             .findChildFiles (juce::File::findFiles, false, "*.xml");
    // The later count of four rests on this: three files moved aside and the current map.
    ASSERT_EQ (damaged.size(), 3);
    juce::StringArray asideNames;
    for (const auto& fixture : damaged)
    {
        SCOPED_TRACE (fixture.getFileName().toStdString());
        // This puts the damaged file over the map saved in the round before, so each round starts
        // with a file the reader refuses.
        ASSERT_TRUE (fixture.copyFileTo (file));
        EXPECT_FALSE (map.loadDefault());

        // Each round links the same channel and number, so the link is replaced and the saved map
        // has one child every time.
        map.linkUser (Source::cc, 3, 20, targets::output);
        ASSERT_TRUE (map.saveDefault());
        EXPECT_EQ (map.readMapTree (file).getNumChildren(), 1) << "the new map is in place";

        // The first file gets no number and the second starts at 2: with one name in the list,
        // size() + 1 gives "(unreadable 2)".
        const auto aside = folder.getChildFile (asideNames.isEmpty() ? juce::String ("MIDI Map (unreadable).xml")
                                                                     : "MIDI Map (unreadable " + juce::String (asideNames.size() + 1) + ").xml");
        EXPECT_TRUE (aside.hasIdenticalContentTo (fixture)) << aside.getFileName();
        asideNames.add (aside.getFileName());
    }

    // Saving again leaves them all where they are.
    ASSERT_TRUE (map.saveDefault());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 4);

    // A file the reader takes holds nothing to save from it.
    ASSERT_TRUE (file.replaceWithText (R"(<MIDI_MAP><LINK cc="1" param="output"/></MIDI_MAP>)"));
    // The file was replaced from outside and not loaded, but it is readable, so it is overwritten
    // and the count stays at four.
    ASSERT_TRUE (map.saveDefault());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 4);
}

} // namespace vesk::test
