#include "editor/settings/SettingsScreen.h"
#include "editor/settings/SettingsFiles.h"

#include "core/params/AsideFile.h"
#include "core/params/XmlFile.h"

#include <iostream>

namespace vesk::tolvane
{

bool settingsFileIsReadable (const juce::File& file)
{
    const auto xml = parseXmlFile (file, largestSettingsFile);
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
