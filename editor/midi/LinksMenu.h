#pragma once

#include "editor/midi/ShowMenu.h"
#include "processor/VeskTolvaneProcessor.h"

namespace vesk::tolvane::ui
{

// The MIDI links menu of the editor's MIDI key: every link at once, the controller maps
// (load, unload, undo the last map change, show their folder), forget-all, and the
// processor's MIDI settings. Built afresh on every click. Message thread only.

enum LinksMenuId : int
{
    forgetAllItem = 1,
    omniItem = 1000,         // 1001 .. 1016: channels 1 .. 16
    programChangeItem = 1020,
    portsItem = 1041,
    unloadItem = 2000,
    undoMapItem = 2001,
    showFolderItem = 2002,
    firstMapItem = 2010      // 2010 + i loads the i-th map found
};

constexpr int maxListedLinks = 48;
constexpr int maxListedMaps = 280;

// Runs the controller-map search (its result replaces the map's controllerMapFiles,
// which the load items index) and builds the menu. canOpenPorts: the standalone
// application runs, with a holder whose device dialog the PORTS item opens.
juce::PopupMenu buildMidiLinksMenu (VeskTolvaneProcessor& processor, bool canOpenPorts);

// Carries out a picked id and says what happened. openPorts opens the standalone's
// audio and MIDI device dialog; it may be empty.
void handleMidiLinksResult (VeskTolvaneProcessor& processor, int result, const SayFunction& say,
                            const std::function<void()>& openPorts);

// The MIDI key's click: while a learn waits it only cancels the learn; otherwise it
// shows the menu at key. openPorts is set only in the standalone application.
void showMidiLinks (VeskTolvaneProcessor& processor, juce::Component* key, SayFunction say,
                    std::function<void()> openPorts);

} // namespace vesk::tolvane::ui
