/*
 * Finds controller map files on disk and turns a parsed one into the links of the controller
 * layer. The search walks one folder within bounds on entries and bytes, and lists the maps
 * holding a template that fits this product. Loading first refuses what it cannot use, then reads
 * the controller's named controls and writes a link for each assign whose control and target are
 * both found. Both paths judge templates through matchesProduct(), whose level also sets the order
 * in which loading applies them. A load that gets past the refusals replaces the whole layer,
 * after keeping the earlier state in undoTree.
 */
#include "midi/map/MidiMap.h"

#include "core/params/UserFolders.h"
#include "core/params/FileValues.h"
#include "midi/map/JsonFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <map>

namespace vesk
{
namespace
{
    // One named control of the controller, as "assign" refers to it.
    struct Control
    {
        MidiMap::Source source = MidiMap::Source::cc;
        int channel = 1;
        // 0 to 127 for a note or a CC, 0 to 16383 for an NRPN; readControls() keeps to these
        // ranges.
        int number = 0;
        // Used by an assign that gives no mode of its own.
        int mode = LinkFlags::absolute;
    };

    // The fallback is 0, a format that both fitsProduct() and loadControllerMap() refuse, so JSON
    // without "veskmap" is not taken for a map.
    int formatOf (const juce::var& json)
    {
        return filevalues::integer (json["veskmap"], 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    // A template that names no product counts as a wildcard and fits every product.
    juce::var productOf (const juce::var& templ)
    {
        return templ.getProperty ("product", "*");
    }

    // Controls with no id or a number outside their range are dropped; a later control
    // with the same id replaces the earlier one.
    std::map<juce::String, Control> readControls (const juce::var& controller)
    {
        std::map<juce::String, Control> controls;
        // A control without a channel takes the controller's, and that one falls back to 1. With
        // 10 on the controller, a control that gives none listens on 10.
        const int defaultChannel = filevalues::integer (controller["channel"], 1, 1, 16);

        if (const auto* list = controller["controls"].getArray())
        {
            for (const auto& item : *list)
            {
                const auto id = item["id"].toString();
                if (id.isEmpty())
                    continue;

                Control control;
                double number = 0.0, highest = 127.0;
                // An item with several of these keys counts as the first found: note, then nrpn,
                // then cc.
                if (item.hasProperty ("note"))
                {
                    control.source = MidiMap::Source::note;
                    number = filevalues::number (item["note"], 0.0);
                }
                else if (item.hasProperty ("nrpn"))
                {
                    control.source = MidiMap::Source::nrpn;
                    number = filevalues::number (item["nrpn"], 0.0);
                    // NRPN numbers have 14 bits, so the highest is 2^14 - 1.
                    highest = 16383.0;
                }
                else
                {
                    // A missing "cc" gives -1, which the range test below drops, so an item with
                    // none of the three keys makes no control.
                    number = filevalues::number (item["cc"], -1.0);
                }

                // Tested as a double, before the cast, so a huge number never reaches the int. A
                // fraction inside the range is cut: 64.9 becomes 64, while 127.5 is dropped.
                if (number < 0.0 || number > highest)
                    continue;

                control.number = (int) number;
                control.channel = filevalues::integer (item["channel"], defaultChannel, 1, 16);
                control.mode = MidiMap::parseMode (item["mode"].toString());
                controls[id] = control;
            }
        }
        return controls;
    }
} // namespace

juce::File MidiMap::controllersFolder()
{
    return tolvane::getProductFolder().getSiblingFile ("Controllers");
}

std::vector<MidiMap::FoundMap> MidiMap::searchControllerMaps() const
{
    std::vector<FoundMap> found;
    const auto folder = controllersFolder();
    if (! folder.isDirectory())
        return found;

    // Folders that are links are not walked into: a link to "/" or to a home folder
    // would take the whole search with it. A map that is a link to a file is read.
    namespace fs = std::filesystem;
    // With an error_code the walk reports failures here instead of throwing. The loop tests it, so
    // a failed step ends the search and keeps what was found.
    std::error_code error;
    fs::recursive_directory_iterator entry (folder.getFullPathName().toStdString(),
                                            fs::directory_options::skip_permission_denied, error), end;
    // Counts every entry walked, folders and other files included, not just maps.
    int visited = 0;
    juce::int64 bytesLeft = maxSearchBytes;
    for (; ! error && entry != end && ++visited <= maxSearchEntries; entry.increment (error))
    {
        const juce::File file (juce::String (juce::CharPointer_UTF8 (entry->path().c_str())));
        // Kept apart from the walk's own error: one entry that cannot be examined is skipped and
        // does not end the loop.
        std::error_code ignored;
        if (! file.hasFileExtension ("veskmap") || ! entry->is_regular_file (ignored))
            continue;

        // A file past the reader's cap is not read; past the bound the search ends, and
        // lists what it has found.
        const auto size = file.getSize();
        if (size > largestJsonFile)
            continue;
        if (size > bytesLeft)
            break;
        // Charged before parsing, so maps that turn out not to fit use up the bound too.
        bytesLeft -= size;
        const auto json = parseJsonFile (file);
        if (fitsProduct (json))
            found.push_back ({ file, nameOfControllerMap (json, file.getFileNameWithoutExtension()) });
    }

    // Digit runs by value, so "PAD 2" comes before "PAD 10"; the path settles ties.
    std::sort (found.begin(), found.end(), [] (const FoundMap& a, const FoundMap& b)
    {
        // Ties do occur, as the same file name can stand in two subfolders, and the walk itself
        // promises no order.
        const int order = a.file.getFileNameWithoutExtension().compareNatural (b.file.getFileNameWithoutExtension());
        return order != 0 ? order < 0 : a.file.getFullPathName() < b.file.getFullPathName();
    });
    return found;
}

// Runs the full search, reading and parsing the maps again at each call.
std::vector<juce::File> MidiMap::findControllerMaps() const
{
    std::vector<juce::File> files;
    for (const auto& map : searchControllerMaps())
        files.push_back (map.file);
    return files;
}

bool MidiMap::fitsProduct (const juce::var& json) const
{
    // Format 2 and above passes here, so such a map is listed, and loadControllerMap() answers it
    // with its message about a newer version.
    if (! json.isObject() || formatOf (json) <= 0)
        return false;

    const auto* templates = json["templates"].getArray();
    if (templates == nullptr)
        return false;

    return std::any_of (templates->begin(), templates->end(), [this] (const juce::var& templ)
    {
        // The isObject() test matters: getProperty() on anything else returns the default "*", so
        // a stray number in the list would fit every product.
        return templ.isObject() && matchesProduct (productOf (templ)) > 0;
    });
}

// Returns 0 for no match, 1 for a wildcard and 2 for this product by name. A list gives its best
// entry, so ["*", "TOLVANE"] is 2 for a product called "Vesk Tolvane", and an empty list is 0.
int MidiMap::matchesProduct (const juce::var& value) const
{
    if (const auto* list = value.getArray())
    {
        int best = 0;
        for (const auto& item : *list)
            best = juce::jmax (best, matchesProduct (item));
        return best;
    }

    const auto wanted = value.toString().trim().toUpperCase();
    if (wanted.isEmpty() || wanted == "*" || wanted == "ALL" || wanted == "VESK ALL")
        return 1;

    const auto full = product.trim().toUpperCase();
    // Drops the 5 characters of "VESK ", so that "Vesk Tolvane" can be written with or without the
    // prefix, in upper or lower case.
    const auto shortName = full.startsWith ("VESK ") ? full.substring (5) : full;
    if (wanted == full || wanted == shortName || wanted == "VESK " + shortName)
        return 2;

    return 0;
}

juce::String MidiMap::nameOfControllerMap (const juce::var& json, const juce::String& fallbackName)
{
    const auto name = json["name"].toString();
    return name.trim().isEmpty() ? fallbackName : name;
}

MidiMap::LoadResult MidiMap::loadControllerMap (const juce::var& json, const juce::String& fallbackName)
{
    const auto productName = product.toUpperCase();

    // The three refusals return before anything is changed, so the current links and the undo
    // state stay as they were.
    if (! json.isObject() || formatOf (json) < 1)
        return { false, 0, 0, {}, "NOT A VESK MAP" };
    if (formatOf (json) >= 2)
        return { false, 0, 0, {}, "MADE FOR A NEWER VESK: UPDATE THIS PRODUCT" };
    if (! fitsProduct (json))
        return { false, 0, 0, {}, "NOTHING IN THIS MAP FOR " + productName };

    const auto controls = readControls (json["controller"]);

    // Has to come before clearLayer(), or the links about to be removed would be missing from the
    // undo state.
    undoTree = toTree();
    clearLayer (controller);

    // Wildcard templates first, then this product's own, so exact ones win a control.
    int skipped = 0;
    // Not null here: fitsProduct() has already found a matching template in this array.
    const auto* templates = json["templates"].getArray();
    for (const int level : { 1, 2 })
    {
        for (const auto& templ : *templates)
        {
            // A template has one level, so it is applied in just one of the two passes.
            if (! templ.isObject() || matchesProduct (productOf (templ)) != level)
                continue;

            const auto* assigns = templ["assign"].getArray();
            if (assigns == nullptr)
                continue;

            for (const auto& assign : *assigns)
            {
                // Stays negative when the assign names no target. "job" and "action" are looked up
                // the same way.
                int target = -1;
                if (assign.hasProperty ("param"))
                    target = indexOfParameter (assign["param"].toString());
                else if (assign.hasProperty ("job"))
                    target = jobTarget (assign["job"].toString());
                else if (assign.hasProperty ("action"))
                    target = jobTarget (assign["action"].toString());

                const auto control = controls.find (assign["control"].toString());
                if (control == controls.end() || target < 0)
                {
                    // Counts assigns, not controls; one bad assign does not stop the rest.
                    ++skipped;
                    continue;
                }

                const auto& c = control->second;
                LinkFlags flags;
                flags.mode = assign.hasProperty ("mode") ? parseMode (assign["mode"].toString()) : c.mode;
                flags.min = filevalues::real (assign["min"], 0.0f, 0.0, 1.0);
                flags.max = filevalues::real (assign["max"], 1.0f, 0.0, 1.0);
                flags.invert = filevalues::flag (assign["invert"], false);
                flags.pickup = filevalues::flag (assign["pickup"], false);

                // A later assign to the same control overwrites the earlier one.
                writeLink (controller, c.source, c.channel, c.number, target, flags.encode());
            }
        }
    }

    // Counted in the layer and not in the loop, because assigns can overwrite each other: a
    // wildcard and an exact assign on one control leave one link.
    const int linked = countLinks (controller);

    // An empty "name" would leave a loaded map nameless, and a nameless controller
    // layer is not written to the file: its links would be lost at the next save.
    const auto name = nameOfControllerMap (json, fallbackName);

    juce::String message;
    if (linked == 0)
    {
        // The text matches the early refusal, but here the old layer has already been cleared, so
        // its name goes too.
        controllerMapName = {};
        message = "NOTHING IN THIS MAP FOR " + productName;
    }
    else
    {
        controllerMapName = name;
        message = name.toUpperCase() + "  |  " + juce::String (linked) + " CONTROLS";
        if (skipped > 0)
            message << "  (" << skipped << " NOT IN " << productName << ")";
    }

    recountNrpn();
    // Raised once the links, the map's name and the NRPN count are all in place.
    version.fetch_add (1);
    const bool saved = saveDefault();

    // A failed save does not take the load back: success rests on the links alone, and the last
    // field reports the save.
    return { linked > 0, linked, skipped, name, message, ! saved };
}

} // namespace vesk
