// The panel's target and TEMPLATES menus walked as built and their results handled, and
// the save dialog's result: what each writes, says and leaves alone, and a templates file
// that cannot be written reported as such.
#include "tests/pad/panel/PanelRig.h"

#include "tests/support/MenuWalker.h"

#include "core/params/ParamSpec.h"
#include "pad/templates/TemplateFile.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using vesk::pad::Panel;
using vesk::pad::Template;
using namespace vesk::tolvane;

// Drives the panel's two menus and its save dialog without opening either on screen. Menus are
// built with targetMenu or templatesMenu and flattened by the walker into entries with text, id,
// tick and depth; the chosen id is then passed straight to targetChosen, templateChosen or
// templateNamed. Target ids are list position + 1, as are factory template ids, while user
// templates count from 1000 and their deletions from 2000. Results are read back from the engine,
// the key faces, the templates file and the rig's recorded messages and MIDI asks. Comparing
// engine.changes before and after a call shows that it wrote nothing.
juce::String nameOf (int index)
{
    return getParamSpec (index).name.toUpperCase();
}

// Only the first axis target is filled in, which is enough to tell apart two templates that share
// a name.
Template yours (const char* name, const char* x)
{
    Template t;
    t.name = name;
    t.t[0] = x;
    return t;
}

// Keeps list order and repeated names, so a comparison also catches a wrong order or a twin left
// behind.
juce::StringArray namesIn (const std::vector<Template>& list)
{
    juce::StringArray names;
    for (const auto& t : list)
        names.add (t.name);
    return names;
}

TEST (PanelTargetMenu, InAxesTheSlotsHeadingMidiLearnNothingAndThePadsGroups)
{
    PanelRig rig;
    const char* headings[] { "X (left / right)", "Y (down / up)", "Z (scroll, Option-drag)", "W (Shift+scroll, Shift-drag)" };
    const char* letters[] { "X", "Y", "Z", "W" };
    for (int slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto top = topLevel (rig->targetMenu (slot));
        // Four fixed rows and at least one group: the fixed indices below would read past the end
        // of a shorter menu.
        ASSERT_GE (top.size(), 5u);
        EXPECT_TRUE (top[0].header);
        EXPECT_EQ (top[0].text, headings[slot]);
        EXPECT_EQ (top[1].id, Panel::midiLearnItem);
        EXPECT_EQ (top[1].text, "MIDI LEARN " + juce::String (letters[slot]) + "  -  right-click the pad for all four");
        EXPECT_EQ (top[2].id, Panel::nothingItem);
        EXPECT_EQ (top[2].text, "NOTHING");
        // Every axis of the opening pad has a target, so the empty choice is unticked for all four
        // slots.
        EXPECT_FALSE (top[2].ticked);
        EXPECT_TRUE (top[3].separator);

        juce::StringArray groups;
        for (size_t i = 4; i < top.size(); ++i)
        {
            EXPECT_TRUE (top[i].hasSubMenu);
            groups.add (top[i].text);
        }
        EXPECT_EQ (groups, (juce::StringArray { "PAD 1", "PAD 2", "PAD 3", "PAD 4", "PAD 5", "PAD 6", "PAD 7", "PAD 8",
                                                "PLAY", "CASE", "OUTPUT" }));
    }

    // Each target once, as its position + 1, ticked where the slot points; all enabled.
    const auto all = walk (rig->targetMenu (1));
    const auto& targets = rig.engine().setup.targets;
    int items = 0;
    for (const auto& e : all)
    {
        EXPECT_TRUE (e.enabled) << e.text;
        // Depth 1 is inside a group's submenu; the heading, the fixed rows and the group names
        // themselves lie at depth 0.
        if (e.depth == 1)
        {
            ++items;
            // Undoes the + 1 of the id; the range is asserted before the position is used as an
            // index.
            const auto t = e.id - 1;
            ASSERT_TRUE (t >= 0 && t < (int) targets.size());
            EXPECT_EQ (e.text, targets[(size_t) t]->getName (40).toUpperCase());
            EXPECT_EQ (e.ticked, t == rig.pad.targetOf ("p1ADecay")) << e.text;
        }
    }
    EXPECT_EQ (items, (int) targets.size());

    // padParam counts pads from 0 while the captions and parameter ids count from 1, so 2 here is
    // PAD 3 and p3ASize.
    const auto pad3 = find (all, "PAD 3 > " + nameOf (padParam (2, slot::aSize)));
    ASSERT_NE (pad3, nullptr);
    EXPECT_EQ (pad3->id, rig.pad.targetOf ("p3ASize") + 1);
    EXPECT_NE (find (all, "CASE > " + nameOf (global::spaceSize)), nullptr);
    EXPECT_NE (find (all, "PLAY > " + nameOf (global::swing)), nullptr);
    EXPECT_NE (find (all, "OUTPUT > " + nameOf (global::output)), nullptr);
}

TEST (PanelTargetMenu, InCornersTheCornerHeadingAndNoMidiLearn)
{
    PanelRig rig;
    rig.click (rig->modeKey); // no corner targets yet
    const auto top = topLevel (rig->targetMenu (0));
    // The same slot number means another letter in each mode: slot 0 is X among the axes but W
    // among the corners, and slot 3 is W there and Z here.
    EXPECT_EQ (top[0].text, "CORNER W");
    EXPECT_EQ (findId (top, Panel::midiLearnItem), nullptr);
    // With no MIDI LEARN row, NOTHING moves up from row 2 to row 1.
    EXPECT_EQ (top[1].id, Panel::nothingItem);
    EXPECT_TRUE (top[1].ticked);
    EXPECT_EQ (topLevel (rig->targetMenu (3))[0].text, "CORNER Z");
    EXPECT_EQ (topLevel (rig->targetMenu (9))[0].text, "CORNER Z"); // a slot out of range is clamped
}

TEST (PanelTargetMenu, GroupWordsThatAreAllEmptyGiveAFlatListAndMixedOnesAnOther)
{
    // In the third row, targets 0, 1 and 2 have no word and gather under OTHER, while target 3
    // onwards goes under LATER.
    const struct
    {
        const char* name;
        std::function<juce::String (int)> groupOf;
        juce::StringArray submenus; // empty: the targets lie flat in the menu
    } rows[] = {
        { "no group function", {}, {} },
        { "every word empty", [] (int) { return juce::String(); }, {} },
        { "some words empty", [] (int t) { return t < 3 ? juce::String() : juce::String ("LATER"); }, { "OTHER", "LATER" } },
        { "one word", [] (int) { return juce::String ("ALL"); }, { "ALL" } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // The rig runs this change after installing its own grouping, so the row's function
        // replaces it; the first row's empty function leaves no grouping at all.
        PanelRig rig ({}, [&] (vesk::pad::Engine::Setup& setup) { setup.groupOf = r.groupOf; });
        const auto top = topLevel (rig->targetMenu (0));
        juce::StringArray submenus;
        int flat = 0;
        // Rows 0 to 3 are the heading, MIDI LEARN, NOTHING and the separator; targets or groups
        // start at 4.
        for (size_t i = 4; i < top.size(); ++i)
        {
            if (top[i].hasSubMenu)
                submenus.add (top[i].text);
            else
                ++flat;
        }
        EXPECT_EQ (submenus, r.submenus);
        // Flat and grouped never mix: either every target is a plain row or none is.
        EXPECT_EQ (flat, r.submenus.isEmpty() ? (int) rig.engine().setup.targets.size() : 0);
        if (r.submenus.isEmpty())
        {
            EXPECT_EQ (top[4].id, 1); // in list order
        }
    }
}

TEST (PanelTargetMenu, AChoiceClosesTheTouchWritesTheSlotForTheModeAndEmptiesTheTemplate)
{
    PanelRig rig;
    auto& engine = rig.engine();

    // Moving the dot and ticking opens a touch, so the choice below arrives in the middle of one.
    rig.pad.moveAxis (0, 0.7f);
    rig.pad.tick();
    ASSERT_TRUE (engine.touchOpen);
    const auto grit = rig.pad.targetOf ("p1Grit");
    rig->targetChosen (2, grit + 1);
    EXPECT_FALSE (engine.touchOpen);
    EXPECT_TRUE (rig.pad.host.balanced());
    EXPECT_EQ (engine.axisTarget (2), grit);
    EXPECT_EQ (engine.templateName(), "");
    EXPECT_EQ (rig->targetKeys[2].getButtonText(), "Z   1 GRIT");

    // The ticked one again is still written, and the template emptied again.
    engine.set ("template", "THE BODY");
    // The template name was put back just before, as the first choice had already emptied it and
    // the check would otherwise prove nothing.
    rig->targetChosen (2, grit + 1);
    EXPECT_EQ (engine.axisTarget (2), grit);
    EXPECT_EQ (engine.templateName(), "");

    // NOTHING, and a number past the list, both leave the slot empty.
    for (const int result : { (int) Panel::nothingItem, (int) engine.setup.targets.size() + 1, 50000 })
    {
        // Fills the slot again before each result, so an empty slot can only come from the result
        // being tried.
        rig->targetChosen (1, rig.pad.targetOf ("p1Hard") + 1);
        rig->targetChosen (1, result);
        EXPECT_EQ (rig.pad.pad()["t1"].toString(), "") << result;
        EXPECT_EQ (rig->targetKeys[1].getButtonText(), "Y   -");
    }

    // In CORNERS the corner's key is written, the axes left alone.
    rig.click (rig->modeKey);
    // Slot 3 now writes c3, and t3 keeps the target it had as an axis.
    rig->targetChosen (3, grit + 1);
    EXPECT_EQ (rig.pad.pad()["c3"].toString(), "p1Grit");
    EXPECT_EQ (rig.pad.pad()["t3"].toString(), "p1ABright");

    // Dismissed: nothing at all.
    const auto changes = engine.changes;
    // A JUCE popup menu returns 0 when dismissed; negative results are treated the same way.
    rig->targetChosen (0, 0);
    rig->targetChosen (0, -1);
    EXPECT_EQ (engine.changes, changes);
}

TEST (PanelTargetMenu, MidiLearnAsksForTheOneAxisAtItsKeyAndChangesNothing)
{
    PanelRig rig;
    const auto changes = rig.engine().changes;
    rig->targetChosen (3, Panel::midiLearnItem);
    ASSERT_EQ (rig.asks.size(), 1u);
    EXPECT_EQ (rig.asks[0].slots, std::vector<int> { 3 });
    EXPECT_EQ (rig.asks[0].label, "PAD W");
    // Compared by address: the anchor is the very key of the slot that was asked for.
    EXPECT_EQ (rig.asks[0].anchor, &rig->targetKeys[3]);
    EXPECT_EQ (rig.engine().changes, changes);

    rig->onMidi = nullptr;
    rig->targetChosen (0, Panel::midiLearnItem); // no hook: nothing, and no crash
    // The MIDI LEARN id must be caught before ids are read as targets, since a number past the
    // list would empty the slot.
    EXPECT_EQ (rig.engine().axisTarget (0), rig.pad.targetOf ("p1ASize"));
}

TEST (PanelTemplatesMenu, TheFactoryTwelveThenYoursWithTheirDeletionsThenSave)
{
    PanelRig rig;
    {
        const auto top = topLevel (rig->templatesMenu ({}));
        // 1 + 12 + 1 + 1 rows; with no user templates, neither YOURS nor the delete submenu
        // appears.
        ASSERT_EQ (top.size(), 15u); // heading, twelve, separator, save
        EXPECT_TRUE (top[0].header);
        EXPECT_EQ (top[0].text, "PAD TEMPLATES");
        const auto& factory = rig.engine().setup.factoryTemplates;
        ASSERT_EQ (factory.size(), 12u);
        for (int k = 0; k < 12; ++k)
        {
            const auto& e = top[(size_t) k + 1];
            EXPECT_EQ (e.id, k + 1);
            // The last four factory templates, positions 8 to 11, are the CORNERS ones and carry
            // the suffix.
            EXPECT_EQ (e.text, factory[(size_t) k].name + (k >= 8 ? "   (CORNERS)" : ""));
            EXPECT_EQ (e.ticked, k == 0) << e.text; // THE BODY
        }
        EXPECT_EQ (top[9].text, "FOUR OBJECTS   (CORNERS)");
        EXPECT_TRUE (top[13].separator);
        EXPECT_EQ (top[14].id, Panel::saveItem);
        EXPECT_EQ (top[14].text, "SAVE THIS PAD AS A TEMPLATE...");
        EXPECT_EQ (find (top, "YOURS"), nullptr);
    }

    // A user template named like the factory one is ticked with it.
    const std::vector<Template> mine { yours ("KICKS", "p1Hard"), yours ("THE BODY", "p1Grit") };
    const auto all = walk (rig->templatesMenu (mine));
    const auto yoursHeading = find (all, "YOURS");
    ASSERT_NE (yoursHeading, nullptr);
    EXPECT_TRUE (yoursHeading->header);
    EXPECT_EQ (findId (all, 1000)->text, "KICKS");
    EXPECT_FALSE (findId (all, 1000)->ticked);
    // Ticks go by name alone, so both entries called THE BODY are ticked although their targets
    // differ.
    EXPECT_TRUE (findId (all, 1001)->ticked);
    EXPECT_TRUE (findId (all, 1)->ticked);
    // The deletion id is 2000 plus the same list position that the applying id adds to 1000.
    EXPECT_EQ (find (all, "DELETE ONE OF YOURS > KICKS")->id, 2000);
    EXPECT_EQ (find (all, "DELETE ONE OF YOURS > THE BODY")->id, 2001);
    EXPECT_FALSE (findId (all, 2001)->ticked);
    for (const auto& e : all)
        EXPECT_TRUE (e.enabled) << e.text;
}

TEST (PanelTemplatesMenu, ApplyingAFactoryOrAUserTemplateIsUndoableAndNamesIt)
{
    PanelRig rig;
    auto& engine = rig.engine();
    auto& undo = rig.pad.processor.undoManager;

    // Opens a fresh transaction, so the single undo below takes back the template and nothing
    // earlier.
    undo.beginNewTransaction ("TEMPLATE");
    // Id 12 is position 11, the last factory template.
    rig->templateChosen (12, {}); // DROP OUT
    EXPECT_TRUE (engine.isCorners());
    EXPECT_EQ (rig.said[0], "PAD  |  DROP OUT");
    EXPECT_EQ (rig->modeKey.getButtonText(), "CORNERS");
    EXPECT_EQ (rig->targetKeys[1].getButtonText(), "X   2 LEVEL");
    undo.undo();
    EXPECT_EQ (engine.templateName(), "THE BODY");
    EXPECT_FALSE (engine.isCorners());

    // A user template comes from the copy the menu was built with, whatever the file holds now.
    rig->templateChosen (1001, { yours ("A", "p1Hard"), yours ("B", "p1Grit") });
    EXPECT_EQ (engine.templateName(), "B");
    EXPECT_EQ (engine.axisTarget (0), rig.pad.targetOf ("p1Grit"));
    EXPECT_EQ (rig.said[1], "PAD  |  B");

    // Results that name nothing change nothing.
    const auto changes = engine.changes;
    // The edges of each range: 13 is just past the twelve, 999 just below the first user id, and
    // 1002 and 2002 just past a list of two.
    for (const int result : { 0, -4, 13, 999, 1002, 2002 })
        rig->templateChosen (result, { yours ("A", "p1Hard"), yours ("B", "p1Grit") });
    EXPECT_EQ (engine.changes, changes);
    EXPECT_EQ (rig.said.size(), 2);
}

TEST (PanelTemplatesMenu, DeletingRemovesEveryTwinFromTheFileAsItIsNowAndKeepsThePad)
{
    PanelRig rig;
    const auto file = rig.templatesFile();
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ yours ("A", "p1Hard"), yours ("TWIN", "p1Grit") }, file));
    const auto menuCopy = rig.engine().userTemplates();

    // Written since the menu was built: kept, except the twin of the name deleted.
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ yours ("A", "p1Hard"), yours ("TWIN", "p1Grit"), yours ("C", "p1Felt"),
                                                 yours ("TWIN", "p1Hand") },
                                               file));
    // Gives the pad the name about to be deleted, so the last check shows that deletion leaves it
    // in place.
    rig.engine().set ("template", "TWIN");
    // 2001 is position 1 of the menu's copy and yields only the name TWIN; the removal works on
    // the file's present list, which is why C survives.
    rig->templateChosen (2001, menuCopy);
    EXPECT_EQ (namesIn (rig.engine().userTemplates()), (juce::StringArray { "A", "C" }));
    EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD  |  TEMPLATE DELETED");
    EXPECT_EQ (rig.engine().templateName(), "TWIN");
}

TEST (PanelTemplatesMenu, SavingPutsTheNameInUpperCaseAtTheEndWithThePadAsItIs)
{
    PanelRig rig;
    auto& engine = rig.engine();
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ yours ("MY PAD", "p1Hard"), yours ("OTHER", "p1Grit") }, rig.templatesFile()));
    engine.applyTemplate (engine.setup.factoryTemplates[8], false); // FOUR OBJECTS
    // The template went to the engine directly, so the panel is brought up to date by hand.
    rig->refresh();

    // Trimmed and put in upper case, the name matches the existing MY PAD, which is dropped and
    // added anew at the end, after OTHER.
    rig->templateNamed (1, "  my pad ");
    const auto list = engine.userTemplates();
    EXPECT_EQ (namesIn (list), (juce::StringArray { "OTHER", "MY PAD" }));
    const auto& saved = list.back();
    EXPECT_TRUE (saved.corners);
    EXPECT_EQ (saved.c[0], "p1ASize");
    EXPECT_EQ (saved.c[3], "p1ABright");
    EXPECT_EQ (saved.t[0], ""); // written empty by the template, kept as text
    EXPECT_EQ (saved.down, (std::array<bool, 4> { false, false, true, false }));
    EXPECT_EQ (engine.templateName(), "MY PAD");
    EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD  |  SAVED AS MY PAD");

    // Cancelled, dismissed or blank: nothing written, nothing said.
    const auto bytes = rig.templatesFile().loadFileAsString();
    // The first two pairs have a good name but no confirmation, the last two a confirmation but no
    // name; both are needed to save.
    const std::pair<int, const char*> unsaved[] { { 0, "KEPT" }, { -1, "KEPT" }, { 1, "   " }, { 1, "" } };
    for (const auto& [result, typed] : unsaved)
        rig->templateNamed (result, typed);
    EXPECT_EQ (rig.templatesFile().loadFileAsString(), bytes);
    EXPECT_EQ (rig.said.size(), 1);
}

TEST (PanelTemplatesMenu, AFileThatCannotBeWrittenIsReportedAndTheSaveNamesNothing)
{
    PanelRig rig ({}, [] (vesk::pad::Engine::Setup& setup) {
        // A folder where the file should be: nothing can replace it.
        setup.userTemplateFile.getChildFile ("in the way").createDirectory();
    });
    auto& engine = rig.engine();

    // The pad takes the new name only once the file is written, so a failed save leaves THE BODY.
    rig->templateNamed (1, "NEW ONE");
    EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD  |  COULD NOT SAVE THE TEMPLATES FILE");
    EXPECT_EQ (engine.templateName(), "THE BODY");

    // Deleting rewrites the file too, so it fails with the same message.
    rig->templateChosen (2000, { yours ("GONE", "p1Hard") });
    EXPECT_EQ (rig.said[1], "PAD  |  COULD NOT SAVE THE TEMPLATES FILE");
    EXPECT_TRUE (rig.templatesFile().isDirectory());
}

} // namespace
