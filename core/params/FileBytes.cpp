#include "core/params/FileBytes.h"

#include <filesystem>
#include <limits>
#include <system_error>

namespace vesk::tolvane
{
namespace
{
    const juce::String temporarySuffix (".saving");

    // "." + the file name's hash + "-": every hidden file a save of this file makes
    // begins so, and no other file's does.
    juce::String temporaryPrefix (const juce::File& file)
    {
        return "." + juce::String::toHexString (file.getFileName().hashCode64()).paddedLeft ('0', 16) + "-";
    }

    bool isHexText (const juce::String& text)
    {
        return text.isNotEmpty() && text.containsOnly ("0123456789abcdef");
    }

    // The framework's own hidden form: "." + name + "_temp" + hex digits + extension.
    bool isFrameworkTemporaryOf (const juce::String& name, const juce::File& file)
    {
        const auto start = "." + file.getFileNameWithoutExtension() + "_temp";
        const auto extension = file.getFileExtension();
        if (! name.startsWith (start) || ! name.endsWith (extension))
            return false;
        return isHexText (name.substring (start.length(), name.length() - extension.length()));
    }
} // namespace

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

juce::String textOfBytes (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max() - 1)
        return {};

    // The framework's decoder reads the byte after a lone byte-order mark: decoded from
    // a copy that ends in a zero, that byte is the copy's own.
    juce::MemoryBlock bytes (data, numBytes);
    bytes.append ("", 1);
    return juce::String::createStringFromData (bytes.getData(), (int) numBytes);
}

juce::Array<juce::File> leftoverTemporaryFiles (const juce::File& file)
{
    juce::Array<juce::File> found;
    const auto prefix = temporaryPrefix (file);
    std::error_code error;
    for (std::filesystem::directory_iterator entry (file.getParentDirectory().getFullPathName().toStdString(), error), end;
         ! error && entry != end; entry.increment (error))
    {
        const auto name = juce::String (juce::CharPointer_UTF8 (entry->path().filename().c_str()));
        const bool ours = name.startsWith (prefix) && name.endsWith (temporarySuffix)
                          && isHexText (name.substring (prefix.length(), name.length() - temporarySuffix.length()));
        if ((ours || isFrameworkTemporaryOf (name, file)) && ! entry->is_directory (error))
            found.add (file.getSiblingFile (name));
    }
    return found;
}

bool replaceFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write)
{
    // What saves killed midway left; a save of this file under way elsewhere loses its
    // move, and reports it, rather than its copy staying for good.
    for (const auto& leftover : leftoverTemporaryFiles (file))
        leftover.deleteFile();

    // A stream opened on a file that exists would write after its end.
    juce::Random random;
    juce::File hidden;
    do
        hidden = file.getSiblingFile (temporaryPrefix (file) + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8)
                                      + temporarySuffix);
    while (hidden.exists());

    juce::TemporaryFile temporary (file, hidden);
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
