// The message-thread follow-up of the audio block's MIDI stage, every 100 ms: learn
// hints, the report of a newly learned link, and the program change and the MIDI action
// that links left in the MIDI map's mailboxes.
#include "processor/VeskTolvaneProcessor.h"
#include "core/factory/FactoryPresets.h"
#include "pad/engine/Drive.h"
#include "ui/history/HistoryPanel.h"

#include <iterator>
#include <optional>

using namespace vesk::tolvane;

namespace
{
    enum class Hint { none, key, arrives, nothing };

    // Each hint comes at most once per learn; the key hint can come at any tick, the
    // waiting hint once hintDelayMs have passed since arming.
    Hint takeHint (vesk::MidiMap& map)
    {
        if (map.learnTarget.load() < 0)
            return Hint::none;

        if (! map.keyHinted && map.keysSeen.load() != map.keysSeenAtLearn)
        {
            map.keyHinted = true;
            return Hint::key;
        }

        if (! map.timeHinted)
        {
            // Unsigned, so the counter's wrap-around after 49 days changes nothing.
            const std::uint32_t waited = juce::Time::getMillisecondCounter() - map.learnStartMs;
            if (waited >= map.hintDelayMs)
            {
                map.timeHinted = true;
                return map.midiSeen.load() != map.midiSeenAtLearn ? Hint::arrives : Hint::nothing;
            }
        }
        return Hint::none;
    }

    // Where to look when no MIDI reaches the program, by what runs it.
    juce::String placeHint()
    {
        if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
            return "TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS";
        if (juce::PluginHostType().isAbletonLive())
            return "LIVE: ARM THIS TRACK OR SET MONITOR TO IN";
        return "CHECK YOUR CONTROLLER SENDS TO THIS TRACK";
    }

    // title: the processor's name, whose "VESK " the text leaves out.
    juce::String hintText (Hint hint, int listenChannel, juce::String title)
    {
        switch (hint)
        {
            case Hint::key:
                return "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO";
            case Hint::arrives:
                return "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO";
            case Hint::nothing:
                if (listenChannel >= 1 && listenChannel <= 16)
                    return "MIDI LEARN  |  NOTHING ON CHANNEL " + juce::String (listenChannel)
                           + "  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL";
                if (title.startsWithIgnoreCase ("VESK "))
                    title = title.substring (5);
                return "MIDI LEARN  |  NO MIDI REACHES " + title.toUpperCase() + "  |  " + placeHint();
            case Hint::none:
                break;
        }
        return {};
    }

    // The link a learn completed, from the report the audio thread left. The target is
    // not in the report: the audio thread wrote it into the user table of that source.
    std::optional<vesk::MidiMap::Link> takeLearnedLink (vesk::MidiMap& map)
    {
        const int report = map.learned.exchange (0);
        const int source = report / vesk::MidiMap::noteReport;
        const int slot = report % vesk::MidiMap::noteReport - 1;
        if (report <= 0 || source > 1 || slot < 0 || slot >= vesk::MidiMap::numControls)
            return std::nullopt;

        vesk::MidiMap::Link link; // absolute over the full range, as every learned link
        link.channel = slot / 128 + 1;
        link.number = slot % 128;
        link.source = source == 0 ? vesk::MidiMap::Source::cc : vesk::MidiMap::Source::note;
        const auto& table = source == 0 ? map.user.ccTarget : map.user.noteTarget;
        link.target = table[(size_t) slot].load() - 1;
        return link;
    }
} // namespace

void VeskTolvaneProcessor::timerCallback()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread())
        return;
    runMidi();
    landTake();
}

void VeskTolvaneProcessor::runMidi()
{
    if (midiMap == nullptr)
        return;
    auto& map = *midiMap;

    // MIDI moves enter the history before anything below can undo or name a step.
    midiMoves.settle();

    const auto hint = takeHint (map);

    juce::String learnedText;
    if (const auto link = takeLearnedLink (map))
    {
        const bool saved = map.saveDefault();
        learnedText = "MIDI  |  " + describeMidiTarget (link->target) + "  <  " + vesk::MidiMap::describeControl (*link)
                      + (saved ? "" : "  |  NOT SAVED");
    }

    // One exchange each, so every posted item is taken exactly once.
    const int action = map.postedAction.exchange (-1);
    const int program = map.postedProgram.exchange (-1);

    if (learnedText.isNotEmpty())
        say (learnedText);
    if (hint != Hint::none)
        say (hintText (hint, listenChannel.load(), getName()));

    // The program number as received: program 0 is the first factory preset.
    if (program >= 0 && program < (int) getFactoryPresets().size())
    {
        loadFactoryPreset (program);
        say ("MIDI  |  PROGRAM " + juce::String (program) + "  |  " + held.presetName.toUpperCase());
    }

    if (action >= 0 && action < vesk::MidiMap::numActions)
        runAction (action);
}

juce::String VeskTolvaneProcessor::describeMidiTarget (int target) const
{
    if (target >= 0 && target < numParams)
        return getParamSpec (target).name.toUpperCase();
    if (target >= target::padX && target < numTargets)
        return "PAD " + juce::String (vesk::pad::axisLetter (target - target::padX));
    return target >= vesk::MidiMap::firstAction ? getMidiActionName (target - vesk::MidiMap::firstAction) : juce::String();
}

juce::String VeskTolvaneProcessor::getMidiActionName (int action)
{
    static const char* const names[] = { "RANDOM", "NEXT PRESET", "PREVIOUS PRESET", "NEXT PAD",
                                         "PLAY / STOP (STANDALONE)", "TIDE ON / OFF", "REC IN", "UNDO", "REDO" };
    static_assert (std::size (names) == vesk::MidiMap::numActions);
    return action >= 0 && action < vesk::MidiMap::numActions ? juce::String (names[action]) : juce::String();
}

void VeskTolvaneProcessor::runAction (int action)
{
    const int numPresets = (int) getFactoryPresets().size();
    // The mailbox holds the action's place among the actions.
    switch (target::firstAction + action)
    {
        case target::random:
            rollRequested = true; // the editor rolls as its RANDOM key does
            break;

        case target::nextPreset:
        case target::previousPreset:
        {
            const bool next = target::firstAction + action == target::nextPreset;
            loadFactoryPreset (next ? (held.program + 1) % numPresets : (held.program + numPresets - 1) % numPresets);
            say ("MIDI  |  " + held.presetName.toUpperCase());
            break;
        }

        case target::nextPad:
        {
            const int pad = juce::jmax (0, (held.selectedPad + 1) % numPads);
            held.selectedPad = pad;
            engineA.keysPad.store (pad);
            engineB.keysPad.store (pad);
            say ("MIDI  |  PAD " + juce::String (pad + 1));
            break;
        }

        case target::playStop:
        {
            // Engine B takes engine A's flag when it sounds.
            bool running = engineA.running.load();
            while (! engineA.running.compare_exchange_weak (running, ! running)) {}
            break;
        }

        case target::tide:
        {
            auto* parameter = params[(size_t) global::vaivenTide];
            const float now = currentValue (global::vaivenTide);
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (now > 0.5f ? 0.0f : 1.0f));
            parameter->endChangeGesture();
            // A MIDI move like the others: into the step of MIDI moves, not the user's.
            midiMoves.mark (global::vaivenTide);
            midiMoves.settle();
            break;
        }

        case target::recIn:
            toggleRecIn (0);
            break;

        case target::undo:
            say (undoManager.canUndo() ? "MIDI  |  UNDO  |  " + ui::HistoryPanel::labelOf (undoManager.getUndoDescription()).toUpperCase()
                                       : juce::String ("MIDI  |  NOTHING TO UNDO"));
            undoManager.undo();
            break;

        case target::redo:
            say (undoManager.canRedo() ? "MIDI  |  REDO  |  " + ui::HistoryPanel::labelOf (undoManager.getRedoDescription()).toUpperCase()
                                       : juce::String ("MIDI  |  NOTHING TO REDO"));
            undoManager.redo();
            break;

        default:
            break;
    }
}

void VeskTolvaneProcessor::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}
