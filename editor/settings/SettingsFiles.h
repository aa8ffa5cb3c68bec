#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vesk::tolvane
{

// The options both settings files share: "VESK TOLVANE" in XML, saved 3000 ms after a
// change, no process lock, keys compared with their case. subFolder is the folder under
// Application Support ("" for the application's own file, "Quessel" for the editor's).
//
// On Linux Application Support is ~/.config. The framework ignores the macOS library
// folder there and puts a file in ~/<folderName>, so folderName carries the path. It is
// relative to the home folder, so the machine-wide file that the framework opens beside
// the user's file as its fallback lands under /var instead of on the user's own file.
juce::PropertiesFile::Options settingsOptions (const juce::String& suffix, const juce::String& subFolder);

// The application's settings: ~/.config/VESK TOLVANE.settings.
juce::PropertiesFile::Options applicationSettingsOptions();

// The editor's settings: ~/.config/Quessel/VESK TOLVANE.settings.
juce::PropertiesFile::Options editorSettingsOptions();

} // namespace vesk::tolvane
