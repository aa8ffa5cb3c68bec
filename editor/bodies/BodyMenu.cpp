// The BODY menu. Every part put on a body is one undo step that the processor names;
// saving makes none, since the body keeps its part and its name.
#include "editor/bodies/BodyMenu.h"

#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"
#include "editor/TolvaneEditor.h"
#include "editor/files/FileNames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vesk::tolvane
{

namespace
{

// The reference points into held, so it shows the new part as soon as that body's part is
// replaced; a caller that needs the old one afterwards must copy it.
const NamedPart& partOn (const Held& held, int pad, int body)
{
    return held.parts[clampPad (pad)][body == 0 ? 0 : 1];
}

} // namespace

BodyMenuContext bodyMenuContext (const VeskTolvaneProcessor& processor, int body)
{
    BodyMenuContext context;
    context.pad = processor.held.selectedPad;
    context.body = body == 0 ? 0 : 1;
    context.letter = context.body == 0 ? "A" : "B";
    context.userParts = VeskTolvaneProcessor::getUserPartFiles();
    return context;
}

// Item ids carry the choice back: a base plus an index, which bodyMenuChosen subtracts again. No
// id is 0, because the framework reports a menu dismissed without a choice as 0.
juce::PopupMenu buildBodyMenu (const BodyMenuContext& context, const Held& held)
{
    const auto& current = partOn (held, context.pad, context.body).name;

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD " + juce::String (context.pad + 1) + "  |  BODY " + context.letter + "  |  " + current);

    // One submenu per family, in the order each first comes in the library.
    std::vector<std::pair<juce::String, juce::PopupMenu>> families;
    const auto& library = getFactoryParts();
    for (size_t i = 0; i < library.size(); ++i)
    {
        const auto& part = library[i];
        // A linear search over a vector keeps the order of first appearance, which a sorted map
        // would lose. Parts of families X, Y, X make two submenus, the third part joining the
        // first.
        auto family = std::find_if (families.begin(), families.end(), [&] (const auto& f) { return f.first == part.family; });
        if (family == families.end())
            family = families.insert (families.end(), { part.family, juce::PopupMenu() });
        // The id counts through the whole library, not within the family: the third part gets 1002
        // whichever submenu holds it. The tick compares names alone, so a user part that shares a
        // factory part's name ticks that item too.
        family->second.addItem (firstFactoryPartItem + (int) i, part.name, true, part.name == current);
    }
    for (auto& [family, items] : families)
        menu.addSubMenu (family, std::move (items));

    juce::PopupMenu mine;
    for (int k = 0; k < context.userParts.size(); ++k)
        mine.addItem (firstUserPartItem + k, context.userParts.getReference (k).getFileNameWithoutExtension());
    // With no user files the submenu still shows, but disabled.
    menu.addSubMenu ("MY PARTS", std::move (mine), ! context.userParts.isEmpty());

    menu.addSeparator();
    menu.addItem (bodyMakePartItem, "MAKE A PART FROM A RECORDING ...");
    menu.addItem (bodySavePartItem, "SAVE THIS PART TO MY PARTS");
    menu.addItem (bodyCopyPartItem, context.body == 0 ? "COPY A ONTO B" : "COPY B ONTO A");
    return menu;
}

juce::File freePartFile (const juce::File& folder, const juce::String& partName)
{
    // The framework's numbering: "NAME(2)", "NAME(3)", ..., counting on from a number in
    // brackets that the name already ends in.
    return folder.getNonexistentChildFile (nameInsideFolder (partName, "MY PART"), ".part", true);
}

} // namespace vesk::tolvane

using namespace vesk::tolvane;

void VeskTolvaneEditor::showBodyMenu (int body, juce::Point<int> where)
{
    const auto context = bodyMenuContext (processor, body);
    const auto screen = braskView.localPointToGlobal (where);
    // The menu returns at once and answers later, when the editor may be gone or another pad
    // selected. The safe pointer covers the first, and the context captured by value covers the
    // second.
    buildBodyMenu (context, processor.held)
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screen.x, screen.y, 1, 1 }),
                        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), context] (int result) {
                            if (editor != nullptr)
                                editor->bodyMenuChosen (result, context);
                        });
}

// Tests the id ranges in turn, and a result of 0 matches none of them, so a dismissed menu changes
// nothing. With 5002, i is 4002, past the end of the library, so the next test takes it as user
// file 2. The ranges stay apart only while the library has at most 4000 parts.
void VeskTolvaneEditor::bodyMenuChosen (int result, const BodyMenuContext& context)
{
    const auto& library = getFactoryParts();
    const int other = context.body == 0 ? 1 : 0;

    if (const auto i = result - firstFactoryPartItem; i >= 0 && i < (int) library.size())
    {
        settleHistory();
        processor.setPart (context.pad, context.body, library[(size_t) i]);
        say ("PART  |  " + library[(size_t) i].name + " ON " + context.letter);
    }
    else if (const auto k = result - firstUserPartItem; k >= 0 && k < context.userParts.size())
    {
        // A file gone or spoilt since the menu opened does nothing at all.
        NamedPart part;
        if (! loadPartFile (context.userParts.getReference (k), part))
            return;
        // Comes after the load, so that a file that fails to load leaves the undo history
        // untouched as well.
        settleHistory();
        processor.setPart (context.pad, context.body, part);
        say ("PART  |  " + part.name + " ON " + context.letter);
    }
    else if (result == bodyMakePartItem)
    {
        chooseRecording (context.body);
    }
    else if (result == bodySavePartItem)
    {
        const auto& part = partOn (processor.held, context.pad, context.body);
        const auto folder = getUserPartFolder();
        const auto target = freePartFile (folder, part.name);
        // The name written into the file is the numbered one: when "TOM" is taken, the part is
        // stored as "TOM(2)", so the file and the part inside it agree.
        const auto name = target.getFileNameWithoutExtension();
        // The player asked for a file: one that cannot be written says so.
        if (! savePartFile (target, name, part.part))
        {
            say ("NOT SAVED  |  " + name + "  |  MY PARTS");
            return;
        }
        say ("SAVED  |  " + name + "  |  MY PARTS");
        drawerView.reload (VeskTolvaneProcessor::getUserPartFiles());
    }
    else if (result == bodyCopyPartItem)
    {
        const auto part = partOn (processor.held, context.pad, context.body); // a copy: setPart changes held
        settleHistory();
        processor.setPart (context.pad, other, part);
        say ("PART  |  COPIED  |  UNDO TAKES IT BACK");
    }
}
