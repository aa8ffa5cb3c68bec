#include "core/params/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace vesk::tolvane
{

juce::File getUserMusicFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto dirs = home.getChildFile (".config/user-dirs.dirs").getFullPathName().toStdString();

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

} // namespace vesk::tolvane
