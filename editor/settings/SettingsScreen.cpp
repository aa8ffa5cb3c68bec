#include "editor/settings/SettingsScreen.h"
#include "editor/settings/SettingsFiles.h"

#include "core/params/AsideFile.h"
#include "core/params/FileBytes.h"
#include "core/params/XmlFile.h"

#include <iostream>

namespace vesk::tolvane
{

bool settingsFileIsReadable (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readFileBytes (file, largestSettingsFile, bytes) != FileRefusal::none)
        return false;

    // The framework parses the file's own bytes as UTF-8 (UTF-16 it converts first),
    // stepping over a character by its first byte alone: a broken one would hide from
    // the screen what the parser goes on to read.
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = (int) bytes.getSize();
    const bool utf16 = size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                                     || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));
    if (! utf16)
    {
        if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
        {
            data += 3;
            size -= 3;
        }
        if (! juce::CharPointer_UTF8::isValidString (data, size))
            return false;
    }

    const auto xml = parseXmlData (bytes.getData(), bytes.getSize(), (size_t) largestSettingsFile);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return false;

    // Each value as the framework takes it from the file.
    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto* inside = value->getFirstChildElement();
        const auto text = inside != nullptr ? inside->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                            : value->getStringAttribute ("val");
        if (text.trimStart().startsWithChar ('<') && parseXmlText (text, (size_t) largestSettingsFile) == nullptr)
            return false;
    }
    return true;
}

juce::File screenSettingsFile (const juce::File& file)
{
    // A folder in the file's place the framework reads as nothing, and never writes over.
    if (! isSomethingButAFolder (file) || settingsFileIsReadable (file))
        return {};

    const auto aside = moveAside (file);
    if (aside == juce::File())
        std::cerr << "VESK BRASK: CANNOT READ " << file.getFullPathName() << " AND CANNOT MOVE IT ASIDE" << std::endl;
    else
        std::cerr << "VESK BRASK: CANNOT READ " << file.getFullPathName() << ", MOVED IT ASIDE AS \""
                  << aside.getFileName() << "\", STARTING WITH DEFAULTS" << std::endl;
    return aside;
}

void screenSettingsFiles()
{
    screenSettingsFile (applicationSettingsOptions().getDefaultFile());
    screenSettingsFile (editorSettingsOptions().getDefaultFile());
}

} // namespace vesk::tolvane
