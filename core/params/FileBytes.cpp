#include "core/params/FileBytes.h"

#include <filesystem>
#include <system_error>

namespace vesk::tolvane
{

FileRefusal readFileBytes (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    std::error_code error;
    if (maxBytes < 0 || ! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return FileRefusal::notAFile;

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return FileRefusal::cannotOpen;
    if (in.getTotalLength() > maxBytes || in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1) > (size_t) maxBytes)
    {
        bytes.reset();
        return FileRefusal::tooLarge;
    }
    return FileRefusal::none;
}

bool replaceFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        write (out);
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace vesk::tolvane
