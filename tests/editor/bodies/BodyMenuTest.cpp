// The BODY menu walked as built, and each choice carried out on a real processor with
// the context the menu took when it opened: the parts it puts on, the undo steps, the
// files SAVE THIS PART writes (always inside the part folder) and what is said.
#include "editor/bodies/BodyMenu.h"

#include "tests/editor/support/EditorRig.h"
#include "tests/support/MenuWalker.h"
#include "tests/support/Parts.h"

#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

// The paths of the ticked items, each as "SUBMENU > TEXT".
juce::StringArray ticked (const juce::PopupMenu& menu)
{
    juce::StringArray out;
    for (const auto& e : walk (menu))
        if (e.ticked)
            out.add (e.path);
    return out;
}

// The file name and the name stored inside are given separately, so a test can make them differ
// and see which one is used. The file is returned so that a test can spoil or delete it
// afterwards.
juce::File writeUserPart (const juce::String& fileName, const juce::String& partName, const Part& part)
{
    const auto file = getUserPartFolder().getChildFile (fileName);
    EXPECT_TRUE (savePartFile (file, partName, part)) << fileName;
    return file;
}

struct BodyMenu : ::testing::Test
{
    int stepCount() { return p.undoManager.getUndoDescriptions().size(); }
    // Takes a new context on every call, so the menu shows the selected pad and its parts as they
    // stand at that moment.
    juce::PopupMenu menuFor (int body) { return buildBodyMenu (bodyMenuContext (p, body), p.held); }

    FreshMusicFolder music;
    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
    const std::vector<NamedPart>& library = getFactoryParts();
};

//==============================================================================
TEST_F (BodyMenu, TheMenuOfAnEmptyBody)
{
    // MY PARTS is switched off here because the fresh music folder holds no part files; the test
    // with written files below expects it enabled.
    const juce::StringArray expected {
        "[PAD 1  |  BODY A  |  CARDBOARD BOX]",
        "> IDEAL", "> METAL", "> MACHINES", "> TRANSIT", "> WATER", "> GLASS", "> SKIN", "> WOOD", "> WIRE",
        "> MY PARTS (off)",
        "--",
        "1 MAKE A PART FROM A RECORDING ...",
        "2 SAVE THIS PART TO MY PARTS",
        "3 COPY A ONTO B",
    };
    const auto menu = menuFor (0);
    EXPECT_EQ (menuLines (menu, true), expected);
    EXPECT_EQ (ticked (menu), juce::StringArray ("IDEAL > CARDBOARD BOX"));
    // Factory ids count up from firstFactoryPartItem in library order, so the first id belongs to
    // library[0], the part an untouched body carries.
    EXPECT_EQ (findId (walk (menu), firstFactoryPartItem)->path, "IDEAL > CARDBOARD BOX");

    // Body B of another pad: its own header and copy item.
    p.held.selectedPad = 6;
    // Index 6 reads as PAD 7 in the header. The tick has to follow the part to its own family's
    // submenu.
    p.held.parts[6][1] = library[20];
    const auto other = menuLines (menuFor (1), true);
    EXPECT_EQ (other[0], "[PAD 7  |  BODY B  |  " + library[20].name + "]");
    EXPECT_EQ (other[other.size() - 1], "3 COPY B ONTO A");
    EXPECT_EQ (ticked (menuFor (1)), juce::StringArray (library[20].family + " > " + library[20].name));
}

TEST_F (BodyMenu, EveryFactoryPartSitsInItsFamilyUnderItsLibraryNumber)
{
    const auto entries = walk (menuFor (0));
    int items = 0;
    // Counts the items inside submenus whose ids lie in the factory range. Together with the loop
    // below, which finds each id once by its library number, an equal count leaves no room for a
    // doubled or stray item.
    for (const auto& entry : entries)
        if (entry.depth == 1 && entry.id >= firstFactoryPartItem && entry.id < firstUserPartItem)
            ++items;
    EXPECT_EQ (items, (int) library.size());

    int last = firstFactoryPartItem - 1; // within a family, library order
    juce::String family;
    for (size_t i = 0; i < library.size(); ++i)
    {
        const auto* item = findId (entries, firstFactoryPartItem + (int) i);
        ASSERT_NE (item, nullptr) << i;
        EXPECT_EQ (item->path, library[i].family + " > " + library[i].name);
        EXPECT_TRUE (item->enabled);
    }
    for (const auto& entry : entries)
        if (entry.depth == 1 && ! entry.header)
        {
            // The path's first piece is the submenu. When it changes, the lower bound starts
            // again, because ids follow the library and not the order of the families, so a later
            // family may begin at a smaller id than the one before reached.
            const auto itsFamily = entry.path.upToFirstOccurrenceOf (" > ", false, false);
            if (itsFamily != family)
                last = firstFactoryPartItem - 1;
            family = itsFamily;
            EXPECT_GT (entry.id, last) << entry.path;
            last = entry.id;
        }
}

TEST_F (BodyMenu, MyPartsListsTheFilesAndATickOnlyEverGoesToTheFactorysName)
{
    writeUserPart ("TIN.part", "TIN", library[3].part);
    writeUserPart ("CARDBOARD BOX.part", "CARDBOARD BOX", library[4].part);
    // Saved as a proper part first and then overwritten with plain text. The item still appears,
    // and as "broken" rather than the "x" it was saved with, so the list goes by file names and
    // does not need the contents to be readable.
    writeUserPart ("broken.part", "x", library[4].part).replaceWithText ("not a part"); // listed all the same

    // The user's CARDBOARD BOX on the body ticks the factory item, never the file's.
    p.held.parts[0][0] = { "CARDBOARD BOX", "MINE", library[4].part };
    const auto entries = walk (menuFor (0));
    const auto* mine = find (entries, "MY PARTS");
    ASSERT_NE (mine, nullptr);
    EXPECT_TRUE (mine->enabled);
    juce::StringArray items;
    for (const auto& entry : entries)
        if (entry.path.startsWith ("MY PARTS > "))
            items.add (juce::String (entry.id) + " " + entry.text + (entry.ticked ? " *" : ""));
    // Ids follow the sorted file list, which ignores case: "broken" comes before "CARDBOARD BOX"
    // and takes the first user id.
    EXPECT_EQ (items, juce::StringArray ({ "5000 broken", "5001 CARDBOARD BOX", "5002 TIN" }));
    EXPECT_EQ (ticked (menuFor (0)), juce::StringArray ("IDEAL > CARDBOARD BOX"));

    // Names are compared exactly: another case ticks nothing.
    p.held.parts[0][0].name = "Cardboard Box";
    EXPECT_TRUE (ticked (menuFor (0)).isEmpty());
}

//==============================================================================
TEST_F (BodyMenu, AFactoryPartGoesOnThePadAndBodyOfTheMenuAsOneStep)
{
    e.selectPad (3);
    const auto context = bodyMenuContext (p, 1);
    e.selectPad (0); // the choice keeps to the pad the menu was opened on

    // Id firstFactoryPartItem + 9 stands for library[9]. The context was taken on pad index 3, so
    // the part goes there although pad 0 is selected by now, and the undo label calls that pad 4.
    e.bodyMenuChosen (firstFactoryPartItem + 9, context);
    EXPECT_EQ (p.held.parts[3][1].name, library[9].name);
    EXPECT_TRUE (samePart (p.held.parts[3][1].part, library[9].part));
    EXPECT_EQ (p.held.parts[0][1].name, library[0].name);
    EXPECT_EQ (e.statusText, "PART  |  " + library[9].name + " ON B");
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("PART  " + library[9].name + " ON 4 B"));
    p.undoManager.undo();
    EXPECT_EQ (p.held.parts[3][1].name, library[0].name);
}

TEST_F (BodyMenu, AUserPartIsReadFromTheFileTheMenuShowed)
{
    // The file is called DRUM but stores the name OLD DRUM, which lets the last check tell the two
    // apart.
    const auto drum = writeUserPart ("DRUM.part", "OLD DRUM", library[12].part);
    const auto tin = writeUserPart ("TIN.part", "TIN", library[7].part);
    const auto context = bodyMenuContext (p, 0);
    // The context carries the file list itself, in sorted order; an item's id less
    // firstUserPartItem is an index into it.
    ASSERT_EQ (context.userParts, juce::Array<juce::File> ({ drum, tin }));

    // A file that came since does not shift the items' meaning.
    writeUserPart ("ANVIL.part", "ANVIL", library[2].part);
    e.bodyMenuChosen (firstUserPartItem + 1, context);
    EXPECT_EQ (p.held.parts[0][0].name, "TIN");
    EXPECT_EQ (p.held.parts[0][0].family, "MINE");
    EXPECT_TRUE (samePart (p.held.parts[0][0].part, library[7].part));
    EXPECT_EQ (e.statusText, "PART  |  TIN ON A");

    // The name is the one stored in the file.
    e.bodyMenuChosen (firstUserPartItem + 0, context);
    EXPECT_EQ (p.held.parts[0][0].name, "OLD DRUM");
    // One undo step for each of the two choices.
    EXPECT_EQ (stepCount(), 2);
}

TEST_F (BodyMenu, AUserPartFileGoneOrSpoiltMeanwhileDoesNothing)
{
    const auto gone = writeUserPart ("GONE.part", "GONE", library[12].part);
    const auto spoilt = writeUserPart ("SPOILT.part", "SPOILT", library[12].part);
    const auto context = bodyMenuContext (p, 0);
    ASSERT_TRUE (gone.deleteFile());
    // Well-formed XML whose part text cannot be read, so this file fails later than the missing
    // one: it opens, but yields no part.
    ASSERT_TRUE (spoilt.replaceWithText ("<VESK_TOLVANE_PART name=\"SPOILT\" part=\"nonsense\"/>"));

    // The list is sorted, so k = 0 is GONE and k = 1 is SPOILT. Neither may put on a part, add an
    // undo step or say anything.
    for (int k = 0; k < 2; ++k)
        e.bodyMenuChosen (firstUserPartItem + k, context);
    EXPECT_EQ (p.held.parts[0][0].name, library[0].name);
    EXPECT_EQ (stepCount(), 0);
    EXPECT_TRUE (e.statusText.isEmpty());
}

TEST_F (BodyMenu, CopyPutsThisBodysPartOnTheOtherAsOneStepEvenWhenItIsThere)
{
    e.selectPad (2);
    p.held.parts[2][0] = library[15];
    p.heldChanged();

    e.bodyMenuChosen (bodyCopyPartItem, bodyMenuContext (p, 0));
    EXPECT_EQ (p.held.parts[2][1].name, library[15].name);
    EXPECT_TRUE (samePart (p.held.parts[2][1].part, library[15].part));
    EXPECT_EQ (e.statusText, "PART  |  COPIED  |  UNDO TAKES IT BACK");
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("PART  " + library[15].name + " ON 3 B"));

    // Body B already carries this part, yet the copy still counts as a step, so each choice from
    // the menu has one undo to match it.
    e.bodyMenuChosen (bodyCopyPartItem, bodyMenuContext (p, 0)); // the same again
    EXPECT_EQ (stepCount(), 2);

    // From B onto A.
    p.held.parts[2][1] = library[30];
    e.bodyMenuChosen (bodyCopyPartItem, bodyMenuContext (p, 1));
    EXPECT_EQ (p.held.parts[2][0].name, library[30].name);
    // Labels run newest first, so index 0 is the copy just made.
    EXPECT_EQ (undoLabels (p.undoManager)[0], "PART  " + library[30].name + " ON 3 A");
}

TEST_F (BodyMenu, SaveTwiceWritesTheNameThenTheNextNumberInBrackets)
{
    const auto before = p.held.parts[0][0];
    const auto context = bodyMenuContext (p, 0);

    e.bodyMenuChosen (bodySavePartItem, context);
    EXPECT_EQ (e.statusText, "SAVED  |  CARDBOARD BOX  |  MY PARTS");
    // The same context serves twice: the free name is looked for at the moment of saving, so the
    // second save finds CARDBOARD BOX.part and moves on to (2).
    e.bodyMenuChosen (bodySavePartItem, context);
    EXPECT_EQ (e.statusText, "SAVED  |  CARDBOARD BOX(2)  |  MY PARTS");
    EXPECT_EQ (userPartFileNames(), juce::StringArray ({ "CARDBOARD BOX(2).part", "CARDBOARD BOX.part" }));

    // Each file holds the part under its own name; the body keeps its part, its name and
    // the history.
    NamedPart second;
    // Reads the second file back, because the name stored inside must carry the number too;
    // otherwise both files would load as parts of the same name.
    ASSERT_TRUE (loadPartFile (getUserPartFolder().getChildFile ("CARDBOARD BOX(2).part"), second));
    EXPECT_EQ (second.name, "CARDBOARD BOX(2)");
    EXPECT_EQ (second.part.count, before.part.count);
    EXPECT_EQ (p.held.parts[0][0].name, before.name);
    EXPECT_EQ (p.held.parts[0][0].family, before.family);
    EXPECT_EQ (stepCount(), 0);

    // The drawer lists both at once.
    juce::StringArray mine;
    // Header rows carry no part of their own, so they are skipped before the family is compared.
    for (const auto& row : e.drawerView.rows)
        if (! row.header && row.part.family == "MINE")
            mine.add (row.part.name);
    EXPECT_EQ (mine, juce::StringArray ({ "CARDBOARD BOX(2)", "CARDBOARD BOX" })); // "(" sorts before "."
}

TEST_F (BodyMenu, SaveKeepsEveryNameDirectlyInsideThePartFolder)
{
    // Each case gives the body's part name, the files already in the folder and the file name
    // expected without its ending. Separators and leading dots or tildes are dropped, and a name
    // with nothing left, such as "..", becomes MY PART. A taken name that ends in a bracketed
    // number counts on from it, ROOM(3) to ROOM(4), while LONG (WET) has no number there and gets
    // (2) added.
    const struct
    {
        const char* name;
        juce::StringArray taken;
        const char* file;
    } cases[] = {
        { "A/B", {}, "AB" },
        { "A\\B", {}, "AB" },
        { "~x", {}, "x" },
        { "~/x", {}, "x" },
        { "..", {}, "MY PART" },
        { "../../PARTS", {}, "PARTS" },
        { "", {}, "MY PART" },
        { "", { "MY PART.part" }, "MY PART(2)" },
        { ".hidden", {}, "hidden" },
        { "HIT #2", {}, "HIT #2" }, // kept as recordings' names keep it
        { "ROOM(3)", { "ROOM(3).part" }, "ROOM(4)" },
        { "LONG (WET)", { "LONG (WET).part" }, "LONG (WET)(2)" },
    };

    const auto folder = getUserPartFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts each case with an empty folder; otherwise a file from an earlier case, such as
        // x.part from "~x", would count as taken and push "~/x" on to x(2).
        FreshMusicFolder::wipe();
        ASSERT_TRUE (folder.createDirectory().wasOk());
        for (const auto& taken : c.taken)
            ASSERT_TRUE (folder.getChildFile (taken).replaceWithText ("taken"));
        p.held.parts[0][1] = { c.name, "MINE", library[5].part };

        e.bodyMenuChosen (bodySavePartItem, bodyMenuContext (p, 1));
        EXPECT_EQ (e.statusText, "SAVED  |  " + juce::String (c.file) + "  |  MY PARTS");
        // The folder must hold the files that were there and one more. They are sorted with case
        // respected, to match the order in which userPartFileNames gives them.
        auto expected = c.taken;
        expected.add (juce::String (c.file) + ".part");
        expected.sort (false);
        EXPECT_EQ (userPartFileNames(), expected);
        NamedPart saved;
        EXPECT_TRUE (loadPartFile (folder.getChildFile (juce::String (c.file) + ".part"), saved));
        EXPECT_EQ (saved.name, c.file);
        for (const auto& taken : c.taken) // nothing there is written over
            EXPECT_EQ (folder.getChildFile (taken).loadFileAsString(), "taken");
        // Only the file gets the cleaned name; the part on the body keeps the name it had,
        // characters and all.
        EXPECT_EQ (p.held.parts[0][1].name, c.name);
    }
    // Nothing landed in the home folder or beside the part folder.
    EXPECT_FALSE (home.getChildFile ("x.part").exists());
    // The search does not go into subfolders, so the file saved in the part folder itself is not
    // found here.
    EXPECT_TRUE (folder.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.part").isEmpty());
}

TEST_F (BodyMenu, ASaveThatCannotWriteSaysNotSaved)
{
    const auto folder = getUserPartFolder();
    // A case makes saving impossible with spoil and undoes that with mend. bindsRoot tells whether
    // the obstacle also stops a process running as root.
    struct Case
    {
        const char* what;
        bool bindsRoot;
        std::function<void()> spoil, mend;
    };
    const Case cases[] = {
        { "a file where the folder should be", true,
          [&] { ASSERT_TRUE (folder.getParentDirectory().createDirectory().wasOk()); folder.replaceWithText ("in the way"); },
          [&] { folder.deleteFile(); } },
        { "a read-only folder", false,
          [&] { ASSERT_TRUE (folder.createDirectory().wasOk()); chmod (folder.getFullPathName().toRawUTF8(), 0555); },
          [&] { chmod (folder.getFullPathName().toRawUTF8(), 0755); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The skip comes before spoil, so a case that is passed over leaves nothing to mend.
        if (! c.bindsRoot && geteuid() == 0)
            continue; // root writes into read-only folders
        FreshMusicFolder::wipe();
        c.spoil();
        // The row count is taken after spoiling and just before the save, so any row the failed
        // save added to the drawer would show.
        const auto rows = e.drawerView.rows.size();
        e.bodyMenuChosen (bodySavePartItem, bodyMenuContext (p, 0));
        EXPECT_EQ (e.statusText, "NOT SAVED  |  CARDBOARD BOX  |  MY PARTS");
        EXPECT_EQ (e.drawerView.rows.size(), rows);
        EXPECT_EQ (p.held.parts[0][0].name, library[0].name);
        EXPECT_EQ (stepCount(), 0);
        // The checks above are EXPECTs, which do not leave the test, so the folder is put right
        // even when one of them fails.
        c.mend();
    }
}

TEST_F (BodyMenu, ADismissedMenuAndUnknownIdsDoNothing)
{
    writeUserPart ("TIN.part", "TIN", library[7].part);
    const auto context = bodyMenuContext (p, 0);
    // 0 is what a popup menu returns when it is dismissed. The others lie just outside what is
    // valid: 4 follows the last of the fixed items, library.size() is one past the last factory
    // part, and firstUserPartItem + 1 is one past the only file in the context.
    for (const int id : { 0, 4, 99, 999, firstFactoryPartItem + (int) library.size(), firstUserPartItem + 1, -1 })
    {
        SCOPED_TRACE (id);
        e.bodyMenuChosen (id, context);
        EXPECT_EQ (stepCount(), 0);
        EXPECT_TRUE (e.statusText.isEmpty());
        // A null chooser shows that no id was taken for MAKE A PART, which would have opened a
        // file dialog.
        EXPECT_EQ (e.chooser, nullptr);
    }
    // The folder still holds only the file written at the start, so no id was taken for a save
    // either.
    EXPECT_EQ (userPartFileNames(), juce::StringArray ("TIN.part"));
}

} // namespace
