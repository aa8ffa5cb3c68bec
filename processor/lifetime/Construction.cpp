// Building the processor and taking it down. Members are made in declaration order
// (the parameter tree, engine A, the held state, the ferry, the shores, engine B, the
// worker pool and its liveness flag); the body then wires them together.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/controllers/FrontPanelJobs.h"
#include "processor/controllers/ProductDescription.h"
#include "processor/pad/PadSetup.h"
#include "core/factory/FactoryParts.h"

using namespace vesk::tolvane;

VeskTolvaneProcessor::VeskTolvaneProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Side In", juce::AudioChannelSet::stereo(), false))
{
    knobsNorm.assign ((size_t) numParams, 0.0f);
    normA.assign ((size_t) numParams, 0.0f);
    normB.assign ((size_t) numParams, 0.0f);

    for (int i = 0; i < numParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        params[(size_t) i] = parameters.getParameter (spec.id);
        raw[(size_t) i] = parameters.getRawParameterValue (spec.id);
        ranges[(size_t) i] = &params[(size_t) i]->getNormalisableRange();
        values[(size_t) i] = spec.def;
    }

    const auto& defaultPart = getFactoryParts().front();
    for (auto& pad : held.parts)
        for (auto& body : pad)
            body = defaultPart;

    makePadEngine();
    makeMidiMap();

    heldChanged();
    startTimer (100);
}

void VeskTolvaneProcessor::makePadEngine()
{
    vesk::pad::Engine::Setup setup;
    const auto targetIndices = padTargetIndices();
    for (const int index : targetIndices)
        setup.targets.push_back (params[(size_t) index]);
    setup.groupOf = [targetIndices] (int target)
    {
        return target >= 0 && target < (int) targetIndices.size() ? padGroupOf (targetIndices[(size_t) target]) : juce::String();
    };
    setup.factoryTemplates = padTemplates();
    setup.userTemplateFile = vesk::pad::Engine::Setup::defaultUserTemplateFile();
    setup.showRandom = true;
    setup.idPrefix = padAxisPrefix;
    padEngine = std::make_unique<vesk::pad::Engine> (parameters, std::move (setup));
}

void VeskTolvaneProcessor::makeMidiMap()
{
    // MIDI target n is parameter n; the pad's axes X, Y, Z, W come after the table's rows.
    std::vector<juce::RangedAudioParameter*> targets (params.begin(), params.end());
    for (auto* axis : padEngine->axes)
        targets.push_back (axis);
    jassert ((int) targets.size() == numTargets);
    midiMap = std::make_unique<vesk::MidiMap> (std::move (targets));
    // The audio thread's moves reach the listeners on the message thread.
    midiMap->setValueSink (&midiMoves);

    // Reading the file the map itself saves must not write it back.
    midiMap->loadDefault();
    midiMap->setJobs (frontPanelJobs());
    writeProductDescription (productDescriptionFile (vesk::MidiMap::controllersFolder(), midiMap->product),
                             productDescriptionText (*midiMap));
}

VeskTolvaneProcessor::~VeskTolvaneProcessor()
{
    stopTimer();
    // Jobs still queued, a job still running and a completion already posted all see
    // this before they touch the processor.
    alive->store (false);
    pool.removeAllJobs (true, 4000);
}
