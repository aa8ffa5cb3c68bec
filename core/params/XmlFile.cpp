#include "core/params/XmlFile.h"

namespace vesk::tolvane
{

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return nullptr;

    const auto text = file.loadFileAsString();
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    return juce::parseXML (text);
}

bool writeXmlFile (const juce::XmlElement& element, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    return element.writeTo (file, juce::XmlElement::TextFormat());
}

} // namespace vesk::tolvane
