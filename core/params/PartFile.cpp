/*
 * Keeps one part per file as a small XML document with two attributes, the name and the part's
 * text form, and reads it back. The contents rely on PartText and the file handling on XmlFile.
 */
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "core/params/UserFolders.h"
#include "core/params/XmlFile.h"

namespace vesk::tolvane
{

juce::File getUserPartFolder()
{
    return getProductFolder().getChildFile ("Parts");
}

bool savePartFile (const juce::File& file, const juce::String& name, const Part& part)
{
    juce::XmlElement root ("VESK_TOLVANE_PART");
    root.setAttribute ("name", name);
    root.setAttribute ("part", toText (part));
    return writeXmlFile (root, file);
}

bool loadPartFile (const juce::File& file, NamedPart& out)
{
    const auto root = parseXmlFile (file);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("VESK_TOLVANE_PART"))
        return false;

    Part part;
    if (! fromText (root->getStringAttribute ("part"), part))
        return false;

    // The name attribute is optional: without it, Bell.xml would be listed as Bell.
    out.name = root->hasAttribute ("name") ? root->getStringAttribute ("name")
                                           : file.getFileNameWithoutExtension();
    out.family = "MINE";
    out.part = part;
    return true;
}

} // namespace vesk::tolvane
