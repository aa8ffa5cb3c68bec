#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The largest settings file read: the saved state it carries is at most 16 MB, in Base64.
inline constexpr juce::int64 largestSettingsFile = 32 * 1024 * 1024;

// Whether the framework can be let read this settings file: its bytes are whole UTF-8
// (or UTF-16 after its mark), the safe XML reader takes it (so no pipe, folder, binary
// or compressed form, damaged or hostile XML), its root is the framework's PROPERTIES,
// and every value the framework will parse as XML when it reads or saves the settings
// (one that begins with "<") passes the same reader.
bool settingsFileIsReadable (const juce::File& file);

// Screens one settings file before the framework reads it. One that is there and not
// readable is moved aside as "VESK TOLVANE (unreadable).settings" beside it (numbered
// when taken), so the program starts with its defaults, and one line on stderr says so.
// Returns where it went; a default File when the file was readable or not there.
juce::File screenSettingsFile (const juce::File& file);

// Both settings files: the application's and the editor's.
void screenSettingsFiles();

} // namespace vesk::tolvane
