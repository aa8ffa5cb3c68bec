/*
 * Works out where the user's files live and lists them. The product folder hangs off the Music
 * folder, and both are only named here, not created.
 */
#include "core/params/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace vesk::tolvane
{

juce::File getUserMusicFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto dirs = home.getChildFile (".config/user-dirs.dirs").getFullPathName().toStdString();

    // With an error code a missing file does not throw. The status follows links, so a link to a
    // pipe counts as a pipe.
    std::error_code error;
    const auto status = std::filesystem::status (dirs, error);
    if (std::filesystem::exists (status) && ! std::filesystem::is_regular_file (status))
        return home.getChildFile ("Music");

    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
}

juce::File getProductFolder()
{
    return getUserMusicFolder().getChildFile ("Quessel").getChildFile ("VESK TOLVANE");
}

juce::Array<juce::File> listUserFiles (const juce::File& folder, const juce::String& pattern)
{
    // Not recursive, so the links choice only keeps the listing from entering any.
    return folder.findChildFiles (juce::File::findFiles, false, pattern, juce::File::FollowSymlinks::no);
}

} // namespace vesk::tolvane
