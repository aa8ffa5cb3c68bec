// The saved state: what it holds, round trips into the same and into a fresh
// processor, and states that are damaged, hostile or not ours.
#include "tests/processor/state/FullState.h"
#include "tests/support/Parts.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "core/params/XmlFile.h"
#include "processor/state/PatternSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace vesk::tolvane;
using namespace vesk::test;

namespace
{
    // Two of these blocks can be compared byte for byte, which is how the tests below tell that
    // nothing was lost or changed.
    juce::MemoryBlock saved (VeskTolvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void load (VeskTolvaneProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The XML inside an envelope, and an envelope around any text.
    juce::String textOf (const juce::MemoryBlock& block)
    {
        // The text follows two 4-byte numbers, the magic and the length, and ends before a closing
        // zero: 8 + 1 = 9 bytes that are not text. The block must have at least those nine.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    }

    // Writes by hand the layout that copyXmlToBinary gives, so that text which is no XML can be
    // wrapped too.
    juce::MemoryBlock envelope (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        // The length counts UTF-8 bytes, not characters, and leaves out the zero written after the
        // text.
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return block;
    }

    // The saved state's document, to take apart and change.
    juce::ValueTree documentOf (VeskTolvaneProcessor& processor)
    {
        const auto block = saved (processor);
        const auto xml = juce::parseXML (textOf (block));
        EXPECT_NE (xml, nullptr);
        // ASSERT macros need a function returning void, so a failed parse is reported by the
        // EXPECT and gives an invalid tree instead of a null access. Properties of a tree read
        // from XML are strings, whatever type they had when saved.
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // For a document that was changed as a tree. It must be valid, since createXml gives null for
    // an invalid one.
    juce::MemoryBlock envelope (const juce::ValueTree& document)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*document.createXml(), block);
        return block;
    }

    // Every parameter, the pad axes included, in real units within one float step.
    void expectSameParameters (VeskTolvaneProcessor& a, VeskTolvaneProcessor& b)
    {
        // The cast below relies on the first numTargets parameters of the processor being ranged
        // ones, in the same order in both processors.
        for (int i = 0; i < vesk::tolvane::numTargets; ++i)
        {
            auto* pa = static_cast<juce::RangedAudioParameter*> (a.getParameters()[i]);
            auto* pb = static_cast<juce::RangedAudioParameter*> (b.getParameters()[i]);
            const float va = pa->convertFrom0to1 (pa->getValue()), vb = pb->convertFrom0to1 (pb->getValue());
            // nextafter moves one float from va towards vb, so it equals vb just when the two are
            // neighbours. That allows one rounding on the way between 0..1 and real units; a
            // difference of two steps fails.
            EXPECT_TRUE (va == vb || std::nextafter (va, vb) == vb) << pa->paramID << " " << va << " " << vb;
        }
    }

    // Factory parts are found again by name and can be compared exactly. The user's parts travel
    // as text with limited digits, so for them exactParts is false and their texts are compared.
    void expectSameHeld (const Held& a, const Held& b, bool exactParts)
    {
        EXPECT_EQ (a.presetName, b.presetName);
        EXPECT_EQ (a.program, b.program);
        EXPECT_EQ (a.factory, b.factory);
        EXPECT_EQ (a.selectedPad, b.selectedPad);
        EXPECT_EQ (a.kitName, b.kitName);
        EXPECT_EQ (a.sequenceName, b.sequenceName);
        // The pattern to its written precision: the text of both is the same.
        EXPECT_EQ (toStepsText (a.pattern), toStepsText (b.pattern));
        for (int slot = 0; slot < numBodies; ++slot)
        {
            // Slots count the bodies pad by pad: slot 11 is pad 11 / 2 = 5, body 11 % 2 = 1.
            const auto& pa = a.parts[slot / 2][slot % 2];
            const auto& pb = b.parts[slot / 2][slot % 2];
            EXPECT_EQ (pa.name, pb.name) << slot;
            EXPECT_EQ (pa.family, pb.family) << slot;
            if (exactParts)
                EXPECT_TRUE (samePart (pa.part, pb.part)) << slot;
            else
                EXPECT_EQ (toText (pa.part), toText (pb.part)) << slot;
        }
    }
    // A fresh processor given block holds what processor holds (parts exactly, or to
    // their text's precision) and, since what was written at its own precision reads
    // back to the same text, saves the very same bytes.
    std::unique_ptr<VeskTolvaneProcessor> expectFreshCopy (VeskTolvaneProcessor& processor, const juce::MemoryBlock& block,
                                                           bool exactParts)
    {
        // The copy is compared before it is saved again, and it is handed back so that a test can
        // look at what these helpers do not cover, such as shores and MIDI settings.
        auto fresh = makeProcessor();
        load (*fresh, block);
        expectSameParameters (processor, *fresh);
        expectSameHeld (processor.held, fresh->held, exactParts);
        EXPECT_EQ (saved (*fresh), block);
        return fresh;
    }
} // namespace

TEST (SavedState, TheEnvelopeAndTheDocumentInTheirOrder)
{
    // Declared before the processor, so it is destroyed after it.
    FreshMusicFolder music;
    auto processor = makeProcessor();
    fillEverything (*processor);
    const auto block = saved (*processor);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The stored length is the text alone: the block without its 8 bytes of header and its closing
    // zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    const auto text = textOf (block);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto document = documentOf (*processor);
    EXPECT_TRUE (document.hasType ("VESK_TOLVANE"));
    const char* attributes[] = { "presetName", "version", "selectedPad", "kitName", "sequenceName", "program", "factory" };
    ASSERT_EQ (document.getNumProperties(), 7);
    // The order matters as well as the names, because other tests compare whole saved blocks byte
    // by byte.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (document.getPropertyName (i).toString(), attributes[i]);
    EXPECT_EQ (document["version"].toString(), "0.5.9");
    EXPECT_EQ ((int) document["selectedPad"], 6);

    // The parameters and the pad's settings, then what the state adds, in this order.
    const int n = document.getNumChildren();
    // One child for each target and the five listed below; the pad's settings come on top, hence a
    // lower bound and not an exact count.
    ASSERT_GE (n, vesk::tolvane::numTargets + 5);
    const char* last[] = { "PARTS", "PATTERN", "MIDI_MAP", "MIDI_SETTINGS", "VAIVEN" };
    // Counted from the end, so the number of parameters does not matter: i = 0 is the fifth child
    // from the end and i = 4 the last.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (document.getChild (n - 5 + i).getType().toString(), last[i]);
    EXPECT_TRUE (document.getChildWithName ("PAD").isValid());

    const auto parts = document.getChildWithName ("PARTS");
    ASSERT_EQ (parts.getNumChildren(), 16);
    for (int slot = 0; slot < 16; ++slot)
    {
        const auto part = parts.getChild (slot);
        EXPECT_EQ ((int) part["pad"], slot / 2);
        EXPECT_EQ ((int) part["body"], slot % 2);
        // Only the user's parts carry their text: the factory ones come back by name.
        const bool mine = slot == 4 || slot == 11;
        // Slot 4 is pad 2, body 0 and slot 11 is pad 5, body 1, the two places that hold the
        // user's parts.
        EXPECT_EQ (part.hasProperty ("part"), mine) << slot;
    }
    // This user part has the name of a factory part. Its text has to be saved with it, or loading
    // by name would bring back the factory one.
    EXPECT_EQ (parts.getChild (11)["name"].toString(), "CARDBOARD BOX");

    const auto settings = document.getChildWithName ("MIDI_SETTINGS");
    EXPECT_EQ (settings["channel"].toString(), "5");
    EXPECT_EQ (settings["programChange"].toString(), "0");
    EXPECT_EQ (settings["thru"].toString(), "1");
    EXPECT_EQ (settings["outChannel"].toString(), "12");

    const auto vaiven = document.getChildWithName ("VAIVEN");
    ASSERT_EQ (vaiven.getNumChildren(), 2);
    // Empty shores are not written, so each child carries its place in the array; the order of the
    // children alone would not tell it.
    EXPECT_EQ (vaiven.getChild (0)["index"].toString(), "1");
    EXPECT_EQ (vaiven.getChild (1)["index"].toString(), "6");
    const auto values = vaiven.getChild (0)["values"].toString();
    // The spaces around each entry make sure that a whole id and a whole value are matched. A very
    // small value is written with an exponent, so the reader must take that form too.
    EXPECT_TRUE (values.contains (" p1Level=0.15 ") && values.contains (" p2StrTime=4000 ") && values.contains (" spaceSize=1e-05 "));
    EXPECT_FALSE (values.contains ("tempo=") || values.contains ("vaiven"));
}

TEST (SavedState, SavingLoadingAndSavingAgainGivesTheSameBytes)
{
    FreshMusicFolder music;
    auto processor = makeProcessor();
    fillEverything (*processor);
    const auto first = saved (*processor);
    // The first load goes into the processor that made the state. The user's parts may be rounded
    // to their text here, but the text of the rounded part is the same again, so the second save
    // does not differ.
    load (*processor, first);
    const auto second = saved (*processor);
    EXPECT_EQ (first, second);
    load (*processor, second);
    EXPECT_EQ (saved (*processor), first);
}

TEST (SavedState, EveryFactoryPresetAndTheDefaultComeBackWhole)
{
    const int numPresets = (int) getFactoryPresets().size();
    // Program -1 stands for a new processor with no preset loaded.
    for (int program = -1; program < numPresets; ++program)
    {
        SCOPED_TRACE (program);
        // A new processor for each round, so that nothing of the preset before can hide a value
        // that was not saved.
        auto processor = makeProcessor();
        if (program >= 0)
            processor->loadFactoryPreset (program);
        const auto block = saved (*processor);

        load (*processor, block);
        EXPECT_EQ (saved (*processor), block);

        // Without parts of the user's own everything is found by name, so the parts must match
        // exactly.
        expectFreshCopy (*processor, block, true);
    }
}

TEST (SavedState, EverythingComesBackIntoAFreshProcessor)
{
    FreshMusicFolder music;
    auto processor = makeProcessor();
    fillEverything (*processor);
    const auto block = saved (*processor);

    const auto fresh = expectFreshCopy (*processor, block, false);
    EXPECT_EQ (fresh->held.parts[2][0].family, "MINE");
    EXPECT_EQ (fresh->held.parts[5][1].family, "MINE"); // not the factory CARDBOARD BOX
    // Compared as text, because the part has been through its written form and may differ from the
    // original in the last digits.
    EXPECT_EQ (toText (fresh->held.parts[5][1].part), toText (minePart().part));

    for (int k = 0; k < numShores; ++k)
    {
        // An ASSERT, since the lines below reach into both optionals: once the two agree, skipping
        // the empty ones of the first processor also covers the fresh one.
        ASSERT_EQ (fresh->shores[(size_t) k].has_value(), processor->shores[(size_t) k].has_value()) << k;
        if (! processor->shores[(size_t) k])
            continue;
        EXPECT_EQ (fresh->shores[(size_t) k]->name, processor->shores[(size_t) k]->name);
        // The parameters before tempo are those a shore's text carries. The tolerance is relative,
        // so zeros must match exactly.
        for (int i = 0; i < global::tempo; ++i)
            EXPECT_NEAR (fresh->shores[(size_t) k]->values[i], processor->shores[(size_t) k]->values[i],
                         std::abs (processor->shores[(size_t) k]->values[i]) * 5.0e-6f) << i;
        // TEMPO and VAIVEN are never stored in a shore: they come back as defaults.
        EXPECT_EQ (fresh->shores[(size_t) k]->values[global::tempo], getParamSpec (global::tempo).def);
        // The ferry keeps its own flags for the filled shores, and loading has to set them along
        // with the shores themselves.
        EXPECT_TRUE (fresh->ferry.shoreOn[k]);
    }

    // The four settings differ from their defaults of 0, on, off and 1, so a setting that was not
    // read would show.
    EXPECT_EQ (fresh->listenChannel.load(), 5);
    EXPECT_FALSE (fresh->programChange.load());
    EXPECT_TRUE (fresh->thru.load());
    EXPECT_EQ (fresh->outChannel.load(), 12);

    const auto links = fresh->midiMap->getLinks();
    ASSERT_EQ (links.size(), 2u);
    // The count above says little about the links themselves; the whole tree as text also compares
    // their contents and order.
    EXPECT_EQ (fresh->midiMap->toTree().toXmlString(), processor->midiMap->toTree().toXmlString());
}

TEST (SavedState, LoadingEmptiesTheHistoryForgetsTheRollAndRewritesTheMidiMapFile)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    const auto block = saved (*source);

    auto processor = makeProcessor();
    // Gives the history a step, so that finding it empty after the load means something.
    processor->setStep (0, 0, 0.9f);
    // Together with the two lines below this puts the processor in the middle of a roll; loading
    // has to clear all three, or a later step back would bring in values from before the load.
    processor->preRollValues = VeskTolvaneProcessor::Values {};
    processor->liveRoll.emplace();
    processor->showingPreRoll = true;
    const int version = processor->midiMap->version.load();
    const auto mapFile = processor->midiMap->defaultFile();
    // The file must not exist yet, or finding it after the load would not show that loading wrote
    // it.
    ASSERT_FALSE (mapFile.existsAsFile());

    load (*processor, block);
    EXPECT_TRUE (processor->undoManager.getUndoDescriptions().isEmpty());
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_FALSE (processor->liveRoll.has_value());
    EXPECT_FALSE (processor->preRollValues.has_value());
    EXPECT_FALSE (processor->showingPreRoll);
    EXPECT_GT (processor->midiMap->version.load(), version);
    ASSERT_TRUE (mapFile.existsAsFile());
    EXPECT_EQ (parseXmlFile (mapFile)->toString(), processor->midiMap->toTree().createXml()->toString());
    // The engines have the loaded parts.
    EXPECT_TRUE (samePart (processor->engineA.staged[4], processor->held.parts[2][0].part));
    EXPECT_TRUE (samePart (processor->engineB.staged[4], processor->held.parts[2][0].part));
    // Against the original part only the text can be compared, while the engines and held share
    // the same loaded part and match exactly above.
    EXPECT_EQ (toText (processor->engineA.staged[4]), toText (minePart().part));
    // The selected pad of the state, 6, has to reach the engine as well as held.
    EXPECT_EQ (processor->engineA.keysPad.load(), 6);
}

TEST (SavedState, WhatTheDocumentLeavesOutTakesItsDefaults)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    auto document = documentOf (*source);
    // Removes what the state adds after the parameters, which themselves stay in the document.
    for (const char* child : { "VAIVEN", "MIDI_SETTINGS", "MIDI_MAP", "PARTS", "PATTERN" })
        document.removeChild (document.getChildWithName (child), nullptr);
    for (const char* attribute : { "factory", "program", "kitName", "sequenceName", "selectedPad" })
        document.removeProperty (attribute, nullptr);
    document.setProperty ("presetName", getFactoryPresets()[7].name, nullptr);

    auto processor = makeProcessor();
    // The processor gets a link, shores and a channel of its own before the load, so that the
    // checks below can tell a value that was reset from one that was never touched.
    setLinks (*processor, { ccLink (1, 20, padParam (0, slot::echo)) });
    processor->putShores (source->shores);
    processor->listenChannel = 3;
    const int version = processor->midiMap->version.load();
    load (*processor, envelope (document));

    // A document without shores empties those that were there, unlike the MIDI links, which are
    // kept.
    for (const auto& shore : processor->shores)
        EXPECT_FALSE (shore.has_value());
    EXPECT_FALSE (processor->ferry.shoreOn[1]);
    EXPECT_EQ (processor->listenChannel.load(), 0);
    EXPECT_TRUE (processor->programChange.load());
    EXPECT_FALSE (processor->thru.load());
    EXPECT_EQ (processor->outChannel.load(), 1);
    // Without a MIDI map the links stay, but pickup starts afresh.
    EXPECT_EQ (processor->midiMap->getLinks().size(), 1u);
    // Exactly one step up: the load announces the map once even though its links are the same.
    EXPECT_EQ (processor->midiMap->version.load(), version + 1);

    // A preset name that is a factory preset gives its number twice; the rest defaults.
    EXPECT_EQ (processor->held.factory, 7);
    EXPECT_EQ (processor->held.program, 7);
    EXPECT_EQ (processor->held.selectedPad, 0);
    EXPECT_TRUE (processor->held.kitName.isEmpty());
    EXPECT_TRUE (processor->held.pattern == Pattern());
    // Without a list of parts every body gets the same fallback part.
    for (const auto& pad : processor->held.parts)
        for (const auto& body : pad)
            EXPECT_EQ (body.name, "CARDBOARD BOX");

    document.setProperty ("presetName", "NOT A FACTORY PRESET", nullptr);
    // Loaded into the same processor, which still holds number 7 from the load before; an unknown
    // name must replace it with -1, and the program with 0.
    load (*processor, envelope (document));
    EXPECT_EQ (processor->held.factory, -1);
    EXPECT_EQ (processor->held.program, 0);
    document.removeProperty ("presetName", nullptr);
    load (*processor, envelope (document));
    EXPECT_EQ (processor->held.presetName, "INIT");
}

TEST (SavedState, NumbersOutOfRangeOrNotFiniteLoadClamped)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    auto document = documentOf (*source);

    // A ValueTree is a handle to shared data, so setting a property on the child returned here
    // changes the document itself.
    const auto param = [&] (const juce::String& id) { return document.getChildWithProperty ("id", id); };
    param ("p1Level").setProperty ("value", "nan", nullptr);
    param ("p2Level").setProperty ("value", "-inf", nullptr);
    // Too large for a float, so it counts as not finite and gives the default 0, whereas the
    // finite 99 below is clamped to the limit of 24.
    param ("p3Tune").setProperty ("value", "1e999", nullptr);
    param ("p4Tune").setProperty ("value", "99", nullptr);
    param ("padX").setProperty ("value", "inf", nullptr);
    param ("spaceType").setProperty ("value", "nan", nullptr);
    document.setProperty ("selectedPad", "9", nullptr);
    document.setProperty ("factory", "39", nullptr);
    document.setProperty ("program", "-1", nullptr);
    document.setProperty ("presetName", getFactoryPresets()[2].name, nullptr);
    // Cell 0.0 has no finite number and keeps its defaults. Cell 1.1 is clamped: level 1.5 to 1,
    // position 2 to 1, chance -2 to 0, pitch 99 to 12. The lengths 40 and 0 become 16 and 1.
    document.getChildWithName ("PATTERN").setProperty ("steps", "0.0=nan@inf 1.1=1.5@2|40,0|0.0~nan^nan 1.1~-2^99", nullptr);
    // The first child is the shore with index 1, which is why shores[1] is looked at below.
    auto shore = document.getChildWithName ("VAIVEN").getChild (0);
    shore.setProperty ("values", "p1Level=nan p1Tune=inf p1Pan=-9 p1StrTime=1e999 tempo=300 nobody=1", nullptr);
    auto settings = document.getChildWithName ("MIDI_SETTINGS");
    settings.setProperty ("channel", "99", nullptr);
    settings.setProperty ("outChannel", "-4", nullptr);

    auto processor = makeProcessor();
    load (*processor, envelope (document));

    EXPECT_EQ (realValue (*processor, padParam (0, slot::level)), 0.75f); // its default
    // Minus infinity gives the default and not the lower limit, so the pad is not silenced by it.
    EXPECT_EQ (realValue (*processor, padParam (1, slot::level)), 0.75f);
    EXPECT_EQ (realValue (*processor, padParam (2, slot::tune)), 0.0f);
    EXPECT_EQ (realValue (*processor, padParam (3, slot::tune)), 24.0f);
    EXPECT_EQ (realValue (*processor, global::spaceType), 1.0f);
    // The pad axes are no part of numParams and are checked here on their own, in 0..1, where the
    // default is the middle.
    EXPECT_EQ (processor->padEngine->axes[0]->getValue(), 0.5f);
    for (int i = 0; i < numParams; ++i)
        ASSERT_TRUE (std::isfinite (realValue (*processor, i))) << i;

    EXPECT_EQ (processor->held.selectedPad, 7);
    EXPECT_EQ (processor->held.factory, 2); // out of range: found again by the name
    // The program was given as -1 and is taken from the preset's name too, like the factory
    // number.
    EXPECT_EQ (processor->held.program, 2);

    const auto& p = processor->held.pattern;
    EXPECT_EQ (p.level[0][0], 0.0f);
    EXPECT_EQ (p.position[0][0], -1.0f);
    EXPECT_EQ (p.chance[0][0], 1.0f);
    EXPECT_EQ (p.pitch[0][0], 0.0f);
    EXPECT_EQ (p.level[1][1], 1.0f);
    EXPECT_EQ (p.position[1][1], 1.0f);
    EXPECT_EQ (p.chance[1][1], 0.0f);
    EXPECT_EQ (p.pitch[1][1], 12.0f);
    EXPECT_EQ (p.length[0], 16);
    EXPECT_EQ (p.length[1], 1);

    const auto& values = processor->shores[1]->values;
    EXPECT_EQ (values[padParam (0, slot::level)], 0.75f);
    EXPECT_EQ (values[padParam (0, slot::tune)], 0.0f);
    EXPECT_EQ (values[padParam (0, slot::pan)], -1.0f);
    // The overflowing 1e999 gives the default of 300; that tempo=300 was in the same text is
    // chance, and it is clamped to 240 below.
    EXPECT_EQ (values[padParam (0, slot::strTime)], 300.0f);
    EXPECT_EQ (values[global::tempo], 240.0f);
    // The ferry holds the shores in 0..1, not in real units. Both comparisons are false for a NaN,
    // so the check catches that as well.
    for (const float v : processor->ferry.shoreValues[1])
        ASSERT_TRUE (v >= 0.0f && v <= 1.0f);

    // The two channels have different lower limits: 0 is allowed for listening and is its default,
    // while the out channel starts at 1, so -4 becomes 1.
    EXPECT_EQ (processor->listenChannel.load(), 16);
    EXPECT_EQ (processor->outChannel.load(), 1);
}

TEST (SavedState, PartsThatDoNotReadFallBackToTheFactory)
{
    // A processor with nothing loaded has factory parts alone, so its children carry names and no
    // text until some is added here.
    auto source = makeProcessor();
    auto document = documentOf (*source);
    auto parts = document.getChildWithName ("PARTS");
    parts.getChild (0).setProperty ("name", "GLASS BOWL", nullptr);          // by name alone
    parts.getChild (1).setProperty ("name", "NO SUCH PART", nullptr);
    parts.getChild (1).setProperty ("kind", "MINE", nullptr);
    parts.getChild (1).setProperty ("part", "v1;not a part", nullptr);      // neither reads
    // Child 2 is pad 1, body 0. Its text is tried and does not read, so the name decides.
    parts.getChild (2).setProperty ("name", "GLASS BOWL", nullptr);
    parts.getChild (2).setProperty ("part", "garbage", nullptr);            // the name does
    juce::ValueTree stray ("WHATEVER");                                      // the type is not looked at
    stray.setProperty ("pad", 7, nullptr);
    stray.setProperty ("body", 1, nullptr);
    stray.setProperty ("name", "OPEN IRON", nullptr);
    // Appended after the document's own child for pad 7, body 1, so of two entries for the same
    // body the later one counts.
    parts.appendChild (stray, nullptr);
    for (const char* pad : { "8", "-1", "99999999999" })
    {
        // One pad just above the range, one just below it and one that does not fit into 32 bits.
        juce::ValueTree outside ("PART");
        outside.setProperty ("pad", pad, nullptr);
        outside.setProperty ("name", "OPEN IRON", nullptr);
        parts.appendChild (outside, nullptr);
    }

    auto processor = makeProcessor();
    load (*processor, envelope (document));
    const auto& held = processor->held;
    EXPECT_EQ (held.parts[0][0].name, "GLASS BOWL");
    EXPECT_TRUE (samePart (held.parts[0][0].part, factoryPart ("GLASS BOWL").part));
    EXPECT_EQ (held.parts[0][1].name, "CARDBOARD BOX");
    // The fallback brings its own family, so the "MINE" given with the unreadable part is not
    // kept.
    EXPECT_EQ (held.parts[0][1].family, getFactoryParts().front().family);
    EXPECT_EQ (held.parts[1][0].name, "GLASS BOWL");
    EXPECT_EQ (held.parts[7][1].name, "OPEN IRON");
    for (int pad = 0; pad < 7; ++pad) // the pads outside 0..7 were skipped
        EXPECT_NE (held.parts[pad][0].name, "OPEN IRON") << pad;
}

TEST (SavedState, DamagedOrHostileStatesChangeNothing)
{
    FreshMusicFolder music;
    auto processor = makeProcessor();
    fillEverything (*processor);
    const auto good = saved (*processor);
    // The history and the map's version are noted because a state that does load empties the one
    // and raises the other.
    const int steps = processor->undoManager.getUndoDescriptions().size();
    const int version = processor->midiMap->version.load();

    auto other = makeProcessor();
    other->loadFactoryPreset (9);
    // The damaged states are made from a different state, so applying even a piece of one would
    // show as a difference from good.
    const auto foreign = saved (*other);

    std::vector<std::pair<juce::String, juce::MemoryBlock>> states;
    states.push_back ({ "empty", {} });
    // Just the magic and the length, with no text after them.
    states.push_back ({ "eight bytes", juce::MemoryBlock (good.getData(), 8) });
    states.push_back ({ "another magic", [&] { auto b = foreign; static_cast<char*> (b.getData())[0] = 'X'; return b; }() });
    // Bytes 4 to 7 hold the length; the text behind them stays whole.
    states.push_back ({ "length 0", [&] { auto b = foreign; std::memset (static_cast<char*> (b.getData()) + 4, 0, 4); return b; }() });
    states.push_back ({ "text starts with NUL", [&] { auto b = foreign; static_cast<char*> (b.getData())[8] = 0; return b; }() });
    // The cuts leave one character of text, some of the beginning, about half, and all but the
    // last 12 bytes. Those 12 are the closing zero and 11 characters, which breaks the root's
    // closing tag.
    for (const size_t cut : { (size_t) 9, (size_t) 60, foreign.getSize() / 2, foreign.getSize() - 12 })
        states.push_back ({ "truncated at " + juce::String ((int) cut), juce::MemoryBlock (foreign.getData(), cut) });
    states.push_back ({ "not XML", envelope (juce::String ("VESK TOLVANE, honestly")) });
    // A document type is refused even when the XML is otherwise well formed, so the entity never
    // gets to be a preset name.
    states.push_back ({ "DOCTYPE", envelope (juce::String ("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><VESK_TOLVANE presetName=\"&a;\"/>")) });
    // Puts the document type deep inside the text, so looking at the beginning alone would miss
    // it. If "<PARTS>" were not found, the state would stay whole and load, and the test would
    // fail.
    states.push_back ({ "DOCTYPE late", envelope (textOf (foreign).replace ("<PARTS>", "<!DOCTYPE VESK_TOLVANE><PARTS>")) });
    {
        // Larger than any state: refused before a byte of it is parsed.
        juce::String huge = textOf (foreign).replace ("presetName=\"", "presetName=\"" + juce::String::repeatedString ("A", 17 * 1024 * 1024));
        // Well formed apart from its size, with 17 MiB of letters in the preset name.
        states.push_back ({ "huge", envelope (huge) });
    }
    for (const auto& [name, state] : states)
    {
        SCOPED_TRACE (name);
        // All the states go into the same processor one after the other, and each must leave it as
        // it was at the start.
        load (*processor, state);
        EXPECT_EQ (saved (*processor), good);
        EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), steps);
        EXPECT_EQ (processor->midiMap->version.load(), version);
    }

    // A length beyond the bytes there reads what is there; the state then loads.
    auto longer = foreign;
    // Word 1 is the length. This value is larger than the block and would be negative as a signed
    // number. The truncated states above also claim more than they have, but they fail because
    // their XML is incomplete.
    static_cast<juce::uint32*> (longer.getData())[1] = 0xFFFFFFF0u;
    load (*processor, longer);
    // The same state that was damaged above loads when its text is whole, so the refusals came
    // from the damage.
    EXPECT_EQ (processor->held.factory, 9);
}

TEST (SavedState, BitFlipsNeverCrashAndLeaveEverythingInRange)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    const auto good = saved (*source);

    auto processor = makeProcessor();
    // A fixed seed gives the same flips on each run, so the round printed by a failure can be
    // repeated.
    juce::Random random (0x57A7E);
    for (int round = 0; round < 300; ++round)
    {
        // Each round damages a new copy of the good state, but the processor is kept, so whatever
        // an earlier round loaded is still there when a later state is refused.
        auto state = good;
        auto* bytes = static_cast<juce::uint8*> (state.getData());
        // One to four flips, as nextInt (4) gives 0 to 3. They can hit the header, the markup or a
        // value, so a state may be refused or may load; the checks below hold for both.
        for (int flips = 1 + random.nextInt (4); flips > 0; --flips)
            bytes[random.nextInt ((int) state.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));
        load (*processor, state);

        for (int i = 0; i < numParams; ++i)
        {
            const float v = realValue (*processor, i);
            // A NaN fails both comparisons, so this also finds values that are no number.
            ASSERT_TRUE (v >= getParamSpec (i).min && v <= getParamSpec (i).max) << round << " " << i;
        }
        const auto& p = processor->held.pattern;
        for (int r = 0; r < Pattern::rows; ++r)
        {
            ASSERT_TRUE (p.length[r] >= 1 && p.length[r] <= 16);
            for (int s = 0; s < Pattern::steps; ++s)
                ASSERT_TRUE (p.level[r][s] >= 0 && p.level[r][s] <= 1 && p.chance[r][s] >= 0 && p.chance[r][s] <= 1
                             && p.pitch[r][s] >= -12 && p.pitch[r][s] <= 12 && (p.position[r][s] == -1 || (p.position[r][s] >= 0 && p.position[r][s] <= 1)))
                    << round;
        }
        // Used as an index into the pads, so it must stay below numPads whatever the text said.
        ASSERT_TRUE (processor->held.selectedPad >= 0 && processor->held.selectedPad < numPads);
        // Whatever loaded saves and loads again to the same bytes.
        const auto again = saved (*processor);
        // Damage may change values, but once saved they must be stable: loading and saving again
        // may not move them any further.
        load (*processor, again);
        ASSERT_EQ (saved (*processor), again) << round;
    }
}

TEST (SavedState, AnotherRootSetsOnlyTheMidiSettingsShoresAndMap)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    auto document = documentOf (*source);
    juce::ValueTree foreign ("SOMEONE_ELSE");
    foreign.setProperty ("presetName", "INTRUDER", nullptr);
    // The children are copied because a tree can have one parent at a time, and these still belong
    // to the first document.
    for (const char* child : { "MIDI_MAP", "MIDI_SETTINGS", "VAIVEN", "PARTS", "PATTERN" })
        foreign.appendChild (document.getChildWithName (child).createCopy(), nullptr);
    // A parameter with a changed value, so that reading it in spite of the foreign root would show
    // in the level compared below.
    foreign.appendChild (document.getChildWithProperty ("id", "p1Level").createCopy().setProperty ("value", 0.1f, nullptr), nullptr);

    auto processor = makeProcessor();
    // Gives the processor a pattern other than the default and one step of history, both of which
    // the load has to leave alone.
    processor->setStep (2, 2, 0.5f);
    const auto heldBefore = processor->held;
    const float level = realValue (*processor, padParam (0, slot::level));
    load (*processor, envelope (foreign));

    EXPECT_EQ (processor->listenChannel.load(), 5);
    EXPECT_EQ (processor->outChannel.load(), 12);
    EXPECT_EQ (processor->shores[1]->name, "DUSK");
    EXPECT_EQ (processor->midiMap->getLinks().size(), 2u);
    EXPECT_EQ (realValue (*processor, padParam (0, slot::level)), level);
    expectSameHeld (processor->held, heldBefore, true);
    // The one step from setStep is still there: the history is emptied when the root is the
    // program's own, not here.
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), 1);
}

TEST (SavedState, SecondCopiesOfItsChildrenAreNeverKeptToShadowTheFreshOnes)
{
    FreshMusicFolder music;
    auto source = makeProcessor();
    fillEverything (*source);
    auto document = documentOf (*source);

    // Stale copies after the real ones: parts, pattern, map, settings and shores.
    auto staleParts = document.getChildWithName ("PARTS").createCopy();
    for (auto part : staleParts)
    {
        // The copied parts get another name, so reading the later list instead of the first would
        // put GLASS BOWL where TIN ROOF is expected.
        part.setProperty ("name", "GLASS BOWL", nullptr);
        // Without this the text would still bring back the user's part, since the name is used
        // when there is no readable text.
        part.removeProperty ("part", nullptr);
    }
    document.appendChild (staleParts, nullptr);
    // The other copies are empty: if one of them were read, links, channel or shores would be
    // missing from the checks below.
    for (const char* type : { "PATTERN", "MIDI_MAP", "MIDI_SETTINGS", "VAIVEN" })
        document.appendChild (juce::ValueTree (type), nullptr);

    auto processor = makeProcessor();
    load (*processor, envelope (document));
    // The first save comes from a document with doubles, the second from its result, so equal
    // bytes mean that no double was carried along.
    const auto first = saved (*processor);
    load (*processor, first);
    EXPECT_EQ (saved (*processor), first);

    // The first of each was read, and only the fresh ones were saved.
    EXPECT_EQ (processor->held.parts[2][0].name, "TIN ROOF");
    EXPECT_EQ (processor->midiMap->getLinks().size(), 2u);
    EXPECT_EQ (processor->listenChannel.load(), 5);
    EXPECT_TRUE (processor->shores[1].has_value());
    const auto again = documentOf (*processor);
    for (const char* type : { "PARTS", "PATTERN", "MIDI_MAP", "MIDI_SETTINGS", "VAIVEN" })
    {
        int count = 0;
        // Counts the direct children of the root, where a kept double would stand beside the new
        // one.
        for (const auto& child : again)
            count += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (count, 1) << type;
    }
}
