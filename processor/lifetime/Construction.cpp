// Building the processor and taking it down. Members are made in declaration order
// (the parameter tree, engine A, the held state, the ferry, the shores, engine B, the
// worker pool and its liveness flag); the body then wires them together.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/controllers/FrontPanelJobs.h"
#include "processor/controllers/ProductDescription.h"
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
        values[(size_t) i] = spec.def;
    }

    const auto& defaultPart = getFactoryParts().front();
    for (auto& pad : held.parts)
        for (auto& body : pad)
            body = defaultPart;

    heldChanged();
    startTimer (100);
}

VeskTolvaneProcessor::~VeskTolvaneProcessor()
{
    stopTimer();
    // Jobs still queued, a job still running and a completion already posted all see
    // this before they touch the processor.
    alive->store (false);
    pool.removeAllJobs (true, 4000);
}
