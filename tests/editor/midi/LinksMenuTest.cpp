// The MIDI links menu walked as built, and its results.
#include "tests/midi/support/FollowUpRig.h"
#include "tests/support/MenuWalker.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempFolder.h"
#include "midi/map/Learn.h"
#include "editor/midi/LinksMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vesk::test;
using namespace vesk::tolvane::ui;
namespace target = vesk::tolvane::target;

namespace
{
    constexpr int aKnob = vesk::tolvane::padParam (0, vesk::tolvane::slot::aSize);

    // A controller map with one knob on CC cc linked to param; no "name" when name is empty.
    juce::File writeMap (const juce::String& fileName, const juce::String& name, int cc = 7,
                         const juce::String& param = "output")
    {
        // The file name and the "name" inside are set apart, because the menu falls back from one
        // to the other. The texts are put into the JSON unescaped, so they must not contain quotes
        // or backslashes.
        const auto file = MidiMap::controllersFolder().getChildFile (fileName + ".veskmap");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (R"({ "veskmap": 1, )" + (name.isEmpty() ? juce::String() : "\"name\": \"" + name + "\", ")
                              + R"("controller": { "controls": [ { "id": "knob", "cc": )" + juce::String (cc) + R"( } ] },
                                  "templates": [ { "product": "*", "assign": [ { "control": "knob", "param": ")" + param + R"(" } ] } ] })");
        return file;
    }

    // The id is 0 for headings, separators and submenus, and -1 for lines that only inform.
    struct Row
    {
        juce::String text;
        int id;
        bool enabled, ticked;
    };

    struct LinksMenu : ::testing::Test
    {
        // Building also searches the Controllers folder and fills controllerMapFiles. The map
        // items index that list, so a test calls this before it picks a map, even when it ignores
        // the entries.
        std::vector<MenuEntry> build (bool canOpenPorts = false)
        {
            return walk (buildMidiLinksMenu (*rig.processor, canOpenPorts));
        }

        // Hands an id to the handler as if it had been chosen, without checking that the menu
        // offers it. That allows stale and unknown ids to be tried.
        void pick (int id, const std::function<void()>& openPorts = nullptr)
        {
            handleMidiLinksResult (*rig.processor, id, say, openPorts);
        }

        // The disabled lines that list links, in menu order.
        static juce::StringArray linkLines (const std::vector<MenuEntry>& entries)
        {
            // Starts after the first heading and stops at the next one, CONTROLLER. With no links
            // it returns the single line saying so.
            juce::StringArray lines;
            for (size_t i = 1; i < entries.size() && ! entries[i].header; ++i)
                lines.add (entries[i].text);
            return lines;
        }

        FollowUpRig rig;
        SayFunction say = [this] (const juce::String& text) { rig.said.add (text); };
    };

    // Sets the PATH that started programs are looked up in, for the test's length.
    struct ScopedPath
    {
        // The old value is copied into a String before setenv runs, as the pointer from getenv
        // need not stay valid after the change.
        explicit ScopedPath (const juce::File& folder) : previous (std::getenv ("PATH"))
        {
            setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
        }
        // The environment belongs to the whole process, so it has to be put back even when an
        // assertion leaves the scope early.
        ~ScopedPath() { setenv ("PATH", previous.toRawUTF8(), 1); }

        juce::String previous;
    };
} // namespace

TEST_F (LinksMenu, EveryEntryInOrderWithNothingLearned)
{
    const auto entries = topLevel (buildMidiLinksMenu (*rig.processor, false));
    // Items that could do nothing at this point are greyed and not left out, so the order stays
    // the same. Eight pads from note 36 end at 36 + 7 = 43. The channel items are missing because
    // only the top level is listed.
    const std::vector<Row> expected {
        { "Right-click any knob or switch > MIDI LEARN", 0, true, false },
        { "Nothing learned yet", -1, false, false },
        { "CONTROLLER", 0, true, false },
        { "No controller maps yet (Music / Quessel / Controllers)", -1, false, false },
        { "NONE  -  unload the controller map", 2000, false, false },
        { "UNDO the last MIDI map change", 2001, false, false },
        { "Show the Controllers folder", 2002, true, false },
        { "", 0, true, false },
        { "THE KIT: notes 36 .. 43 (C1 .. G1) play pads 1 .. 8; any other note, the selected pad at its pitch", -1, false, false },
        { "PROGRAM CHANGE picks a factory preset (switch it off below)", -1, false, false },
        { "Forget all MIDI learn", 1, false, false },
        { "", 0, true, false },
        { "MIDI SETTINGS  (kept with the project)", 0, true, false },
        { "LISTENS ON:  OMNI", 0, true, false },
        { "PROGRAM CHANGE PICKS PRESETS", 1020, true, true },
        { "PORTS: the host's (in a DAW or any host, the host routes MIDI)", -1, false, false },
    };

    // Checked first, since the loop indexes both lists by the same number.
    ASSERT_EQ (entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (entries[i].text, expected[i].text) << i;
        EXPECT_EQ (entries[i].id, expected[i].id) << entries[i].text;
        EXPECT_EQ (entries[i].enabled, expected[i].enabled) << entries[i].text;
        EXPECT_EQ (entries[i].ticked, expected[i].ticked) << entries[i].text;
    }
    EXPECT_TRUE (entries[0].header && entries[2].header && entries[12].header);
    EXPECT_TRUE (entries[7].separator && entries[11].separator);
    EXPECT_TRUE (entries[13].hasSubMenu);

    // The channels: OMNI, then 1 to 16, the current one ticked.
    const auto all = walk (buildMidiLinksMenu (*rig.processor, true));
    // The pointers lead into all, so that vector must stay unchanged while they are used.
    std::vector<const MenuEntry*> channels;
    for (const auto& e : all)
        if (e.depth == 1)
            channels.push_back (&e);
    // OMNI and 16 channels. The id is 1000 plus the channel, with 0 for OMNI.
    ASSERT_EQ (channels.size(), 17u);
    EXPECT_EQ (channels[0]->text, "OMNI  (every channel)");
    EXPECT_EQ (channels[0]->id, 1000);
    EXPECT_TRUE (channels[0]->ticked);
    EXPECT_EQ (channels[16]->text, "CHANNEL 16");
    EXPECT_EQ (channels[16]->id, 1016);

    // In the standalone application, PORTS opens its device dialog.
    const auto* ports = findId (all, 1041);
    ASSERT_NE (ports, nullptr);
    EXPECT_EQ (ports->text, "PORTS ...  (the standalone's audio and MIDI devices)");
    EXPECT_TRUE (ports->enabled);
}

TEST_F (LinksMenu, ListsAtMost48Links)
{
    // Both sides of the limit: 48 links fill it with no extra line, 49 add "... and 1 more" and 60
    // add "... and 12 more".
    for (const int count : { 1, 48, 49, 60 })
    {
        std::vector<MidiMap::Link> links;
        // CC n goes to target n, so the number in a line also tells which link it came from.
        for (int n = 0; n < count; ++n)
            links.push_back (ccLink (1, n, n));
        setLinks (*rig.processor, links);

        const auto lines = linkLines (build());
        const int listed = juce::jmin (count, 48);
        // Has to stop the test on a mismatch, because the fixed line numbers below rely on it.
        ASSERT_EQ (lines.size(), listed + (count > 48 ? 1 : 0)) << count;
        EXPECT_EQ (lines[0], "CC 0  ch 1   >   " + rig.processor->describeMidiTarget (0));
        EXPECT_EQ (lines[listed - 1], "CC " + juce::String (listed - 1) + "  ch 1   >   "
                                          + rig.processor->describeMidiTarget (listed - 1));
        if (count > 48)
        {
            EXPECT_EQ (lines[48], "... and " + juce::String (count - 48) + " more");
        }
        EXPECT_TRUE (findId (build(), forgetAllItem)->enabled);
    }

    // A controller map's links come after the user's, marked.
    setLinks (*rig.processor, { noteLink (2, 60, target::nextPad) });
    writeMap ("Knobs", "Knobs", 7, "padX");
    // The search has to run before the pick, otherwise item 2010 has no file to stand for.
    build();
    pick (firstMapItem);
    // Note 60 is written as C3, in line with note 36 as C1 in the menu's text about the kit.
    EXPECT_EQ (linkLines (build()), juce::StringArray ("NOTE C3  ch 2   >   NEXT PAD", "CC 7  ch 1   >   PAD X   (MAP)"));
}

TEST_F (LinksMenu, ListsTheFittingMapsAndTicksTheLoadedOne)
{
    // 281 maps: the first 280 in natural order; names from the file when "name" is
    // missing or blank.
    for (int n = 1; n <= 281; ++n)
        writeMap ("MAP " + juce::String (n), n == 2 ? juce::String() : "Map " + juce::String (n));
    writeMap ("MAP 2 BLANK", "  ");
    // This map is for another product, so it must not be counted or listed, although it lies in a
    // subfolder that is searched as well.
    MidiMap::controllersFolder().getChildFile ("Sub").getChildFile ("other.veskmap")
        .replaceWithText (R"({ "veskmap": 1, "templates": [ { "product": "SOMETHING ELSE" } ] })");

    auto entries = build();
    // 281 numbered maps and the blank one. The list keeps all 282, and only the menu is cut.
    EXPECT_EQ (rig.map().controllerMapFiles.size(), 282u);
    EXPECT_EQ (find (entries, "No controller maps yet (Music / Quessel / Controllers)"), nullptr);
    ASSERT_NE (findId (entries, 2010), nullptr);
    // Natural order puts 2 before 10. The blank map takes the place after MAP 2, so from index 3
    // on the map with number n is at index n, and the last item, 2010 + 279, is Map 279.
    EXPECT_EQ (findId (entries, 2010)->text, "Map 1");
    EXPECT_EQ (findId (entries, 2011)->text, "MAP 2");
    EXPECT_EQ (findId (entries, 2012)->text, "MAP 2 BLANK");
    EXPECT_EQ (findId (entries, 2289)->text, "Map 279");
    // Maps 280 and 281 are found but have no item, which keeps the map ids below 2290.
    EXPECT_EQ (findId (entries, 2290), nullptr);
    for (int id = 2010; id < 2290; ++id)
        EXPECT_FALSE (findId (entries, id)->ticked);

    // Loaded: ticked by its exact name; the header names it.
    pick (2010);
    // Texts are put in capitals for display, while the name itself keeps its case. The tick
    // compares the name as it was read.
    EXPECT_EQ (rig.last(), "CONTROLLER  |  MAP 1  |  1 CONTROLS");
    entries = build();
    EXPECT_TRUE (findId (entries, 2010)->ticked);
    EXPECT_FALSE (findId (entries, 2011)->ticked);
    EXPECT_NE (find (entries, "CONTROLLER  |  MAP 1"), nullptr);
    EXPECT_TRUE (findId (entries, unloadItem)->enabled);
    EXPECT_TRUE (findId (entries, undoMapItem)->enabled);

    rig.map().controllerMapName = "MAP 1";
    EXPECT_FALSE (findId (build(), 2010)->ticked) << "case counts";
}

TEST_F (LinksMenu, ForgetAllThenUndoBringsEverythingBack)
{
    setLinks (*rig.processor, { ccLink (1, 20, aKnob), noteLink (1, 60, target::nextPad) });
    writeMap ("Knobs", "Knobs", 7, "padX");
    build();
    pick (firstMapItem);
    const auto before = rig.map().getLinks();
    // Two links of the user's and one from the map.
    ASSERT_EQ (before.size(), 3u);

    pick (forgetAllItem);
    EXPECT_EQ (rig.last(), "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU");
    EXPECT_TRUE (rig.map().getLinks().empty());
    // Forgetting everything also unloads the controller map. A name left behind would show a map
    // as loaded that has no links.
    EXPECT_TRUE (rig.map().controllerMapName.isEmpty());
    EXPECT_FALSE (findId (build(), forgetAllItem)->enabled);
    EXPECT_TRUE (rig.map().defaultFile().existsAsFile());

    // The snapshot covers the links and the map's name together, so one undo restores both.
    pick (undoMapItem);
    EXPECT_EQ (rig.last(), "MIDI  |  UNDONE  |  KNOBS");
    EXPECT_EQ (rig.map().getLinks(), before);
    EXPECT_EQ (rig.map().controllerMapName, "Knobs");
    // There is only one level: undoing uses the snapshot up, and there is no redo.
    EXPECT_FALSE (findId (build(), undoMapItem)->enabled);

    // A stale UNDO finds no snapshot: nothing changes and nothing is said.
    const int said = rig.said.size();
    pick (undoMapItem);
    EXPECT_EQ (rig.said.size(), said);
    EXPECT_EQ (rig.map().getLinks(), before);
}

TEST_F (LinksMenu, UnloadKeepsTheUsersLinks)
{
    setLinks (*rig.processor, { ccLink (1, 20, aKnob) });
    writeMap ("Knobs", "Knobs", 7, "padX");
    build();
    pick (firstMapItem);

    pick (unloadItem);
    EXPECT_EQ (rig.last(), "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU");
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
    // Unloading picks the links by this flag, so the ones the user learned are kept.
    EXPECT_FALSE (rig.map().getLinks()[0].fromController);
    EXPECT_TRUE (rig.map().controllerMapName.isEmpty());
    EXPECT_FALSE (findId (build(), unloadItem)->enabled);

    pick (undoMapItem);
    // The user's link and the one from the map, which comes back without reading the file again.
    EXPECT_EQ (rig.map().getLinks().size(), 2u);

    // With the map file blocked every change says it was not saved.
    rig.blockMapFile();
    // From here each pick starts from what the last one left: the undo needs the snapshot of the
    // unload, and forgetting needs the links that the undo restored. All of them take effect in
    // memory despite the failed save.
    pick (unloadItem);
    EXPECT_EQ (rig.last(), "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU  |  NOT SAVED");
    pick (undoMapItem);
    EXPECT_EQ (rig.last(), "MIDI  |  UNDONE  |  KNOBS  |  NOT SAVED");
    pick (forgetAllItem);
    EXPECT_EQ (rig.last(), "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU  |  NOT SAVED");
    build();
    pick (firstMapItem);
    EXPECT_EQ (rig.last(), "CONTROLLER  |  KNOBS  |  1 CONTROLS  |  NOT SAVED");
}

TEST_F (LinksMenu, AMapThatNoLongerParsesOrIsRefusedChangesNothing)
{
    setLinks (*rig.processor, { ccLink (1, 20, aKnob) });
    const auto file = writeMap ("Knobs", "Knobs");
    const auto newer = writeMap ("Newer", "Newer");
    // In natural order Knobs becomes item 2010 and Newer item 2011. The files are altered only
    // after this search, so the list stays valid while the contents change.
    build();
    ASSERT_EQ (rig.map().controllerMapFiles.size(), 2u);
    const auto before = rig.map().getLinks();

    // Cut off in the middle of the object. The file is read again when picked, so the error
    // appears then and not while the menu is built.
    file.replaceWithText ("{ \"veskmap\": 1, ");
    pick (firstMapItem);
    EXPECT_TRUE (rig.last().startsWith ("CONTROLLER  |  NOT A VESK MAP: ")) << rig.last();
    // Something must follow the prefix, so that the user learns why the file was refused.
    EXPECT_GT (rig.last().length(), juce::String ("CONTROLLER  |  NOT A VESK MAP: ").length());
    EXPECT_EQ (rig.last(), rig.last().toUpperCase());

    // The brackets are balanced this time, but they hold a hundred nested arrays and not a map
    // object.
    file.replaceWithText (juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100));
    pick (firstMapItem);
    EXPECT_TRUE (rig.last().startsWith ("CONTROLLER  |  NOT A VESK MAP: ")) << rig.last();

    // The format number is 2 where the other maps have 1. It gets a message of its own, as the
    // file is not broken and an update would help.
    newer.replaceWithText (R"({ "veskmap": 2, "templates": [ { "product": "*" } ] })");
    pick (firstMapItem + 1);
    EXPECT_EQ (rig.last(), "CONTROLLER  |  MADE FOR A NEWER VESK: UPDATE THIS PRODUCT");

    EXPECT_EQ (rig.map().getLinks(), before);
    // A failed load must not take a snapshot either, because that would replace the undo of the
    // last real change.
    EXPECT_FALSE (rig.map().undoTree.isValid());

    // An item beyond what the search found does nothing.
    const int said = rig.said.size();
    // The list holds two files, so index 2 is just past its end.
    pick (firstMapItem + 2);
    EXPECT_EQ (rig.said.size(), said);
}

TEST_F (LinksMenu, ChannelAndProgramChange)
{
    // 1000 + 10. The text that follows always names both settings, although one pick changes only
    // one of them.
    pick (1010);
    EXPECT_EQ (rig.processor->listenChannel.load(), 10);
    EXPECT_EQ (rig.last(), "MIDI  |  CHANNEL 10  |  PROGRAM CHANGE ON");
    auto entries = build();
    EXPECT_NE (find (entries, "LISTENS ON:  10"), nullptr);
    EXPECT_TRUE (findId (entries, 1010)->ticked);
    EXPECT_FALSE (findId (entries, 1000)->ticked);

    // The item is a switch: it inverts the present state, which starts as on, and leaves the
    // channel at 10.
    pick (programChangeItem);
    EXPECT_FALSE (rig.processor->programChange.load());
    EXPECT_EQ (rig.last(), "MIDI  |  CHANNEL 10  |  PROGRAM CHANGE OFF");
    EXPECT_FALSE (findId (build(), programChangeItem)->ticked);

    pick (omniItem);
    // Listening on every channel is stored as 0, so it is never a real channel number.
    EXPECT_EQ (rig.processor->listenChannel.load(), 0);
    EXPECT_EQ (rig.last(), "MIDI  |  CHANNEL OMNI  |  PROGRAM CHANGE OFF");
    EXPECT_NE (find (build(), "LISTENS ON:  OMNI"), nullptr);

    // Ids the menu never offers change nothing.
    const int said = rig.said.size();
    // Next to the offered ids: 1017 follows channel 16, 1019 and 1021 surround program change,
    // 1040 and 1042 surround PORTS, 2003 and 2009 lie in the gap before the maps, and 2290 follows
    // the last possible map.
    for (const int id : { -1, 2, 999, 1017, 1019, 1021, 1040, 1042, 2003, 2009, 2290, 5000 })
        pick (id);
    EXPECT_EQ (rig.said.size(), said);
    EXPECT_EQ (rig.processor->listenChannel.load(), 0);
    EXPECT_FALSE (rig.processor->programChange.load());
}

TEST_F (LinksMenu, PortsOpensTheStandalonesDialogWhenThereIsOne)
{
    int opened = 0;
    pick (portsItem, [&opened] { ++opened; });
    EXPECT_EQ (opened, 1);
    EXPECT_EQ (rig.last(), "MIDI  |  PORTS");

    // Without a function to call, as in a host, the handler must not try to call it. The text is
    // still said.
    pick (portsItem);
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI  |  PORTS", "MIDI  |  PORTS"));
}

TEST_F (LinksMenu, AWaitingLearnIsCancelledAndNoMenuIsBuilt)
{
    writeMap ("Knobs", "Knobs");
    armLearn (rig.map(), aKnob);
    // With a learn waiting, this call only cancels it and returns before anything is built. The
    // null anchor therefore never has a menu to carry.
    showMidiLinks (*rig.processor, nullptr, say, nullptr);
    EXPECT_EQ (rig.map().learnTarget.load(), -1);
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI LEARN  |  CANCELLED"));
    // The map written above would be in this list if the folder had been searched.
    EXPECT_TRUE (rig.map().controllerMapFiles.empty()) << "no search ran";
}

TEST_F (LinksMenu, ShowsTheControllersFolderThroughXdgOpen)
{
    // The processor wrote its product description there; the folder goes, so the
    // item has to make it again.
    const auto folder = MidiMap::controllersFolder();
    // Asserted, because the later check that the folder exists would prove nothing if it had never
    // gone.
    ASSERT_TRUE (folder.deleteRecursively());
    TempFolder bin;

    // No xdg-open to be found: the folder is made and the text said all the same.
    {
        // The folder is still empty, and as the only entry in PATH it hides any xdg-open installed
        // on the machine.
        const ScopedPath path (bin.get());
        pick (showFolderItem);
    }
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (rig.said, juce::StringArray ("CONTROLLER  |  THE CONTROLLERS FOLDER"));

    // The path reaches xdg-open as its one argument, never through a shell.
    const auto record = bin / "arguments.txt";
    const auto fake = bin / "xdg-open";
    // The script writes the number of its arguments and then each one on a line of its own. It
    // names /bin/sh in full and uses printf, which shells have built in, because PATH leads only
    // to this folder.
    fake.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + "'\n",
                          false, false, "\n");
    ASSERT_TRUE (fake.setExecutePermission (true));
    {
        const ScopedPath path (bin.get());
        pick (showFolderItem);
    }
    // The program runs on its own after the pick returns, so the test waits up to five seconds for
    // the first full line. The short pump after it leaves time for the rest.
    ASSERT_TRUE (pumpUntil ([&] { return record.existsAsFile() && record.loadFileAsString().contains ("\n"); }, 5000));
    pump (100);
    // A count of 1 shows that the path was not split. The end is trimmed so that the last line
    // break does not add an empty line.
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()),
               juce::StringArray ("1", folder.getFullPathName()));
    EXPECT_EQ (rig.said.size(), 2);

    // A home whose name a shell would run.
    const auto oddHome = bin / "it's $(touch pwned) \"here\"";
    ASSERT_TRUE (oddHome.createDirectory());
    // The old record would satisfy the wait below at once, before the second run had written
    // anything.
    record.deleteFile();
    {
        const juce::String previousHome (std::getenv ("HOME"));
        // Set before the pick, because the handler works out the Controllers folder from the home
        // folder at that moment. It is put back straight afterwards, so the rest of the process
        // sees the old one.
        setenv ("HOME", oddHome.getFullPathName().toRawUTF8(), 1);
        const ScopedPath path (bin.get());
        pick (showFolderItem);
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    }
    ASSERT_TRUE (pumpUntil ([&] { return record.existsAsFile() && record.loadFileAsString().contains ("\n"); }, 5000));
    pump (100);
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()),
               juce::StringArray ("1", oddHome.getFullPathName() + "/Music/Quessel/Controllers"));
    // A shell would create the file in its working directory, so both likely places are checked.
    EXPECT_FALSE ((bin / "pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}
