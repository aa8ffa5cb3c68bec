#pragma once

#include <juce_core/juce_core.h>

namespace vesk::brask
{

// True when the text is the framework's Base64 form of a block ("<byte count>.<data>")
// whose count is exactly what its data holds. The framework's reader allocates the count
// before it reads a character, so a damaged count (negative, or far larger than the text)
// would end every start of the program before the window opens.
bool countFitsItsText (const juce::String& base64);

// Removes "filterState" from the settings when its text does not fit its count, before
// the standalone holder reads it: the processor then keeps the state it was made with,
// as it does for any text that does not decode. Returns true when it removed one.
bool dropDamagedState (juce::PropertySet& settings);

} // namespace vesk::brask
