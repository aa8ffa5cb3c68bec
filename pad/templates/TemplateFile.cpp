#include "pad/templates/TemplateFile.h"

#include "core/params/XmlFile.h"

namespace vesk::pad
{
namespace
{
    juce::String numbered (const char* letter, int i) { return letter + juce::String (i); }

    Template fromElement (const juce::XmlElement& e)
    {
        Template t;
        t.name = e.getStringAttribute ("name");
        t.corners = e.getBoolAttribute ("corners");
        for (int i = 0; i < 4; ++i)
        {
            t.t[(size_t) i] = e.getStringAttribute (numbered ("t", i));
            t.c[(size_t) i] = e.getStringAttribute (numbered ("c", i));
            t.down[(size_t) i] = e.getBoolAttribute (numbered ("d", i));
        }
        return t;
    }

    std::unique_ptr<juce::XmlElement> toElement (const Template& t)
    {
        auto e = std::make_unique<juce::XmlElement> ("TEMPLATE");
        e->setAttribute ("name", t.name);
        e->setAttribute ("corners", t.corners ? 1 : 0);
        for (int i = 0; i < 4; ++i)
        {
            e->setAttribute (numbered ("t", i), t.t[(size_t) i]);
            e->setAttribute (numbered ("c", i), t.c[(size_t) i]);
            e->setAttribute (numbered ("d", i), t.down[(size_t) i] ? 1 : 0);
        }
        return e;
    }

    // The first free "<name> (unreadable).xml", then "<name> (unreadable 2).xml", ...
    juce::File asideName (const juce::File& file)
    {
        for (int n = 1;; ++n)
        {
            const auto tag = n == 1 ? juce::String (" (unreadable)")
                                    : " (unreadable " + juce::String (n) + ")";
            const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + tag
                                                    + file.getFileExtension());
            if (! aside.exists())
                return aside;
        }
    }
} // namespace

std::vector<Template> readTemplateFile (const juce::File& file)
{
    std::vector<Template> templates;
    if (const auto root = vesk::tolvane::parseXmlFile (file))
        for (auto* child : root->getChildIterator())
            if (! child->isTextElement())
                templates.push_back (fromElement (*child));
    return templates;
}

bool writeTemplateFile (const std::vector<Template>& templates, const juce::File& file)
{
    // The user's list is read from this file before every save; a file that reads as
    // nothing would otherwise be replaced by that empty reading.
    if (file.existsAsFile() && vesk::tolvane::parseXmlFile (file) == nullptr
        && ! file.moveFileTo (asideName (file)))
        return false;

    juce::XmlElement root ("PADTEMPLATES");
    for (const auto& t : templates)
        root.addChildElement (toElement (t).release());

    // Written to a temporary file that is then moved into place.
    return vesk::tolvane::writeXmlFile (root, file);
}

} // namespace vesk::pad
