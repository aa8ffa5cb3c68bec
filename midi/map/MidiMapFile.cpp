/*
 * Turns the live link tables into a "MIDI_MAP" tree and back, and keeps that tree in an XML file.
 * Saving runs from getLinks() through linkTree() and toTree() to saveDefault(); loading runs from
 * readMapTree() through fromTree() and readLink(), which fills the user or the controller layer.
 * Both directions share one vocabulary of node types, property names and mode words, so a change
 * on one side needs its match on the other. The file is also parsed before a save, to decide
 * whether it may be replaced.
 */
#include "midi/map/MidiMap.h"

#include "core/params/UserFolders.h"
#include "core/params/XmlFile.h"
#include "core/params/FileValues.h"
#include "core/params/AsideFile.h"

namespace vesk
{
namespace
{
    // Each word returned here must be one that parseMode() accepts, or a saved link would come
    // back as absolute.
    const char* modeName (int mode)
    {
        switch (mode)
        {
            case LinkFlags::relativeTwos:    return "relative-twos";
            case LinkFlags::relativeOffset:  return "relative-offset";
            case LinkFlags::relativeSignBit: return "relative-signbit";
            case LinkFlags::fine14Bit:       return "14bit";
            default:                         return "absolute";
        }
    }
} // namespace

juce::ValueTree MidiMap::toTree() const
{
    // User CC links become direct children of the root, while user notes, user NRPNs and the
    // controller map's links each get a group node. fromTree() takes the layer and the default
    // kind from that position.
    juce::ValueTree tree ("MIDI_MAP"), notes ("NOTES"), nrpns ("NRPNS"), controllerMap ("CONTROLLER_MAP");
    tree.setProperty ("version", 2, nullptr);

    for (const auto& link : getLinks())
    {
        auto child = linkTree (link);
        if (link.fromController)
            controllerMap.appendChild (child, nullptr);
        else if (link.source == Source::note)
            notes.appendChild (child, nullptr);
        else if (link.source == Source::nrpn)
            nrpns.appendChild (child, nullptr);
        else
            tree.appendChild (child, nullptr);
    }

    if (notes.getNumChildren() > 0)
        tree.appendChild (notes, nullptr);
    if (nrpns.getNumChildren() > 0)
        tree.appendChild (nrpns, nullptr);

    // Written while a map is loaded, also when all its links were forgotten.
    if (controllerMapName.isNotEmpty())
    {
        controllerMap.setProperty ("name", controllerMapName, nullptr);
        tree.appendChild (controllerMap, nullptr);
    }

    return tree;
}

juce::ValueTree MidiMap::linkTree (const Link& link) const
{
    // Mode, range and switches are written only when they differ from the defaults that readLink()
    // assumes, so a plain full-range link holds just its channel, number and target.
    juce::ValueTree tree ("LINK");
    tree.setProperty ("channel", link.channel, nullptr);
    // "cc" carries the number for every kind of link, so for an NRPN it can go up to 16383.
    tree.setProperty ("cc", link.number, nullptr);

    // An action is stored by its offset: target firstAction + 2 is written as 2. A parameter is
    // stored by its ID, so the saved link does not depend on its index.
    if (link.target >= firstAction)
        tree.setProperty ("action", link.target - firstAction, nullptr);
    else if (auto* parameter = parameterAt (link.target))
        tree.setProperty ("param", parameter->getParameterID(), nullptr);

    if (link.mode != LinkFlags::absolute)
        tree.setProperty ("mode", modeName (link.mode), nullptr);
    if (link.min > 0.0f)
        tree.setProperty ("min", (double) link.min, nullptr);
    if (link.max < 1.0f)
        tree.setProperty ("max", (double) link.max, nullptr);
    if (link.invert)
        tree.setProperty ("invert", true, nullptr);
    if (link.pickup)
        tree.setProperty ("pickup", true, nullptr);

    // In the controller map the place says CC; a note or an NRPN says so itself.
    if (link.fromController && link.source == Source::note)
        tree.setProperty ("source", "note", nullptr);
    else if (link.fromController && link.source == Source::nrpn)
        tree.setProperty ("source", "nrpn", nullptr);

    return tree;
}

void MidiMap::fromTree (const juce::ValueTree& tree, bool save)
{
    // Checked before anything is cleared, so a tree of another type leaves the current map whole.
    if (! tree.hasType ("MIDI_MAP"))
        return;

    clearLayer (user);
    clearLayer (controller);
    controllerMapName = {};

    for (const auto& child : tree)
    {
        if (child.hasType ("LINK"))
        {
            readLink (child, user, Source::cc);
        }
        else if (child.hasType ("NOTES"))
        {
            for (const auto& link : child)
                readLink (link, user, Source::note);
        }
        else if (child.hasType ("NRPNS"))
        {
            for (const auto& link : child)
                readLink (link, user, Source::nrpn);
        }
        else if (child.hasType ("CONTROLLER_MAP"))
        {
            controllerMapName = child.getProperty ("name").toString();
            // CC is only the starting assumption here: a "source" property on the link turns it
            // into a note or an NRPN.
            for (const auto& link : child)
                readLink (link, controller, Source::cc);
        }
    }

    // A name is kept only with links behind it, so a controller map whose links were all dropped
    // does not count as loaded.
    if (countLinks (controller) == 0)
        controllerMapName = {};

    // Both layers are complete by now; the count and the version follow them, so a new version
    // stands for finished tables.
    recountNrpn();
    version.fetch_add (1);

    if (save)
        saveDefault();
}

void MidiMap::readLink (const juce::ValueTree& link, Layer& layer, Source place)
{
    if (! link.hasType ("LINK"))
        return;

    // Settled before the number is read, because the number's upper limit depends on it: 16383 for
    // an NRPN, 127 for a CC or note.
    auto source = place;
    if (const auto text = link.getProperty ("source").toString(); text == "note")
        source = Source::note;
    else if (text == "nrpn")
        source = Source::nrpn;

    const int channel = filevalues::integer (link.getProperty ("channel"), 1, 1, 16);
    const int number = filevalues::integer (link.getProperty ("cc"), 0, 0, source == Source::nrpn ? 16383 : 127);

    int target = -1;
    if (link.hasProperty ("action"))
    {
        // Never clamped: 9 would become REDO, a negative value a parameter. An action
        // outside the nine drops the link.
        const double action = std::trunc (filevalues::number (link.getProperty ("action"), -1.0));
        // The range is tested on the double, before the cast, since converting a value that int
        // cannot hold is undefined. With nine actions 8.9 becomes 8 and 9.0 drops the link.
        if (action < 0.0 || action >= (double) numActions)
            return;
        target = firstAction + (int) action;
    }
    else
    {
        // A parameter ID that this map does not know drops the link alone; the rest of the tree is
        // still read.
        target = indexOfParameter (link.getProperty ("param").toString());
        if (target < 0)
            return;
    }

    LinkFlags flags;
    flags.mode = parseMode (link.getProperty ("mode", "absolute").toString());
    // Not limited to 0..1 first: the fields limit them, and a reversed range stays.
    flags.min = filevalues::real (link.getProperty ("min"), 0.0f, -1.0, 2.0);
    // A max of 1.5 passes here and encode() stores it as 4095, which decodes to 1.0. With min 0.8
    // and max 0.2 the order is kept, giving a reversed range.
    flags.max = filevalues::real (link.getProperty ("max"), 1.0f, -1.0, 2.0);
    flags.invert = filevalues::flag (link.getProperty ("invert"), false);
    flags.pickup = filevalues::flag (link.getProperty ("pickup"), false);

    // A later LINK on the same control replaces an earlier one.
    writeLink (layer, source, channel, number, target, flags.encode());
}

int MidiMap::parseMode (const juce::String& text)
{
    // Spaces around the word and its case don't matter, so " TWOS " is relative-twos. An unknown
    // word falls through to absolute and keeps the link.
    const auto mode = text.trim().toLowerCase();
    if (mode == "relative" || mode == "relative-twos" || mode == "twos")
        return LinkFlags::relativeTwos;
    if (mode == "relative-offset" || mode == "offset" || mode == "binoffset")
        return LinkFlags::relativeOffset;
    if (mode == "relative-signbit" || mode == "signbit" || mode == "signed")
        return LinkFlags::relativeSignBit;
    if (mode == "14bit" || mode == "14-bit" || mode == "fine")
        return LinkFlags::fine14Bit;
    return LinkFlags::absolute;
}

bool MidiMap::saveDefault() const
{
    if (! saveEnabled)
        return false;

    const auto xml = toTree().createXml();
    if (xml == nullptr)
        return false;

    // A file there that does not read as a map (cut short, a stray byte, junk after it)
    // may still hold the user's links: it is set aside, never written over.
    const auto file = defaultFile();
    // The tests run left to right: only something that is there and does not read as a map gets
    // moved. When the move yields no file the save gives up, and what was there stays unwritten.
    if (tolvane::isSomethingButAFolder (file) && ! readMapTree (file).isValid()
        && tolvane::moveAside (file) == juce::File())
        return false;

    return tolvane::writeXmlFile (*xml, file);
}

bool MidiMap::loadDefault()
{
    const auto tree = readMapTree (defaultFile());
    if (! tree.isValid())
        return false;

    // Saving is off because the tree has just come from that very file.
    fromTree (tree, false);
    return true;
}

juce::ValueTree MidiMap::readMapTree (const juce::File& file)
{
    const auto xml = tolvane::parseXmlFile (file);
    if (xml == nullptr)
        return {};

    // Well-formed XML with another root is turned into an invalid tree too, so callers need only
    // test isValid().
    const auto tree = juce::ValueTree::fromXml (*xml);
    return tree.hasType ("MIDI_MAP") ? tree : juce::ValueTree();
}

juce::File MidiMap::defaultFile() const
{
    // Beside the product folder, named by this map's product.
    return tolvane::getProductFolder().getSiblingFile (product).getChildFile ("MIDI Map.xml");
}

} // namespace vesk
