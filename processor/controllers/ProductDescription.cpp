#include "processor/controllers/ProductDescription.h"
#include "core/params/FileBytes.h"

#include <cstring>

namespace vesk::tolvane
{
namespace
{
    constexpr int formatNumber = 1;
    constexpr int longestName = 64;

    juce::String idOf (const juce::AudioProcessorParameter& parameter)
    {
        if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
            return withId->paramID;
        return {};
    }

    juce::var describe (const juce::AudioProcessorParameter& parameter)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", idOf (parameter));
        object->setProperty ("name", parameter.getName (longestName));
        object->setProperty ("kind", descriptionKind (parameter));
        return object;
    }
} // namespace

juce::String descriptionKind (const juce::AudioProcessorParameter& parameter)
{
    if (MidiMap::isSwitch (parameter))
        return "switch";
    if (parameter.isDiscrete())
        return "steps";
    return "knob";
}

juce::String productDescriptionText (const MidiMap& map)
{
    const auto& targets = map.targets;

    juce::Array<juce::var> params;
    for (auto* parameter : targets)
        if (parameter != nullptr)
            params.add (describe (*parameter));

    juce::Array<juce::var> frontPanel;
    for (const auto& [name, target] : map.getJobs())
    {
        auto* job = new juce::DynamicObject();
        job->setProperty ("job", name);
        if (target >= MidiMap::firstAction)
            job->setProperty ("action", target - MidiMap::firstAction);
        else if (target >= 0 && target < (int) targets.size() && targets[(size_t) target] != nullptr)
            job->setProperty ("param", idOf (*targets[(size_t) target]));
        frontPanel.add (job);
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("veskproduct", formatNumber);
    root->setProperty ("product", map.product);
    root->setProperty ("params", params);
    root->setProperty ("frontPanel", frontPanel);
    return juce::JSON::toString (juce::var (root), false);
}

juce::File productDescriptionFile (const juce::File& controllersFolder, const juce::String& product)
{
    return controllersFolder.getChildFile ("Products").getChildFile (product + ".json");
}

bool writeProductDescription (const juce::File& file, const juce::String& text)
{
    // What stands there is read only as far as the new text could reach.
    juce::MemoryBlock stored;
    const auto bytes = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();
    if (readFileBytes (file, (juce::int64) numBytes, stored) == FileRefusal::none && stored.getSize() == numBytes
        && std::memcmp (stored.getData(), bytes, numBytes) == 0)
        return false;

    // A folder in the file's place stays: moving the new file over it would remove it.
    if (file.isDirectory() || file.getParentDirectory().createDirectory().failed())
        return false;

    // Written beside the file first and then moved over it, so a failed write never
    // leaves half a description; the writer's text already ends its lines with "\r\n".
    return replaceFile (file, [&text] (juce::OutputStream& out) { out.writeText (text, false, false, "\r\n"); });
}

} // namespace vesk::tolvane
