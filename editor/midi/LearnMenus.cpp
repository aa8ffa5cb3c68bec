/*
 * Lets the user tie controls to MIDI controllers, with one pair of builder and handler for a
 * single target and one for a list. The builders read the map's links to decide which forget items
 * appear, and its learnTarget to decide on the cancel item. A pick goes through learn, forget or
 * cancel, which change the map first and then report on the status line. Picking learn only arms
 * the map for a target; the user must then move a control.
 */
#include "editor/midi/LearnMenus.h"
#include "midi/map/Learn.h"

#include <optional>

namespace vesk::tolvane::ui
{
namespace
{
    // The first link of target in the order of getLinks: user links before the
    // controller map's.
    std::optional<vesk::MidiMap::Link> firstLinkOf (const std::vector<vesk::MidiMap::Link>& links, int target)
    {
        // A target can have several links but the menu names just this one; forgetting works on
        // the target, not on the link shown.
        for (const auto& link : links)
            if (link.target == target)
                return link;
        return std::nullopt;
    }

    // Every kind of control shows its number after "CC ".
    juce::String linkedTo (const vesk::MidiMap::Link& link)
    {
        return "  (CC " + juce::String (link.number) + ", channel " + juce::String (link.channel) + ")";
    }

    void learn (VeskTolvaneProcessor& processor, int target, const juce::String& desc, const SayFunction& hook)
    {
        // The map holds the waiting target itself, so the learn outlasts the menu and a later menu
        // can offer to cancel it.
        armLearn (*processor.midiMap, target);
        sayIfSet (hook, "MIDI LEARN  |  " + desc + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    }

    void forget (VeskTolvaneProcessor& processor, int target, const juce::String& desc, const SayFunction& hook)
    {
        // The result tells whether the change was saved, and savedNote adds that to the message.
        const bool saved = processor.midiMap->forget (target);
        sayIfSet (hook, "MIDI  |  " + desc + "  |  FORGOTTEN" + savedNote (saved));
    }

    void cancel (VeskTolvaneProcessor& processor, const SayFunction& hook)
    {
        cancelLearn (*processor.midiMap);
        sayIfSet (hook, "MIDI LEARN  |  CANCELLED");
    }

    void addCancelWhileLearning (VeskTolvaneProcessor& processor, juce::PopupMenu& menu)
    {
        // A negative learnTarget means no learn waits; target 0 is a valid one, hence the test for
        // >= 0.
        if (processor.midiMap->learnTarget.load() >= 0)
            menu.addItem (cancelLearnItem, "CANCEL MIDI LEARN");
    }
} // namespace

juce::PopupMenu buildMidiMenuFor (VeskTolvaneProcessor& processor, const std::vector<int>& targets,
                                  const juce::String& label)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (label + "  |  MIDI");

    // Fetched once before the loop, so every item of this menu describes the same set of links.
    const auto links = processor.midiMap->getLinks();
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const auto desc = processor.describeMidiTarget (targets[i]);
        // Each target owns two ids whether or not it is linked, so ids do not shift: target 3 has
        // 106 for learn and 107 for forget.
        const int id = firstTargetItem + 2 * (int) i;
        menu.addItem (id, "MIDI LEARN " + desc + "  -  then move a knob or fader on your controller");
        if (const auto link = firstLinkOf (links, targets[i]))
            menu.addItem (id + 1, "FORGET MIDI " + desc + linkedTo (*link));
    }

    addCancelWhileLearning (processor, menu);
    return menu;
}

void handleMidiMenuFor (VeskTolvaneProcessor& processor, const std::vector<int>& targets, int result,
                        const SayFunction& hook)
{
    // Cancel has id 3, below firstTargetItem, so it must be handled before the range test that
    // drops lower ids.
    if (result == cancelLearnItem)
    {
        cancel (processor, hook);
        return;
    }
    if (result < firstTargetItem)
        return;

    // Integer division maps both ids of a pair to one target: 106 and 107 both give (6 or 7) / 2 =
    // 3.
    const auto i = (size_t) ((result - firstTargetItem) / 2);
    if (i >= targets.size())
        return;

    const int target = targets[i];
    const auto desc = processor.describeMidiTarget (target);
    // firstTargetItem is even, so odd ids are the forget items. An odd base would swap learn and
    // forget.
    if (result % 2 != 0)
        forget (processor, target, desc, hook);
    else
        learn (processor, target, desc, hook);
}

void showMidiMenuFor (VeskTolvaneProcessor& processor, std::vector<int> targets, const juce::String& label,
                      juce::Component* at, SayFunction say)
{
    // Built before the next statement moves targets into the callback; the handler needs that same
    // list in the same order to decode the id.
    const auto menu = buildMidiMenuFor (processor, targets, label);
    showMenuAt (menu, at, [&processor, targets = std::move (targets), say = std::move (say)] (int result)
    {
        handleMidiMenuFor (processor, targets, result, say);
    });
}

juce::PopupMenu buildMidiMenu (VeskTolvaneProcessor& processor, int target)
{
    const auto desc = processor.describeMidiTarget (target);
    const auto link = firstLinkOf (processor.midiMap->getLinks(), target);

    juce::PopupMenu menu;
    menu.addSectionHeader (desc + "  |  MIDI");
    menu.addItem (learnItem, "MIDI LEARN  -  then move a knob or fader on your controller");
    if (link)
        menu.addItem (forgetItem, "FORGET MIDI" + linkedTo (*link));
    addCancelWhileLearning (processor, menu);
    return menu;
}

void handleMidiMenu (VeskTolvaneProcessor& processor, int target, const juce::String& desc, int result,
                     const SayFunction& hook)
{
    switch (result)
    {
        case learnItem:       learn (processor, target, desc, hook); break;
        case forgetItem:      forget (processor, target, desc, hook); break;
        case cancelLearnItem: cancel (processor, hook); break;
        default:              break;
    }
}

void showMidiMenu (VeskTolvaneProcessor& processor, int target, juce::Component* at, SayFunction say)
{
    const auto menu = buildMidiMenu (processor, target);
    // The processor is captured by reference and must outlive the callback. The anchor check in
    // showMenuAt covers this only when at is a component that goes before the processor does.
    showMenuAt (menu, at, [&processor, target, desc = processor.describeMidiTarget (target), say = std::move (say)] (int result)
    {
        handleMidiMenu (processor, target, desc, result, say);
    });
}

} // namespace vesk::tolvane::ui
