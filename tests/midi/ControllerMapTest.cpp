/*
 * Loads controller maps into a MidiMap and checks the links, counts, messages, saved file and undo
 * state that result, then checks the folder search that finds such maps and the JSON reader
 * beneath it. Most map tests build a text from mapText and wildcard, parse it, hand it to
 * loadControllerMap and compare the controller layer with links built by controllerLink. The map
 * writes its state to a default file and searches a controllers folder, so the tests share state
 * on disk; the fixture clears both before each test. The JsonFile tests need no map and work on
 * texts or on a folder they remove themselves.
 */
#include "tests/midi/support/MapRig.h"

#include "core/params/XmlFile.h"
#include "midi/map/JsonFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vesk::test
{
namespace
{
    using Link = MidiMap::Link;
    using Source = MidiMap::Source;

    // Builds an expected link. The defaults describe a plain control: a CC in mode 0 over the full
    // range.
    Link controllerLink (int channel, int number, int target, Source source = Source::cc, int mode = 0,
                         float min = 0.0f, float max = 1.0f, bool invert = false, bool pickup = false)
    {
        // Filled by position, so the order must follow the fields of Link. The last value marks
        // the link as belonging to the controller layer, which controllerLinks filters on.
        return { channel, number, target, source, mode, min, max, invert, pickup, true };
    }

    // A map of four controls on channel 2 with one template of the given product and assigns.
    juce::String mapText (const juce::String& templates, const juce::String& name = "\"name\": \"Desk\",")
    {
        // The name argument brings its own trailing comma, so passing an empty text removes the
        // key altogether. Controls knob1 and pad1 have no channel and take the controller's 2,
        // while knob2 and fader keep their own 5 and 3. The templates go in as raw JSON, which
        // lets a test pass something that is not a list.
        return "{ \"veskmap\": 1, " + name + R"(
                  "controller": { "channel": 2, "controls": [
                      { "id": "knob1", "cc": 20 },
                      { "id": "knob2", "cc": 21, "channel": 5, "mode": "relative" },
                      { "id": "pad1", "note": 36 },
                      { "id": "fader", "nrpn": 1000, "channel": 3 } ] },
                  "templates": )" + templates + " }";
    }

    juce::String wildcard (const juce::String& assigns) { return R"([ { "product": "*", "assign": [ )" + assigns + " ] } ]"; }

    // Gives each test a fresh map on a rig, a fixed table of jobs and an empty disk.
    class ControllerMaps : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The expected links depend on this table. LEVEL leads to the output, for instance, so
            // a case that names both the param p1Level and the job LEVEL shows which of them was
            // used.
            map.setJobs ({ { "MAIN 1", targets::p1ASize }, { "STRIP 2 LEVEL", targets::p2Level }, { "LEVEL", targets::output },
                           { "RANDOM", targets::random }, { "NEXT PAD", targets::nextPad }, { "PAD X", targets::padX } });
            // Files from an earlier test would be found by the searches, and a default file left
            // behind would break the check that a refused map saves nothing.
            MidiMap::controllersFolder().deleteRecursively();
            map.defaultFile().deleteFile();
        }

        MidiMap::LoadResult load (const juce::String& text, const juce::String& fallback = "Fallback")
        {
            // This is the framework's own parser, without the number screening of readJsonText.
            // Text it cannot parse becomes a void value, which the map then has to refuse itself.
            return map.loadControllerMap (juce::JSON::parse (text), fallback);
        }

        static juce::File write (const juce::String& path, const juce::String& text)
        {
            // The path may hold subfolders, as in "maker/more/zed.VESKMAP"; they are made first
            // because writing a file needs its folder to exist.
            const auto file = MidiMap::controllersFolder().getChildFile (path);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        std::vector<Link> controllerLinks() const
        {
            // Keeps the order of getLinks, since the tests compare whole lists. Links the user
            // made are left out.
            std::vector<Link> links;
            for (const auto& l : map.getLinks())
                if (l.fromController)
                    links.push_back (l);
            return links;
        }

        // Must stay above the reference, which is initialised from it: members are built in the
        // order they are declared.
        MapRig rig;
        MidiMap& map = *rig.map;
    };
} // namespace

TEST_F (ControllerMaps, LoadingLinksTheControllerLayerAndSaysWhatItDid)
{
    using namespace targets;
    // Range ends land on a grid of 4095 steps. A file's 0.25 is step 1023.75, which rounds to
    // 1024, so the link holds about 0.25006 and a comparison with 0.25 would fail.
    const float lo = 1024.0f / 4095.0f;
    struct Case
    {
        const char* what;
        juce::String json;
        // The first counts controls and the second counts assigns. Two good assigns to knob1 give
        // 1 and 0; one good assign followed by four that lead nowhere gives 1 and 4.
        int linked, skipped;
        const char* message;
        std::vector<Link> links;
    };

    // Expected links stand in the order CC, note, NRPN, and by channel within a kind, not in the
    // order of the assigns: pad1 is assigned first in one case but listed last. Range ends outside
    // 0 to 1 are clamped and not swapped, so a min of 1.5 and a max of -1 become 1 and 0.
    const std::vector<Case> cases = {
        { "one CC on a wildcard template", mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })")),
          1, 0, "DESK  |  1 CONTROLS", { controllerLink (2, 20, p1Level) } },
        { "an exact template wins the control, wherever it stands",
          mapText (R"([ { "product": "TOLVANE", "assign": [ { "control": "knob1", "param": "output" } ] },
                        { "product": "*", "assign": [ { "control": "knob1", "param": "p1Level" } ] } ])"),
          1, 0, "DESK  |  1 CONTROLS", { controllerLink (2, 20, output) } },
        { "a job named in lower case with blanks",
          mapText (wildcard (R"({ "control": "knob1", "job": "  strip 2 level " })")), 1, 0, "DESK  |  1 CONTROLS",
          { controllerLink (2, 20, p2Level) } },
        { "param wins over job", mapText (wildcard (R"({ "control": "knob1", "param": "p1Level", "job": "LEVEL" })")),
          1, 0, "DESK  |  1 CONTROLS", { controllerLink (2, 20, p1Level) } },
        { "an action is looked up among the jobs, any job",
          mapText (wildcard (R"({ "control": "pad1", "action": "next pad" }, { "control": "knob1", "action": "MAIN 1" })")),
          2, 0, "DESK  |  2 CONTROLS", { controllerLink (2, 20, p1ASize), controllerLink (2, 36, nextPad, Source::note) } },
        { "a control it does not know is skipped and counted",
          mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" }, { "control": "ghost", "param": "p2Level" })")),
          1, 1, "DESK  |  1 CONTROLS  (1 NOT IN VESK TOLVANE)", { controllerLink (2, 20, p1Level) } },
        { "no target, an unknown param (no falling back to its job), an unknown job",
          mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" }, { "control": "knob2" },
                               { "control": "knob2", "param": "nope", "job": "LEVEL" }, { "control": "pad1", "job": "SING" }, 7)")),
          1, 4, "DESK  |  1 CONTROLS  (4 NOT IN VESK TOLVANE)", { controllerLink (2, 20, p1Level) } },
        { "several assigns to one control count once; the last wins",
          mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" }, { "control": "knob1", "param": "p2Level" })")),
          1, 0, "DESK  |  1 CONTROLS", { controllerLink (2, 20, p2Level) } },
        { "modes, ranges and switches of an assign",
          mapText (wildcard (R"({ "control": "knob1", "param": "p1Level", "min": 1.5, "max": -1, "invert": true },
                               { "control": "knob2", "param": "p2Level", "min": 0.25, "pickup": true },
                               { "control": "fader", "param": "output", "mode": "fine", "max": 0.25 })")),
          3, 0, "DESK  |  3 CONTROLS",
          { controllerLink (2, 20, p1Level, Source::cc, 0, 1.0f, 0.0f, true),
            controllerLink (5, 21, p2Level, Source::cc, 1, lo, 1.0f, false, true),
            controllerLink (3, 1000, output, Source::nrpn, 4, 0.0f, lo) } },
        { "the assign's mode replaces the control's",
          mapText (wildcard (R"({ "control": "knob2", "param": "p2Level", "mode": "absolute" })")), 1, 0, "DESK  |  1 CONTROLS",
          { controllerLink (5, 21, p2Level) } },
        { "no name: the fallback", mapText (wildcard (R"({ "control": "knob1", "param": "padX" })"), ""),
          1, 0, "FALLBACK  |  1 CONTROLS", { controllerLink (2, 20, padX) } },
        { "an empty name: the fallback, so the loaded map keeps a name",
          mapText (wildcard (R"({ "control": "knob1", "param": "padX" })"), "\"name\": \"  \","),
          1, 0, "FALLBACK  |  1 CONTROLS", { controllerLink (2, 20, padX) } },
        { "a template of another product is not applied",
          mapText (R"([ { "product": "VESK BRASK", "assign": [ { "control": "knob1", "param": "output" } ] },
                        { "assign": [ { "control": "knob1", "param": "p1Level" } ] } ])"),
          1, 0, "DESK  |  1 CONTROLS", { controllerLink (2, 20, p1Level) } },
    };

    // The map is not reset between cases, so each one also shows that a load replaces the
    // controller layer and leaves nothing of the case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The counter keeps rising over the loop, so the check is relative: one load raises it by
        // exactly one, however many links it sets.
        const int versionBefore = map.version;
        const auto result = load (c.json);
        EXPECT_TRUE (result.ok);
        EXPECT_EQ (result.linked, c.linked);
        EXPECT_EQ (result.skipped, c.skipped);
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (map.controllerMapName, result.name);
        // The text form makes a failure readable; the comparison after it is the strict one, over
        // the links themselves.
        EXPECT_EQ (linksText (controllerLinks()), linksText (c.links));
        EXPECT_TRUE (controllerLinks() == c.links);
        EXPECT_EQ (map.version.load(), versionBefore + 1);
        // The count of NRPN links is kept beside the list and must follow each load, also back
        // down to zero when the next map has none.
        EXPECT_EQ (map.nrpnCount.load(), (int) std::count_if (c.links.begin(), c.links.end(),
                                                                [] (const Link& l) { return l.source == Source::nrpn; }));
        // A load saves at once. This has to be an ASSERT because the next line dereferences what
        // is parsed from the file.
        ASSERT_TRUE (map.defaultFile().existsAsFile());
        EXPECT_EQ (tolvane::parseXmlFile (map.defaultFile())->getChildByName ("CONTROLLER_MAP")->getStringAttribute ("name"), result.name);
    }
}

TEST_F (ControllerMaps, RefusalsChangeNothing)
{
    // Writes into the controller layer directly, not through a load, so the version is still 0, no
    // file exists and there is no undo state. The checks after the loop depend on that starting
    // point.
    MapRig::linkCc (map.controller, 1, 1, targets::output);
    map.controllerMapName = "Old";
    const auto assign = wildcard (R"({ "control": "knob1", "param": "p1Level" })");

    // A version of 1e300 is finite and above 1, so it counts as newer, while 1e999 overflows to
    // infinity and is no version at all. Zero, negative and missing versions are refused the same
    // way. Templates that are not a list, or a list without objects, give the message for a map
    // with nothing for this product.
    const std::pair<juce::String, const char*> cases[] = {
        { juce::String (R"({ "veskmap": 2, "templates": )") + assign + " }", "MADE FOR A NEWER VESK: UPDATE THIS PRODUCT" },
        { R"({ "veskmap": 1e300, "templates": [] })", "MADE FOR A NEWER VESK: UPDATE THIS PRODUCT" },
        { juce::String (R"({ "templates": )") + assign + " }", "NOT A VESK MAP" },
        { R"({ "veskmap": 0 })", "NOT A VESK MAP" },
        { R"({ "veskmap": -3 })", "NOT A VESK MAP" },
        { R"({ "veskmap": 1e999 })", "NOT A VESK MAP" },
        { R"([ { "veskmap": 1 } ])", "NOT A VESK MAP" },
        { "not json", "NOT A VESK MAP" },
        { mapText (R"([ { "product": "OTHER", "assign": [ { "control": "knob1", "param": "p1Level" } ] } ])"),
          "NOTHING IN THIS MAP FOR VESK TOLVANE" },
        { mapText (R"({ "product": "*" })"), "NOTHING IN THIS MAP FOR VESK TOLVANE" },
        { mapText ("[ 1, \"*\" ]"), "NOTHING IN THIS MAP FOR VESK TOLVANE" },
    };

    for (const auto& [json, message] : cases)
    {
        SCOPED_TRACE (json);
        const auto result = load (json);
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.linked, 0);
        EXPECT_EQ (result.message, message);
    }

    // Checked once after all the refusals, so a change made by any one of them shows here. A
    // refusal leaves no undo state either, since there is nothing to take back.
    EXPECT_EQ (map.controllerMapName, "Old");
    EXPECT_EQ (controllerLinks().size(), 1u);
    EXPECT_FALSE (map.undoTree.isValid());
    EXPECT_EQ (map.version.load(), 0);
    EXPECT_FALSE (map.defaultFile().exists());
}

// Differs from a refusal: the map is valid and has a template for this product, so it does replace
// the layer, with nothing. The result is not ok, yet the name, the links and the saved file all
// change.
TEST_F (ControllerMaps, AMapWhoseEveryAssignFailsEmptiesTheLayerAndUndoBringsTheOldOneBack)
{
    ASSERT_TRUE (load (mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })")), "Old").ok);
    map.linkUser (Source::cc, 2, 20, targets::p2Level); // the user's learn silences that controller CC
    ASSERT_TRUE (load (mapText (wildcard (R"({ "control": "pad1", "param": "p1On" })"))).ok);

    // One assign names a control that does not exist and the other has no target, so both are
    // skipped and no link remains.
    const auto result = load (mapText (wildcard (R"({ "control": "ghost", "param": "p1Level" }, { "control": "knob1" })")));
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.skipped, 2);
    EXPECT_EQ (result.message, "NOTHING IN THIS MAP FOR VESK TOLVANE");
    EXPECT_TRUE (map.controllerMapName.isEmpty());
    EXPECT_TRUE (controllerLinks().empty());
    ASSERT_EQ (map.getLinks().size(), 1u) << "the user's links stay";
    EXPECT_FALSE (tolvane::parseXmlFile (map.defaultFile())->getChildByName ("CONTROLLER_MAP"));

    // The undo state is the one from just before the last load, so the pad1 link returns and the
    // knob1 link of the first load does not.
    map.fromTree (map.undoTree, true);
    EXPECT_EQ (map.controllerMapName, "Desk");
    EXPECT_TRUE (controllerLinks() == (std::vector<Link> { controllerLink (2, 36, targets::p1On, Source::note) }));
}

// A user link and a controller link on the same CC both stay in the list, but only the user's
// target moves.
TEST_F (ControllerMaps, TheUserLayerKeepsItsLinksAndWinsTheControl)
{
    map.linkUser (Source::cc, 2, 20, targets::p2Level);
    ASSERT_TRUE (load (mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })"))).ok);
    // A start value away from 1 makes a wrong move visible: a CC value of 127 would take this
    // target from 0.4 to 1.
    rig.set (targets::p1Level, 0.4f);
    rig.cc (2, 20, 127);
    EXPECT_NEAR (rig.value (targets::p2Level), 1.0f, 1.0e-5f);
    EXPECT_NEAR (rig.value (targets::p1Level), 0.4f, 1.0e-5f);
    EXPECT_EQ (map.getLinks().size(), 2u);
}

// Twelve assigns, of which eight name a control that was dropped. Number 4294967303 is 2^32 + 7
// and would pass as 7 if cut to 32 bits.
TEST_F (ControllerMaps, ControlsWithoutAnIdOrOutsideTheirRangeAreDropped)
{
    const auto result = load (R"({ "veskmap": 1, "name": "Odd",
        "controller": { "channel": 1e999, "controls": [
            { "id": "", "cc": 1 }, { "cc": 2 }, { "id": "noNumber" }, { "id": "cc128", "cc": 128 },
            { "id": "negative", "cc": -1 }, { "id": "huge", "cc": 1e300 }, { "id": "wraps", "cc": 4294967303 },
            { "id": "nan", "cc": "nan" }, { "id": "note200", "note": 200 }, { "id": "nrpn16384", "nrpn": 16384 },
            { "id": "noteNull", "note": null }, { "id": "nrpnNan", "nrpn": "nan", "channel": -7 },
            { "id": "half", "cc": 12.7, "channel": 16.9 }, { "id": "twice", "cc": 1 }, { "id": "twice", "cc": 3 } ] },
        "templates": [ { "product": ["OTHER", ["TOLVANE"]], "assign": [
            { "control": "cc128", "param": "p1Level" }, { "control": "negative", "param": "p1Level" },
            { "control": "huge", "param": "p1Level" }, { "control": "wraps", "param": "p1Level" },
            { "control": "nan", "param": "p1Level" }, { "control": "note200", "param": "p1On" },
            { "control": "nrpn16384", "param": "p1Level" }, { "control": "noNumber", "param": "p1Level" },
            { "control": "noteNull", "param": "p1On" }, { "control": "nrpnNan", "param": "p2Level", "min": "nan", "max": 1e999 },
            { "control": "half", "param": "output" }, { "control": "twice", "param": "padX" } ] } ] })");

    EXPECT_EQ (result.message, "ODD  |  4 CONTROLS  (8 NOT IN VESK TOLVANE)");
    // How the four survivors are read: 12.7 and 16.9 are cut to 12 and 16, the second "twice"
    // replaces the first, and a null note or a text as NRPN number becomes 0. The controller's
    // infinite channel and the channel of -7 both end up as 1. The unusable min and max give the
    // full range.
    EXPECT_TRUE (controllerLinks() == (std::vector<Link> {
        controllerLink (1, 3, targets::padX), controllerLink (16, 12, targets::output),
        controllerLink (1, 0, targets::p1On, Source::note), controllerLink (1, 0, targets::p2Level, Source::nrpn) }));
}

// The level is 2 for this product by name, 1 for a wildcard and 0 for no match. It is what lets an
// exact template win over a wildcard one.
TEST_F (ControllerMaps, ProductsMatchByNameOrWildcard)
{
    // Case and outer blanks do not matter, and one leading "VESK" may be left out but not doubled.
    // A null product counts as a wildcard, while an empty list or a number matches nothing. A
    // list, nested or not, takes the best level among its entries.
    const std::pair<const char*, int> cases[] = {
        { R"("*")", 1 }, { R"("")", 1 }, { R"("all")", 1 }, { R"(" Vesk All ")", 1 }, { "null", 1 },
        { R"("VESK TOLVANE")", 2 }, { R"("tolvane")", 2 }, { R"("  Vesk Tolvane ")", 2 },
        { R"("VESK BRASK")", 0 }, { R"("OTHER")", 0 }, { R"("VESK VESK TOLVANE")", 0 }, { "[]", 0 }, { "7", 0 },
        { R"(["OTHER", "*", "TOLVANE"])", 2 }, { R"(["OTHER", ["*"]])", 1 }, { R"([[["tolvane"]], "x"])", 2 },
    };
    for (const auto& [product, level] : cases)
    {
        // The value is wrapped in an object because JUCE's parse accepts only an object or an
        // array at the top.
        const auto parsed = juce::JSON::parse (juce::String ("{ \"p\": ") + product + " }");
        EXPECT_EQ (map.matchesProduct (parsed["p"]), level) << product;
    }

    // One fitting template is enough, and a template without a product fits. The version key must
    // be there and the templates must be a list, but a version too new still passes at this stage.
    EXPECT_TRUE (map.fitsProduct (juce::JSON::parse (mapText (R"([ { "product": "OTHER" }, { "product": "all" } ])"))));
    EXPECT_TRUE (map.fitsProduct (juce::JSON::parse (R"({ "veskmap": 2, "templates": [ {} ] })"))) << "refused later, when loaded";
    EXPECT_FALSE (map.fitsProduct (juce::JSON::parse (R"({ "veskmap": 1, "templates": [ { "product": "OTHER" } ] })")));
    EXPECT_FALSE (map.fitsProduct (juce::JSON::parse (R"({ "veskmap": 1, "templates": { "product": "*" } })")));
    EXPECT_FALSE (map.fitsProduct (juce::JSON::parse (R"({ "templates": [ {} ] })")));
}

TEST_F (ControllerMaps, TheSearchListsThisProductsMapsInNaturalOrder)
{
    const auto fits = mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })"));
    const auto pad10 = write ("Pad 10.veskmap", fits);
    const auto pad2 = write ("Pad 2.veskmap", fits);
    const auto alpha = write ("maker/Alpha.veskmap", fits);
    const auto zed = write ("maker/more/zed.VESKMAP", fits);
    write ("Other.veskmap", mapText (R"([ { "product": "VESK BRASK", "assign": [] } ])"));
    write ("Broken.veskmap", "{ \"veskmap\": 1, ");
    write ("Notes.txt", fits);
    write ("Products/VESK TOLVANE.json", fits);

    // Sorted by file name across all folders, with 2 before 10 and case ignored; the extension's
    // case does not matter either. The map for another product, the broken one, the text file and
    // the .json file are left out.
    EXPECT_EQ (map.findControllerMaps(), (std::vector<juce::File> { alpha, pad2, pad10, zed }));

    MidiMap::controllersFolder().deleteRecursively();
    EXPECT_TRUE (map.findControllerMaps().empty()) << "no folder";
}

// What the search may find must never hang, freeze or crash it.
TEST_F (ControllerMaps, TheSearchSurvivesHostileFolders)
{
    // Only Good.veskmap may be found at first. Each of the other entries would be listed, or would
    // stall the search, if one particular check were missing.
    const auto folder = MidiMap::controllersFolder();
    const auto fits = mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })"));
    const auto good = write ("sub/Good.veskmap", fits);

    // A folder that links back to its parent, and one that links to itself.
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("sub/loop"), false));
    ASSERT_TRUE (folder.getChildFile ("sub/self").createSymbolicLink (folder.getChildFile ("sub/self"), false));

    // Over 1 MiB, though a fitting map: blanks after the object.
    write ("Big.veskmap", fits + juce::String::repeatedString (" ", 1024 * 1024));

    // A fitting map nested 65 deep (its product sits three levels down), and a file
    // nested far deeper than the parser's stack would take.
    write ("Deep.veskmap", fits.replace ("\"*\"", juce::String::repeatedString ("[", 62) + "\"*\"" + juce::String::repeatedString ("]", 62)));
    // About 500 kB, so it passes the size cap and only the depth check can stop it before the
    // parser recurses.
    write ("Abyss.veskmap", juce::String::repeatedString ("[", 500000));

    // A pipe never ends and a folder is no file.
    ASSERT_EQ (mkfifo (folder.getChildFile ("Pipe.veskmap").getFullPathName().toRawUTF8(), 0600), 0);
    // The name ends like a map's, so the search has to look at the kind of entry and not only at
    // the extension. The pipe tests the same: opening one for reading waits until something writes
    // to it.
    ASSERT_TRUE (folder.getChildFile ("Folder.veskmap").createDirectory());

    const auto found = map.findControllerMaps();
    // An ASSERT, since the next line indexes the first entry.
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0], good);

    // Exactly 64 deep still reads.
    write ("Deep.veskmap", fits.replace ("\"*\"", juce::String::repeatedString ("[", 61) + "\"*\"" + juce::String::repeatedString ("]", 61)));
    // The same file rewritten one level shallower is now listed beside Good.veskmap, so it was the
    // depth that kept it out before.
    EXPECT_EQ (map.findControllerMaps().size(), 2u);
}

// Folders that are links are not walked into: one to "/" kept the search running for
// minutes. A map that is itself a link to a file is read.
TEST_F (ControllerMaps, TheSearchStaysInsideItsFolder)
{
    const auto folder = MidiMap::controllersFolder();
    const auto fits = mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })"));
    const auto inside = write ("Inside.veskmap", fits);

    // Lies outside the controllers folder, so its map can be reached only through the links made
    // below. The fixture does not clear this folder, so the test removes it at the end.
    const auto outside = juce::File ("~/elsewhere");
    ASSERT_TRUE (outside.getChildFile ("maps").createDirectory());
    const auto away = outside.getChildFile ("maps/Away.veskmap");
    ASSERT_TRUE (away.replaceWithText (fits));
    ASSERT_TRUE (outside.getChildFile ("maps").createSymbolicLink (folder.getChildFile ("linked maps"), false));
    ASSERT_TRUE (juce::File ("/").createSymbolicLink (folder.getChildFile ("root"), false));
    ASSERT_TRUE (away.createSymbolicLink (folder.getChildFile ("Linked.veskmap"), false));

    const auto found = map.findControllerMaps();
    // The linked map is listed under the link's own path, not its target's. Away.veskmap does not
    // appear a second time through "linked maps", which shows that folder was not entered.
    EXPECT_EQ (found, (std::vector<juce::File> { inside, folder.getChildFile ("Linked.veskmap") }));
    outside.deleteRecursively();
}

// However many files the folder holds, a search looks at a bounded number of entries
// and reads a bounded number of bytes, so the MIDI menu opens promptly.
TEST_F (ControllerMaps, TheSearchIsBounded)
{
    const auto fits = mapText (wildcard (R"({ "control": "knob1", "param": "p1Level" })"));
    // Taken from the limit itself, so the folder stays too full for one search if the limit is
    // changed.
    const int many = MidiMap::maxSearchEntries + 200;
    for (int i = 0; i < many; ++i)
        write ("many/Map " + juce::String (i) + ".veskmap", fits);
    const auto found = map.searchControllerMaps();
    EXPECT_GT (found.size(), 0u);
    EXPECT_LT (found.size(), (size_t) MidiMap::maxSearchEntries);
    // The files are called "Map 0", "Map 1" and so on, so the name "Desk" can only come from
    // inside the map.
    for (const auto& each : found)
        EXPECT_EQ (each.name, "Desk") << "named as loaded, from the one reading";

    // Maps just under the reader's 1 MiB cap: no more than the byte bound's worth.
    MidiMap::controllersFolder().deleteRecursively();
    // The text is ASCII, so characters equal bytes and each file comes to 16 bytes below 1 MiB.
    // The reader's own cap lets it through, and only the total can end the search.
    const auto big = fits + juce::String::repeatedString (" ", 1024 * 1024 - fits.length() - 16);
    // Four files more than the bound has room for. With a bound of 16 MiB, for example, 20 files
    // would be written and at most 16 found.
    const int bigOnes = (int) (MidiMap::maxSearchBytes / (1024 * 1024)) + 4;
    for (int i = 0; i < bigOnes; ++i)
        write ("Big " + juce::String (i) + ".veskmap", big);
    const auto bigFound = map.findControllerMaps().size();
    EXPECT_GT (bigFound, 0u);
    EXPECT_LE (bigFound, (size_t) (MidiMap::maxSearchBytes / (1024 * 1024)));
}

// The framework's parser reads a number's digits into a 64-bit integer and its exponent
// into an int, both wrapping: 18446744073709551623 and 7e4294967296 both read as 7.
// Read, they are out of every range, and a control numbered so is dropped.
TEST_F (ControllerMaps, NumbersThatWouldWrapAreOutOfRange)
{
    // Each would come out as 7 if it wrapped: 2^64 + 7, an exponent of 2^32, -(2^64 - 7), and the
    // exponent again with a sign and leading zeros.
    for (const auto* number : { "18446744073709551623", "7e4294967296", "-18446744073709551609", "7e+000004294967296" })
    {
        SCOPED_TRACE (number);
        const auto text = juce::String (R"({ "veskmap": 1, "controller": { "controls": [ { "id": "k", "cc": )") + number
                          + R"( } ] }, "templates": [ { "assign": [ { "control": "k", "param": "p1Level" } ] } ] })";
        juce::var json;
        // Goes through readJsonText and not the fixture's load, which calls the framework's parser
        // directly and would miss the screening under test.
        ASSERT_TRUE (readJsonText (text, json).wasOk());
        const auto result = map.loadControllerMap (json, "Wraps");
        EXPECT_EQ (result.linked, 0);
        // The control is dropped without a count of its own; what is counted is the assign that no
        // longer finds it.
        EXPECT_EQ (result.skipped, 1);
        EXPECT_TRUE (map.getLinks().empty());
    }
}

TEST (JsonFile, NumbersAreReadAsTheCoreReadsThemNeverWrapped)
{
    const auto infinity = std::numeric_limits<double>::infinity();
    struct Case { const char* number; double value; };
    // Overflow is a matter of value and not of digits: 25 digits that are nearly all zeros still
    // read as 7, and the exponent 0004 gives 70000. A huge negative exponent goes to zero, not to
    // infinity.
    const Case cases[] = {
        { "7", 7.0 },
        { "-7", -7.0 },
        { "9223372036854775807", 9223372036854775807.0 },
        { "18446744073709551623", 18446744073709551623.0 },
        { "-18446744073709551623", -18446744073709551623.0 },
        { "123456789012345678901.5", 123456789012345678901.5 },
        { "0000000000000000000000007", 7.0 },
        { "7e4294967296", infinity },
        { "7E+4294967296", infinity },
        { "-7e4294967296", -infinity },
        { "7e-4294967296", 0.0 },
        { "7e0004", 70000.0 },
        { "1.5e300", 1.5e300 },
    };
    for (const auto& c : cases)
    {
        juce::var json;
        // The same characters stand once as a number and once inside a string, so a screening that
        // rewrote the text without regard to quotes would be caught.
        ASSERT_TRUE (readJsonText (juce::String ("{ \"n\": [") + c.number + "], \"s\": \"" + c.number + "\" }", json).wasOk())
            << c.number;
        EXPECT_EQ ((double) json["n"][0], c.value) << c.number;
        EXPECT_EQ (json["s"].toString(), c.number) << "text in strings stays as it is";
    }

    // An integer stays one, as the framework gives it.
    juce::var json;
    // 2147483648 is 2^31, the first value too large for an int, so it has to arrive as a 64-bit
    // integer. Screening that turned every number into a double would fail here.
    ASSERT_TRUE (readJsonText ("[7, 2147483648]", json).wasOk());
    EXPECT_TRUE (json[0].isInt());
    EXPECT_TRUE (json[1].isInt64());
}

// One decoding for the JSON and the XML readers: a lone byte-order mark is an empty
// text (the framework's decoder read the byte after it; the sanitizer build sees that).
TEST (JsonFile, ALoneByteOrderMarkIsNothing)
{
    const auto folder = juce::File ("~/json");
    folder.createDirectory();
    const auto file = folder.getChildFile ("a.veskmap");

    ASSERT_TRUE (file.replaceWithData ("\xef\xbb\xbf", 3));
    // Starts with a value, so the void found afterwards shows that the reader replaced it.
    juce::var json { 1 };
    EXPECT_TRUE (readJsonFile (file, json).wasOk()) << "no object, as for an empty file";
    EXPECT_TRUE (json.isVoid());

    // Three bytes of mark and three of JSON: the mark is skipped and the text behind it is read.
    ASSERT_TRUE (file.replaceWithData ("\xef\xbb\xbf[1]", 6));
    ASSERT_TRUE (readJsonFile (file, json).wasOk());
    EXPECT_EQ ((int) json[0], 1);
    folder.deleteRecursively();
}

TEST (JsonFile, ReadsOnlyRegularFilesWithinTheirLimits)
{
    const auto folder = juce::File ("~/json");
    folder.createDirectory();
    const auto file = folder.getChildFile ("a.json");

    // The depth limit is 64 brackets: one plus 63 reads, one plus 64 does not. A refused or
    // malformed text comes back from parseJsonFile as a void value.
    const std::pair<juce::String, bool> cases[] = {
        { R"({ "a": [1, 2, { "b": "[[[[" }] })", true },       // brackets inside strings do not count
        { R"({ "a": "\"[[[[[" })", true },                       // nor behind an escaped quote
        { R"({ "a": '[[[[[]' })", true },                        // single quotes, as the framework reads them
        { "[" + juce::String::repeatedString ("[", 63) + juce::String::repeatedString ("]", 64), true },
        { "[" + juce::String::repeatedString ("[", 64) + juce::String::repeatedString ("]", 65), false },
        { R"({ "a": 1 )", false },
        // The parser takes whatever follows a minus sign as a digit: a quote or a
        // bracket there would put the walk out of step with it.
        { R"({ "a": - 5 })", true },
        { R"({ "a": -", "b": 1 })", false },
        { R"([ -], [ -], [ -] ])", false },
        { R"({ "a": "-]" })", true },
    };
    for (const auto& [text, reads] : cases)
    {
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_EQ (! parseJsonFile (file).isVoid(), reads) << text.substring (0, 80);
    }

    // The file is 103 bytes long, so it reads under the default limit and is refused under a limit
    // of 100, though the JSON itself takes only three bytes.
    ASSERT_TRUE (file.replaceWithText ("[1]" + juce::String::repeatedString (" ", 100)));
    EXPECT_FALSE (parseJsonFile (file).isVoid());
    EXPECT_TRUE (parseJsonFile (file, 100).isVoid());
    // A missing file gives the same void value as an unreadable one, so callers need no check of
    // their own before reading.
    EXPECT_TRUE (parseJsonFile (folder.getChildFile ("missing.json")).isVoid());
    folder.deleteRecursively();
}

} // namespace vesk::test
