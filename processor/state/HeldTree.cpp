/*
 * Carries the held state into a state tree and back. Both directions share the factory library:
 * the writer can leave out a part's text when its name finds it there, and the reader looks that
 * name up again.
 */
#include "processor/state/HeldTree.h"
#include "processor/state/PatternSteps.h"
#include "core/factory/FactoryParts.h"
#include "core/params/PartText.h"
#include "core/params/FileValues.h"

namespace vesk::tolvane
{

// The root must not already hold "PARTS" or "PATTERN": children are appended, and the reader takes
// the first of each type.
void writeHeldTree (const Held& held, juce::ValueTree& root)
{
    root.setProperty ("presetName", held.presetName, nullptr);
    root.setProperty ("version", "0.5.9", nullptr);
    root.setProperty ("selectedPad", held.selectedPad, nullptr);
    root.setProperty ("kitName", held.kitName, nullptr);
    root.setProperty ("sequenceName", held.sequenceName, nullptr);

    juce::ValueTree parts ("PARTS");
    for (int slot = 0; slot < numBodies; ++slot)
    {
        // Slot 5 is pad 2, body B: 5 / 2 = 2 and 5 % 2 = 1.
        const auto& body = held.parts[slot / 2][slot % 2];
        juce::ValueTree part ("PART");
        part.setProperty ("pad", slot / 2, nullptr);
        part.setProperty ("body", slot % 2, nullptr);
        part.setProperty ("name", body.name, nullptr);
        part.setProperty ("kind", body.family, nullptr);
        // A factory part comes back from the library by its name.
        if (body.family == "MINE" || findFactoryPart (body.name) < 0)
            part.setProperty ("part", toText (body.part), nullptr);
        parts.appendChild (part, nullptr);
    }
    root.appendChild (parts, nullptr);

    juce::ValueTree pattern ("PATTERN");
    pattern.setProperty ("steps", toStepsText (held.pattern), nullptr);
    root.appendChild (pattern, nullptr);
}

void readHeldTree (const juce::ValueTree& root, Held& held)
{
    const auto& factoryParts = getFactoryParts();
    // Resetting first keeps bodies already in held from surviving where the tree has no "PART" for
    // them.
    for (auto& pad : held.parts)
        for (auto& body : pad)
            body = factoryParts.front();

    for (const auto& child : root.getChildWithName ("PARTS"))
    {
        // The limits reach one past each end, so a pad of 99 becomes numPads and is skipped below
        // instead of landing on the last pad.
        const int pad = vesk::filevalues::integer (child["pad"], -1, -1, numPads);
        // A missing body reads as A; a number outside 0..1 ends up as B.
        const int body = vesk::filevalues::integer (child["body"], 0, -1, 1) == 0 ? 0 : 1;
        if (pad < 0 || pad >= numPads)
            continue;

        NamedPart part { child["name"].toString(), child["kind"].toString(), {} };
        // The fallback replaces name and kind too, and jmax turns the -1 of an unknown name into
        // part 0.
        if (! (child.hasProperty ("part") && fromText (child["part"].toString(), part.part)))
            part = factoryParts[(size_t) juce::jmax (0, findFactoryPart (part.name))];
        // A later "PART" for the same pad and body wins.
        held.parts[pad][body] = part;
    }

    const auto pattern = root.getChildWithName ("PATTERN");
    held.pattern = pattern.isValid() ? fromStepsText (pattern["steps"].toString()) : Pattern();
    held.kitName = root["kitName"].toString();
    held.sequenceName = root["sequenceName"].toString();
}

} // namespace vesk::tolvane
