#include "pad/templates/TemplateFile.h"

#include "core/params/AsideFile.h"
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
} // namespace

std::vector<Template> readTemplateFile (const juce::File& file)
{
    std::vector<Template> templates;
    if (const auto root = vesk::tolvane::parseXmlFile (file, largestTemplateFile))
        for (auto* child : root->getChildIterator())
            if (! child->isTextElement())
                templates.push_back (fromElement (*child));
    return templates;
}

bool writeTemplateFile (const std::vector<Template>& templates, const juce::File& file)
{
    // The user's list is read from this file before every save; a file that reads as
    // nothing would otherwise be replaced by that empty reading.
    if (vesk::tolvane::isSomethingButAFolder (file) && vesk::tolvane::parseXmlFile (file, largestTemplateFile) == nullptr
        && vesk::tolvane::moveAside (file) == juce::File())
        return false;

    // Adding a child walks the list to its end; put in front, last first, each goes in
    // at once, so a long list is written in one pass.
    juce::XmlElement root ("PADTEMPLATES");
    for (auto t = templates.rbegin(); t != templates.rend(); ++t)
        root.prependChildElement (toElement (*t).release());

    // Written to a temporary file that is then moved into place.
    return vesk::tolvane::writeXmlFile (root, file);
}

} // namespace vesk::pad
