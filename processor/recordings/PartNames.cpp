/*
 * Turns a recording's file name into a part name by filtering its characters.
 */
#include "processor/recordings/PartNames.h"

namespace vesk::tolvane
{

juce::String partNameFor (const juce::File& recording)
{
    // Upper-casing must come before the filter, which drops small letters: "kick(1).wav" gives
    // "KICK1".
    const auto name = recording.getFileNameWithoutExtension()
                          .toUpperCase()
                          .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_#.")
                          .trim();
    return name.isEmpty() ? juce::String ("MY PART") : name;
}

} // namespace vesk::tolvane
