// The parameter layout: one parameter per row of the core's table, in index order, so
// that a parameter's position is its index and its MIDI target; then the pad's axes.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/layout/ValueText.h"

namespace
{
    using vesk::tolvane::ParamSpec;

    // Goes into each ParameterID made here, the axes' included; JUCE's Audio Unit wrapper orders
    // parameters by it.
    constexpr int versionHint = 1;

    // Integer, switch and choice rows return from inside the switch; any other kind falls through
    // to the float parameter below. The row must outlive the parameter, because the float's text
    // function captures it by reference.
    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& spec)
    {
        const juce::ParameterID id { spec.id, versionHint };

        switch (spec.kind)
        {
            case ParamSpec::integerKind:
                // The table holds floats, and these casts drop any fraction: a default of 2.9
                // would become 2.
                return std::make_unique<juce::AudioParameterInt> (id, spec.name, (int) spec.min, (int) spec.max, (int) spec.def,
                                                                  juce::AudioParameterIntAttributes().withLabel (spec.unit));
            case ParamSpec::switchKind:
                return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.def >= 0.5f);
            case ParamSpec::choiceKind:
                // For a choice, def is an index into choices.
                return std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices, (int) spec.def);
            default:
                break;
        }

        // No interval is given, so values stay continuous; the skew must be set before the range
        // is copied into the parameter.
        juce::NormalisableRange<float> range (spec.min, spec.max);
        range.skew = (float) vesk::tolvane::skewOf (spec);
        // The table lives for the whole run, so the text function may keep the row.
        return std::make_unique<juce::AudioParameterFloat> (
            id, spec.name, range, spec.def,
            juce::AudioParameterFloatAttributes()
                .withLabel (spec.unit)
                .withStringFromValueFunction ([&spec] (float value, int) { return vesk::tolvane::valueText (spec, value); }));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VeskTolvaneProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // MidiMoves indexes its arrays by getParameterIndex(), so this order must match the target
    // list built in makeMidiMap: table rows first, axes after.
    for (int i = 0; i < vesk::tolvane::numParams; ++i)
        layout.add (makeParameter (vesk::tolvane::getParamSpec (i)));

    struct Axis { char letter; float def; };
    for (const auto axis : { Axis { 'X', 0.5f }, Axis { 'Y', 0.5f }, Axis { 'Z', 0.0f }, Axis { 'W', 0.0f } })
    {
        const auto letter = juce::String::charToString ((juce::juce_wchar) axis.letter);
        // makePadEngine hands the same padAxisPrefix to the pad engine as its idPrefix, so both
        // sides must keep sharing it.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { padAxisPrefix + letter, versionHint },
                                                                 "WXYZ " + letter,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), axis.def));
    }

    return layout;
}
