/*
 * Finds a free name beside a file by probing the disk, then renames the file to it. moveAside
 * checks what stands there, asks asideFile for the name and renames; nothing is remembered, so
 * each call looks at the disk afresh.
 */
#include "core/params/AsideFile.h"

#include <filesystem>
#include <system_error>

namespace vesk::tolvane
{
namespace
{
    std::string pathOf (const juce::File& file) { return file.getFullPathName().toStdString(); }

    // Links and pipes count: exists() follows a link, and one that leads nowhere is
    // still there.
    bool standsThere (const juce::File& file)
    {
        // The error code keeps a failed lookup from throwing; a path whose status can't be read
        // counts as nothing there.
        std::error_code error;
        return std::filesystem::exists (std::filesystem::symlink_status (pathOf (file), error));
    }
} // namespace

juce::File asideFile (const juce::File& file)
{
    for (int n = 1;; ++n)
    {
        const auto tag = n == 1 ? juce::String (" (unreadable)") : " (unreadable " + juce::String (n) + ")";
        const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + tag + file.getFileExtension());
        if (! standsThere (aside))
            return aside;
    }
}

bool isSomethingButAFolder (const juce::File& file)
{
    std::error_code error;
    return standsThere (file) && ! std::filesystem::is_directory (pathOf (file), error);
}

juce::File moveAside (const juce::File& file)
{
    if (! isSomethingButAFolder (file))
        return {};

    const auto aside = asideFile (file);
    std::error_code error;
    // A link is itself renamed; what it points to stays put.
    std::filesystem::rename (pathOf (file), pathOf (aside), error);
    return error ? juce::File() : aside;
}

} // namespace vesk::tolvane
