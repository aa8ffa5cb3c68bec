#pragma once

#include "core/params/UserFolders.h"

#include <juce_data_structures/juce_data_structures.h>

// The player's own preset, kit and sequence files: the three folders, how they are
// listed, and how a save names and writes one. Every file holds the processor's whole
// state tree; only the folder and the extension tell the three apart.
namespace vesk::tolvane
{

enum class UserFileKind : int
{
    preset = 0,
    kit = 1,
    sequence = 2
};

// The words and places of one kind of file.
struct UserFileWords
{
    const char* extension; // "tolvane", without the dot
    const char* title;     // the save dialog's title
    const char* place;     // the status line's name for the folder, "MY PRESETS"
    const char* holds;     // the "holds" attribute a save adds last; empty for presets
    const char* fallback;  // the dialog's first name when the held one leaves nothing
};

const UserFileWords& wordsOf (UserFileKind kind);

// The folder of that kind (named, not made).
juce::File folderOf (UserFileKind kind);

// The files of that kind: its extension in its folder.
juce::Array<juce::File> listUserFiles (UserFileKind kind);

// The save dialog's first file: heldName, kept directly inside folder, with the kind's
// extension.
juce::File initialSaveFile (UserFileKind kind, const juce::File& folder, const juce::String& heldName);

// What a save writes for the file chosen: the chosen one with the kind's extension in
// place of any other.
juce::File savedFileFor (UserFileKind kind, const juce::File& chosen);

// Whether the file written is another one than the dialog chose, and is already there:
// the dialog asked about the chosen file only, so the editor must ask about this one.
bool mustAskBeforeReplacing (const juce::File& chosen, const juce::File& written);

// Writes the state tree as a file of that kind: "presetName" becomes the file's name
// without extension and, for kits and sequences, "holds" is added after every other
// attribute. True when the file was written whole; a failed write leaves any old file
// as it was.
bool writeStateFile (UserFileKind kind, juce::ValueTree tree, const juce::File& file);

// "SAVED  |  NAME  |  MY PRESETS", or "NOT SAVED  |  ..." when the write failed.
juce::String saveReport (UserFileKind kind, bool saved, const juce::File& file);

} // namespace vesk::tolvane
