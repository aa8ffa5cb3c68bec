/*
 * Builds the options that decide where each settings file lives and how it is saved. Both callers
 * go through settingsOptions and differ only in suffix and subfolder.
 */
#include "editor/settings/SettingsFiles.h"

namespace vesk::tolvane
{

juce::PropertiesFile::Options settingsOptions (const juce::String& suffix, const juce::String& subFolder)
{
    juce::PropertiesFile::Options o;
    o.applicationName = "VESK TOLVANE";
    o.filenameSuffix = suffix;
    o.osxLibrarySubFolder = subFolder.isEmpty() ? juce::String ("Application Support") : "Application Support/" + subFolder;
   #if JUCE_MAC
    // On macOS the library subfolder already carries the whole path; a folder name here would add
    // another level below it.
    o.folderName = {};
   #else
    o.folderName = subFolder.isEmpty() ? juce::String (".config") : ".config/" + subFolder;
   #endif
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::PropertiesFile::Options applicationSettingsOptions()
{
    return settingsOptions (".settings", {});
}

juce::PropertiesFile::Options editorSettingsOptions()
{
    // The framework puts in the missing dot, so both suffixes give the same file name.
    return settingsOptions ("settings", "Quessel");
}

} // namespace vesk::tolvane
