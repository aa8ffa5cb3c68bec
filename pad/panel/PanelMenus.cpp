// The panel's pop-ups: each slot's target menu, the TEMPLATES menu with its save dialog,
// and the SHAPE and RATE choices. Their results arrive later, when the panel may have
// been closed, so every show keeps only a weak reference to it.
#include "pad/panel/Panel.h"

#include "pad/engine/SettingKeys.h"

#include <algorithm>
#include <utility>

namespace vesk::pad
{

namespace
{
// JUCE answers 0 for a menu closed without a choice, so item ids start at 1 and anything lower can
// be dropped.
constexpr int firstFactoryItem = 1;

const char* const couldNotSave = "PAD  |  COULD NOT SAVE THE TEMPLATES FILE";

juce::String axisHeading (int slot)
{
    // Indexed by slot. The hints restate the gestures coded in mouseDown and mouseWheelMove
    // (Option or a bare scroll for Z, Shift for W), so a changed gesture needs its hint changed
    // too.
    static constexpr const char* hints[] { " (left / right)", " (down / up)", " (scroll, Option-drag)",
                                           " (Shift+scroll, Shift-drag)" };
    return juce::String (axisLetter (slot)) + hints[juce::jlimit (0, 3, slot)];
}

// Returns at once and onResult runs later, so whatever it captures must outlive the caller's
// locals: copies, or a SafePointer for the panel.
void showAt (juce::PopupMenu menu, juce::Component& anchor, std::function<void (int)> onResult)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor), std::move (onResult));
}

// An exact, case-sensitive match; the entries that stay keep their order. The name must not refer
// into the list itself, whose strings are moved about during the removal.
void removeNamed (std::vector<Template>& list, const juce::String& name)
{
    list.erase (std::remove_if (list.begin(), list.end(), [&] (const Template& t) { return t.name == name; }),
                list.end());
}
} // namespace

//==============================================================================
juce::PopupMenu Panel::targetMenu (int slot)
{
    // Clamped before use, because the slot picks letters, hints and keys by index.
    slot = juce::jlimit (0, 3, slot);
    const bool corners = engine.isCorners();
    const int current = engine.target (slot);

    juce::PopupMenu menu;
    menu.addSectionHeader (corners ? "CORNER " + juce::String (cornerLetter (slot)) : axisHeading (slot));
    // Learning is offered per axis only; in CORNERS a slot stands for a corner, which is no single
    // axis.
    if (! corners)
        menu.addItem (midiLearnItem, "MIDI LEARN " + juce::String (axisLetter (slot)) + "  -  right-click the pad for all four");
    menu.addItem (nothingItem, "NOTHING", true, current < 0);
    menu.addSeparator();

    // Groups in the order their first target comes up, each with its targets in list order.
    struct Group
    {
        juce::String word;
        // Indexes into setup.targets, not positions within the group, so a target's menu id does
        // not depend on how the menu is grouped.
        std::vector<int> members;
    };
    std::vector<Group> groups;
    const auto& targets = engine.setup.targets;
    for (int i = 0; i < (int) targets.size(); ++i)
    {
        // A null entry is left out but still counts, so later targets keep ids that match their
        // place in the list.
        if (targets[(size_t) i] == nullptr)
            continue;
        const auto word = engine.setup.groupOf ? engine.setup.groupOf (i) : juce::String();
        // Groups are matched by word, not by adjacency: targets worded A, B, A give A with 0 and
        // 2, then B with 1.
        auto group = std::find_if (groups.begin(), groups.end(), [&] (const Group& g) { return g.word == word; });
        // The insertion may move the vector's storage, so the iterator is taken from its return
        // value.
        if (group == groups.end())
            group = groups.insert (groups.end(), Group { word, {} });
        group->members.push_back (i);
    }

    const auto addTargets = [&] (juce::PopupMenu& into, const Group& group) {
        // The id is the index plus one, since 0 means no choice; targetChosen takes the one off
        // again. MIDI LEARN and NOTHING need ids outside the range 1 to targets.size().
        for (const int i : group.members)
            into.addItem (i + 1, targetName (i), true, i == current);
    };
    // A lone group without a word means the targets are not grouped, so they go straight into the
    // menu instead of under a single OTHER.
    if (groups.size() == 1 && groups.front().word.isEmpty())
    {
        addTargets (menu, groups.front());
    }
    else
    {
        for (const auto& group : groups)
        {
            juce::PopupMenu items;
            addTargets (items, group);
            menu.addSubMenu (group.word.isEmpty() ? juce::String ("OTHER") : group.word, items);
        }
    }
    return menu;
}

void Panel::targetChosen (int slot, int result)
{
    if (result <= 0)
        return;
    slot = juce::jlimit (0, 3, slot);

    // Tested before the id is turned into an index, or it would be taken for a target. Learning
    // changes no setting, so the template name stays.
    if (result == midiLearnItem)
    {
        if (onMidi)
            onMidi ({ slot }, "PAD " + juce::String (axisLetter (slot)), &targetKeys[(size_t) slot]);
        return;
    }

    // Id 5 is target 4, and NOTHING becomes -1. Where targetAt gives null, an empty id is stored
    // below, which is how a slot without a target is written.
    const int chosen = result == nothingItem ? -1 : result - 1;
    const auto* named = engine.targetAt (chosen);

    // Any touch is closed while the slot still names its old target; the settings change only
    // after that.
    engine.endTouch();
    const auto& keys = settingKeys();
    // Each mode has its own four keys, so choosing a corner's target leaves the axis targets as
    // they were, and the other way round.
    engine.set (engine.isCorners() ? keys.c[(size_t) slot] : keys.t[(size_t) slot],
                named != nullptr ? named->getParameterID() : juce::String());
    engine.set (keys.templateName, juce::String()); // the pad no longer matches a template
    refresh();
}

void Panel::showTargetMenu (int slot)
{
    showAt (targetMenu (slot), targetKeys[(size_t) juce::jlimit (0, 3, slot)],
            [panel = SafePointer<Panel> (this), slot] (int result) {
                if (panel != nullptr)
                    panel->targetChosen (slot, result);
            });
}

//==============================================================================
juce::PopupMenu Panel::templatesMenu (const std::vector<Template>& yours)
{
    // The tick goes by name alone, so a factory template and one of the user's with the same name
    // are both ticked.
    const auto current = engine.templateName();

    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD TEMPLATES");
    const auto& factory = engine.setup.factoryTemplates;
    // templateChosen tells the kinds apart by id range, so the factory ids must stop short of
    // firstYoursItem; templates beyond that are not listed.
    for (int k = 0; k < (int) factory.size() && firstFactoryItem + k < firstYoursItem; ++k)
    {
        const auto& t = factory[(size_t) k];
        menu.addItem (firstFactoryItem + k, t.name + (t.corners ? "   (CORNERS)" : ""), true, t.name == current);
    }

    if (! yours.empty())
    {
        menu.addSectionHeader ("YOURS");
        juce::PopupMenu deletions;
        // The same limit for the user's own. The delete ids run on from firstDeleteItem just as
        // far, so saveItem must lie beyond the last of them.
        for (int i = 0; i < (int) yours.size() && firstYoursItem + i < firstDeleteItem; ++i)
        {
            const auto& name = yours[(size_t) i].name;
            menu.addItem (firstYoursItem + i, name, true, name == current);
            deletions.addItem (firstDeleteItem + i, name);
        }
        menu.addSubMenu ("DELETE ONE OF YOURS", deletions);
    }

    menu.addSeparator();
    menu.addItem (saveItem, "SAVE THIS PAD AS A TEMPLATE...");
    return menu;
}

// Sorts the result by the id ranges templatesMenu gave out. The ids are positions, so yours must
// be the very list that menu was built from.
void Panel::templateChosen (int result, const std::vector<Template>& yours)
{
    if (result < firstFactoryItem)
        return;

    // The message reads the name back from the engine, so it has to follow applyTemplate.
    const auto apply = [this] (const Template& t) {
        engine.applyTemplate (t, true);
        say ("PAD  |  " + engine.templateName());
        refresh();
    };

    const auto& factory = engine.setup.factoryTemplates;
    if (result < firstYoursItem)
    {
        if (const auto k = (size_t) (result - firstFactoryItem); k < factory.size())
            apply (factory[k]);
    }
    else if (result < firstDeleteItem)
    {
        if (const auto i = (size_t) (result - firstYoursItem); i < yours.size())
            apply (yours[i]);
    }
    else if (result < saveItem)
    {
        // The position holds only in the list the menu showed. From it comes the name, and the
        // name is what gets removed from the fresh list.
        const auto i = (size_t) (result - firstDeleteItem);
        if (i >= yours.size())
            return;
        // Read afresh, so a change made to the file since the menu was built survives;
        // every twin of the name goes with it.
        auto kept = engine.userTemplates();
        removeNamed (kept, yours[i].name);
        say (engine.writeUserTemplates (kept) ? "PAD  |  TEMPLATE DELETED" : couldNotSave);
        refresh();
    }
    else
    {
        // This only opens the dialog and returns; the saving happens in templateNamed once the
        // user answers.
        askTemplateName();
        refresh();
    }
}

void Panel::showTemplates()
{
    // One reading serves both the menu and its answer: the callback keeps its own copy, as a later
    // reading could put other templates at the same positions.
    auto yours = engine.userTemplates();
    auto menu = templatesMenu (yours);
    showAt (std::move (menu), templatesKey, [panel = SafePointer<Panel> (this), yours] (int result) {
        if (panel != nullptr)
            panel->templateChosen (result, yours);
    });
}

//==============================================================================
void Panel::askTemplateName()
{
    auto* window = new juce::AlertWindow ("SAVE THE PAD", "A name for this pad template", juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", "MY PAD", {});
    // The button's number becomes the modal result: templateNamed saves on 1 only, so CANCEL or
    // any other way out leaves the file alone.
    window->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->setAlwaysOnTop (true);

    // The window deletes itself once its callbacks have run.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [panel = SafePointer<Panel> (this), dialog = SafePointer<juce::AlertWindow> (window)] (int result) {
                                     // If the window has already gone there is no text to read;
                                     // the empty name passed instead makes templateNamed do
                                     // nothing.
                                     if (panel != nullptr)
                                         panel->templateNamed (result, dialog != nullptr ? dialog->getTextEditorContents ("name")
                                                                                         : juce::String());
                                 }),
                             true);
}

void Panel::templateNamed (int result, const juce::String& typed)
{
    // Names are stored trimmed and in capitals, so " my pad " and "My Pad" both become MY PAD and
    // replace one another.
    const auto name = typed.trim().toUpperCase();
    if (result != 1 || name.isEmpty())
        return;

    // A template of the same name is replaced by this one, at the end of the list.
    auto list = engine.userTemplates();
    removeNamed (list, name);

    const auto& keys = settingKeys();
    const auto pad = engine.settings();
    Template made;
    made.name = name;
    made.corners = engine.isCorners();
    // The targets of both modes are stored, not just those in use; the corners flag records which
    // mode the pad was in.
    for (size_t i = 0; i < 4; ++i)
    {
        made.t[i] = pad[keys.t[i]].toString();
        made.c[i] = pad[keys.c[i]].toString();
        made.down[i] = engine.cornerDown ((int) i);
    }
    list.push_back (made);

    // The pad takes the name only when the template is really there to come back to.
    if (engine.writeUserTemplates (list))
    {
        engine.set (keys.templateName, name);
        say ("PAD  |  SAVED AS " + name);
    }
    else
    {
        say (couldNotSave);
    }
    refresh();
}

//==============================================================================
juce::PopupMenu Panel::choiceMenu (const juce::String& heading, int current, int count, const char* (*nameOf) (int))
{
    // nameOf must accept 0 to count - 1. Ids are one higher than the choice, and choicePicked
    // undoes that.
    juce::PopupMenu menu;
    menu.addSectionHeader (heading);
    for (int i = 0; i < count; ++i)
        menu.addItem (i + 1, nameOf (i), true, i == current);
    return menu;
}

void Panel::choicePicked (int result, const std::function<void (int)>& onPick)
{
    if (result <= 0)
        return;
    if (onPick)
        onPick (result - 1);
    refresh();
}

juce::PopupMenu Panel::shapeMenu()
{
    // The count of six goes with the 0 to 5 clamp in shapePicked and with the shape numbers in
    // PanelPaint.cpp; change them together.
    return choiceMenu ("DRIVE SHAPE", engine.driveShape(), 6, driveShapeName);
}

void Panel::shapePicked (int result)
{
    choicePicked (result, [this] (int k) {
        engine.set (settingKeys().shape, juce::jlimit (0, 5, k));
        engine.driftStep = -1; // DRIFT glides afresh from the centre, even on the same shape
    });
}

juce::PopupMenu Panel::rateMenu()
{
    return choiceMenu ("ONE TURN TAKES", engine.driveRate(), 6, driveRateName);
}

void Panel::ratePicked (int result)
{
    choicePicked (result, [this] (int k) { engine.set (settingKeys().rate, juce::jlimit (0, 5, k)); });
}

void Panel::showChoice (juce::Button& key, juce::PopupMenu menu, void (Panel::*onResult) (int))
{
    // The ->* operator needs a plain pointer, hence getComponent(); the null test before it makes
    // that pointer valid for the call.
    showAt (std::move (menu), key, [panel = SafePointer<Panel> (this), onResult] (int result) {
        if (panel != nullptr)
            (panel.getComponent()->*onResult) (result);
    });
}

} // namespace vesk::pad
