#include "core/params/UserFolders.h"

namespace vesk::tolvane
{

juce::File getProductFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Quessel")
        .getChildFile ("VESK TOLVANE");
}

juce::Array<juce::File> listUserFiles (const juce::File& folder, const juce::String& pattern)
{
    // Not recursive, so the links choice only keeps the listing from entering any.
    return folder.findChildFiles (juce::File::findFiles, false, pattern, juce::File::FollowSymlinks::no);
}

} // namespace vesk::tolvane
