// The user's preset, kit and sequence files, which all hold a state tree, and the
// part files the editor lists. Files come from outside: they are read through the safe
// XML reader and every number in them is checked.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/state/HeldTree.h"
#include "processor/state/ParamValues.h"
#include "core/params/PartFile.h"
#include "core/params/UserFolders.h"
#include "core/params/XmlFile.h"
#include "core/params/FileValues.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>
#include <cmath>

using namespace vesk::tolvane;

juce::File VeskTolvaneProcessor::getUserPresetFolder()
{
    return getProductFolder().getChildFile ("Presets");
}

juce::File VeskTolvaneProcessor::getUserKitFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile ("Kits");
}

juce::File VeskTolvaneProcessor::getUserSequenceFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile ("Sequences");
}

juce::Array<juce::File> VeskTolvaneProcessor::getUserPartFiles()
{
    // Files only, in the folder itself: a folder named "x.part", or a link to one, is
    // never listed or entered.
    auto files = listUserFiles (getUserPartFolder(), "*.part");
    files.removeIf ([] (const juce::File& file) { return ! file.existsAsFile(); });
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const int order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
    });
    return files;
}

bool VeskTolvaneProcessor::readPresetFile (const juce::File& file, Values& valuesRead, Held& heldRead) const
{
    const auto xml = parseXmlFile (file);
    if (xml == nullptr)
        return false;
    const auto root = juce::ValueTree::fromXml (*xml);
    if (! root.isValid() || ! root.hasType (parameters.state.getType()))
        return false;

    // The file's parts, pattern and names over the live state's names and numbers.
    heldRead = held;
    vesk::tolvane::readHeldTree (root, heldRead);

    // Shores and kits take these values as they come, so each is checked here.
    for (int i = 0; i < numParams; ++i)
        valuesRead[(size_t) i] = getParamSpec (i).def;
    for (const auto& child : root)
    {
        if (! child.hasProperty ("id") || ! child.hasProperty ("value"))
            continue;
        const int index = paramIndexOf (child["id"].toString());
        if (index >= 0)
            valuesRead[(size_t) index] = clampedOrDefault (index, vesk::filevalues::number (child["value"], std::nan ("")));
    }
    return true;
}

void VeskTolvaneProcessor::applyKit (const Values& newValues, const NamedPart (&parts)[numPads][2], const juce::String& name)
{
    const Held before = held;

    // A kit keeps the pattern's switch, rate and swing, the tempo and VAIVEN.
    auto kit = currentValues();
    for (int i = 0; i < numParams; ++i)
        if (! ((i >= global::seqOn && i <= global::swing) || i >= global::tempo))
            kit[(size_t) i] = newValues[(size_t) i];
    setValues (kit, ui::HistoryPanel::name ("KIT  " + name));

    for (int pad = 0; pad < numPads; ++pad)
        for (int body = 0; body < 2; ++body)
            held.parts[pad][body] = parts[pad][body];
    held.kitName = name;
    held.factory = -1;

    heldChanged();
    addHeldStep (before);
    forgetRoll();
}

void VeskTolvaneProcessor::applySequence (const Values& newValues, const Pattern& pattern, const juce::String& name)
{
    const Held before = held;

    auto sequence = currentValues();
    for (int i = global::seqOn; i <= global::swing; ++i)
        sequence[(size_t) i] = newValues[(size_t) i];
    setValues (sequence, ui::HistoryPanel::name ("SEQUENCE  " + name));

    held.pattern = pattern;
    held.sequenceName = name;
    held.factory = -1;

    heldChanged();
    addHeldStep (before);
    forgetRoll();
}
