/*
 * Shows the whole MIDI setup in one menu and carries out what is picked from it. Building it
 * searches for controller maps and stores their files in the map, and a later pick finds its file
 * there by position. Map changes go through the MidiMap, which reports whether they were saved;
 * the listening channel and program change switch are stored straight in the processor's atomics.
 * Each action ends in a status line. A click while a learn waits cancels it and shows no menu.
 */
#include "editor/midi/LinksMenu.h"
#include "editor/midi/OpenFolder.h"
#include "midi/map/JsonFile.h"
#include "midi/map/Learn.h"

namespace vesk::tolvane::ui
{
namespace
{
    void addLine (juce::PopupMenu& menu, const juce::String& text)
    {
        // JUCE keeps id 0 for a dismissed menu, so plain text lines carry -1; being disabled, they
        // cannot be picked.
        menu.addItem (-1, text, false, false);
    }

    juce::String settingsText (const VeskTolvaneProcessor& processor)
    {
        // Read back from the processor, so after a change the status line shows the stored value.
        // Channel 0 stands for every channel.
        const int channel = processor.listenChannel.load();
        return "MIDI  |  CHANNEL " + (channel == 0 ? juce::String ("OMNI") : juce::String (channel))
               + "  |  PROGRAM CHANGE " + (processor.programChange.load() ? "ON" : "OFF");
    }

    juce::String loadMap (vesk::MidiMap& map, const juce::File& file)
    {
        juce::var json;
        // A file that cannot be read as JSON stops here, before the map is touched, so the loaded
        // map and its links stay.
        if (const auto read = readJsonFile (file, json); read.failed())
            return "NOT A VESK MAP: " + read.getErrorMessage().toUpperCase();

        const auto result = map.loadControllerMap (json, file.getFileNameWithoutExtension());
        // savedNote takes true for a successful save, hence the negation.
        return result.message + savedNote (! result.saveFailed);
    }
} // namespace

juce::PopupMenu buildMidiLinksMenu (VeskTolvaneProcessor& processor, bool canOpenPorts)
{
    auto& map = *processor.midiMap;
    const auto links = map.getLinks();

    juce::PopupMenu menu;
    menu.addSectionHeader ("Right-click any knob or switch > MIDI LEARN");
    if (links.empty())
        addLine (menu, "Nothing learned yet");
    for (size_t i = 0; i < links.size() && i < (size_t) maxListedLinks; ++i)
        addLine (menu, vesk::MidiMap::describeControl (links[i]) + "   >   " + processor.describeMidiTarget (links[i].target)
                           + (links[i].fromController ? "   (MAP)" : ""));
    // With 50 links the first 48 are listed and this line says 2 more.
    if (links.size() > (size_t) maxListedLinks)
        addLine (menu, "... and " + juce::String ((int) links.size() - maxListedLinks) + " more");

    menu.addSectionHeader ("CONTROLLER" + (map.controllerMapName.isNotEmpty() ? "  |  " + map.controllerMapName.toUpperCase()
                                                                               : juce::String()));
    // Each listed under the name it loads under, so the loaded one is ticked.
    const auto found = map.searchControllerMaps();
    // Must be refilled in the order of found, as a picked id is only a position: 2012 loads
    // controllerMapFiles[2]. Sorting or filtering one list alone would load the wrong map.
    map.controllerMapFiles.clear();
    for (const auto& each : found)
        map.controllerMapFiles.push_back (each.file);
    // The limit gives the map items ids 2010 to 2289, the same range the handler accepts.
    for (size_t i = 0; i < found.size() && i < (size_t) maxListedMaps; ++i)
        menu.addItem (firstMapItem + (int) i, found[i].name, true, found[i].name == map.controllerMapName);
    if (map.controllerMapFiles.empty())
        addLine (menu, "No controller maps yet (Music / Quessel / Controllers)");
    menu.addItem (unloadItem, "NONE  -  unload the controller map", map.controllerMapName.isNotEmpty());
    // Enabled only while the map holds a snapshot, which handling the item takes out and restores.
    menu.addItem (undoMapItem, "UNDO the last MIDI map change", map.undoTree.isValid());
    menu.addItem (showFolderItem, "Show the Controllers folder");
    menu.addSeparator();

    addLine (menu, "THE KIT: notes 36 .. 43 (C1 .. G1) play pads 1 .. 8; any other note, the selected pad at its pitch");
    addLine (menu, "PROGRAM CHANGE picks a factory preset (switch it off below)");
    menu.addItem (forgetAllItem, "Forget all MIDI learn", ! links.empty());
    menu.addSeparator();

    menu.addSectionHeader ("MIDI SETTINGS  (kept with the project)");
    const int channel = processor.listenChannel.load();
    juce::PopupMenu channels;
    channels.addItem (omniItem, "OMNI  (every channel)", true, channel == 0);
    // The id is omniItem plus the channel, so 1001 to 1016 turn back into channels by subtraction.
    for (int n = 1; n <= 16; ++n)
        channels.addItem (omniItem + n, "CHANNEL " + juce::String (n), true, channel == n);
    menu.addSubMenu ("LISTENS ON:  " + (channel == 0 ? juce::String ("OMNI") : juce::String (channel)), channels, true);
    menu.addItem (programChangeItem, "PROGRAM CHANGE PICKS PRESETS", true, processor.programChange.load());

    if (canOpenPorts)
        menu.addItem (portsItem, "PORTS ...  (the standalone's audio and MIDI devices)");
    else
        addLine (menu, "PORTS: the host's (in a DAW or any host, the host routes MIDI)");
    return menu;
}

void handleMidiLinksResult (VeskTolvaneProcessor& processor, int result, const SayFunction& hook,
                            const std::function<void()>& openPorts)
{
    auto& map = *processor.midiMap;

    if (result == forgetAllItem)
    {
        const bool saved = map.forgetAll();
        sayIfSet (hook, "MIDI LEARN  |  ALL LINKS FORGOTTEN  |  UNDO IS IN THIS MENU" + savedNote (saved));
    }
    else if (result == unloadItem)
    {
        const bool saved = map.unloadControllerMap();
        sayIfSet (hook, "CONTROLLER  |  NONE  |  YOUR OWN LINKS STAY  |  UNDO IS IN THE MIDI MENU" + savedNote (saved));
    }
    else if (result == undoMapItem)
    {
        // The item is offered only with a snapshot; a stale call finds none and leaves
        // the map alone without claiming an undo.
        if (! map.undoTree.isValid())
            return;

        // A ValueTree is a counted handle to shared data, so this copy keeps the snapshot alive
        // when undoTree is emptied on the next line.
        const auto tree = map.undoTree;
        map.undoTree = {};
        map.fromTree (tree, false);
        // Saved after the restore, so that the file holds the restored links; the message below
        // likewise names the controller map now in force.
        const bool saved = map.saveDefault();
        sayIfSet (hook, "MIDI  |  UNDONE  |  "
                       + (map.controllerMapName.isNotEmpty() ? map.controllerMapName.toUpperCase() : juce::String ("NO CONTROLLER MAP"))
                       + savedNote (saved));
    }
    else if (result == showFolderItem)
    {
        const auto folder = vesk::MidiMap::controllersFolder();
        folder.createDirectory();
        // Tests the folder itself and not the result of creating it, so one that was already there
        // opens as well.
        if (folder.isDirectory())
            openInFileManager (folder);
        sayIfSet (hook, "CONTROLLER  |  THE CONTROLLERS FOLDER");
    }
    else if (result >= firstMapItem && result < firstMapItem + maxListedMaps)
    {
        // The list may have been replaced by a newer menu since this id was given out, so the
        // position is checked against its present size.
        const auto i = (size_t) (result - firstMapItem);
        if (i < map.controllerMapFiles.size())
            sayIfSet (hook, "CONTROLLER  |  " + loadMap (map, map.controllerMapFiles[i]));
    }
    else if (result >= omniItem && result <= omniItem + 16)
    {
        // 1000 stores 0 for OMNI and 1010 stores channel 10.
        processor.listenChannel.store (result - omniItem);
        sayIfSet (hook, settingsText (processor));
    }
    else if (result == programChangeItem)
    {
        // The message thread is the only writer; the audio block only reads it.
        processor.programChange.store (! processor.programChange.load());
        sayIfSet (hook, settingsText (processor));
    }
    else if (result == portsItem)
    {
        // The id alone does not prove that a dialog can be opened; calling an empty std::function
        // would throw.
        if (openPorts)
            openPorts();
        sayIfSet (hook, "MIDI  |  PORTS");
    }
}

void showMidiLinks (VeskTolvaneProcessor& processor, juce::Component* key, SayFunction say,
                    std::function<void()> openPorts)
{
    // cancelLearn returns true when it ended a waiting learn, so the first click cancels and a
    // second one opens the menu.
    if (cancelLearn (*processor.midiMap))
    {
        sayIfSet (say, "MIDI LEARN  |  CANCELLED");
        return;
    }

    // JUCE sets createInstance only in an application, so inside a host it is null and the PORTS
    // item becomes a plain text line.
    const bool canOpenPorts = juce::JUCEApplicationBase::createInstance != nullptr && openPorts != nullptr;
    const auto menu = buildMidiLinksMenu (processor, canOpenPorts);
    showMenuAt (menu, key, [&processor, say = std::move (say), openPorts = std::move (openPorts)] (int result)
    {
        handleMidiLinksResult (processor, result, say, openPorts);
    });
}

} // namespace vesk::tolvane::ui
