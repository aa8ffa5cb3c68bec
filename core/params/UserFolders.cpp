#include "core/params/UserFolders.h"

namespace vesk::tolvane
{

juce::File getProductFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Quessel")
        .getChildFile ("VESK TOLVANE");
}

} // namespace vesk::tolvane
