#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The user's Music folder: the framework's (XDG_MUSIC_DIR from ~/.config/user-dirs.dirs
// when that folder exists, else ~/Music), or ~/Music when user-dirs.dirs is there but
// not a regular file: the framework reads it whole, and a pipe in its place never ends.
juce::File getUserMusicFolder();

// The user's Music folder / "Quessel" / "VESK TOLVANE": the root of the user's
// parts, presets, kits, sequences and takes.
juce::File getProductFolder();

// The files matching pattern directly inside folder (never in its subfolders, nor
// folders themselves), in the order the folder listing gives them; empty when the
// folder is missing.
juce::Array<juce::File> listUserFiles (const juce::File& folder, const juce::String& pattern);

} // namespace vesk::tolvane
