/*
 * Maps each kind of user file to its words and folder, and carries a save from the first suggested
 * name to the written file and its report. The kind picks a row in one table, and listing, naming,
 * writing and reporting all take their extension or wording from that row. A save settles the
 * final file name before it asks about replacing, because the extension can turn the chosen file
 * into another one.
 */
#include "editor/presets/UserFiles.h"

#include "core/params/XmlFile.h"
#include "editor/files/FileNames.h"
#include "processor/VeskTolvaneProcessor.h"

namespace vesk::tolvane
{

const UserFileWords& wordsOf (UserFileKind kind)
{
    // Rows stand in the order of UserFileKind's values, which index them directly.
    static const UserFileWords words[] = {
        { "tolvane", "Save this brask", "MY PRESETS", "", "MY PRESET" },
        { "tolvanekit", "Save this kit", "MY KITS", "KIT", "MY KIT" },
        { "tolvaneseq", "Save this sequence", "MY SEQUENCES", "SEQUENCE", "MY SEQUENCE" },
    };
    return words[juce::jlimit (0, 2, (int) kind)];
}

juce::File folderOf (UserFileKind kind)
{
    switch (kind)
    {
        case UserFileKind::kit: return VeskTolvaneProcessor::getUserKitFolder();
        case UserFileKind::sequence: return VeskTolvaneProcessor::getUserSequenceFolder();
        case UserFileKind::preset: break;
    }
    return VeskTolvaneProcessor::getUserPresetFolder();
}

juce::Array<juce::File> listUserFiles (UserFileKind kind)
{
    return listUserFiles (folderOf (kind), juce::String ("*.") + wordsOf (kind).extension);
}

juce::File initialSaveFile (UserFileKind kind, const juce::File& folder, const juce::String& heldName)
{
    const auto& words = wordsOf (kind);
    return folder.getChildFile (nameInsideFolder (heldName, words.fallback) + "." + words.extension);
}

juce::File savedFileFor (UserFileKind kind, const juce::File& chosen)
{
    // Choosing "Kick.wav" for a kit gives "Kick.tolvanekit", which the dialog's own overwrite
    // warning never looked at.
    return chosen.withFileExtension (wordsOf (kind).extension);
}

bool mustAskBeforeReplacing (const juce::File& chosen, const juce::File& written)
{
    return written != chosen && written.existsAsFile();
}

bool writeStateFile (UserFileKind kind, juce::ValueTree tree, const juce::File& file)
{
    const auto& words = wordsOf (kind);
    // A ValueTree is a handle to shared data, so despite the by-value parameter these edits show
    // in the caller's tree too.
    tree.setProperty ("presetName", file.getFileNameWithoutExtension(), nullptr);
    if (juce::String (words.holds).isNotEmpty())
    {
        // Last of all, even when the tree carried one already.
        tree.removeProperty ("holds", nullptr);
        // Setting a property that exists keeps its old place, so only the removal above lets this
        // one land at the end.
        tree.setProperty ("holds", words.holds, nullptr);
    }
    const auto xml = tree.createXml();
    return xml != nullptr && writeXmlFile (*xml, file);
}

juce::String saveReport (UserFileKind kind, bool saved, const juce::File& file)
{
    return juce::String (saved ? "SAVED" : "NOT SAVED") + "  |  " + file.getFileNameWithoutExtension().toUpperCase() + "  |  "
           + wordsOf (kind).place;
}

} // namespace vesk::tolvane
