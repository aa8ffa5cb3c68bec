// The audio block: the processor's only real-time work, in one fixed order. Nothing
// here allocates, waits on a lock of the program's own or touches a file: the engines'
// staging is taken with try-locks, MIDI links and settings are atomics.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/audio/MidiFilter.h"

using namespace vesk::tolvane;

void VeskTolvaneProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Every value read afresh, then as the block reads them.
    treeValues.readAll (values.data());
    valuesOverwritten = false;
    snapshotValues();
    engineA.prepare (sampleRate, maximumBlockSize);
    filteredMidi.ensureSize (midiFilterRoom);
    engineB.prepare (sampleRate, maximumBlockSize);

    const int scratchChannels = juce::jmax (2, getTotalNumOutputChannels());
    const int scratchSamples = juce::jmax (1, maximumBlockSize);
    if (scratchB.getNumChannels() != scratchChannels || scratchB.getNumSamples() != scratchSamples)
        scratchB.setSize (scratchChannels, scratchSamples);

    hasLastFade = false;
    lastFade = 0.0f;

    // A take armed, running or not yet landed belongs to the old device: it is dropped.
    takeRate = sampleRate > 0.0 ? sampleRate : 48000.0;
    const int takeLength = (int) (takeRate * 60.0);
    if (takeBuffer.getNumChannels() != 2 || takeBuffer.getNumSamples() != takeLength)
        takeBuffer.setSize (2, takeLength);
    takeWritten = 0;
    takeState = 0;
    decaySamples = -1;
    const int captureLength = juce::jmax (8192, 2 * maximumBlockSize);
    if (capture.getNumChannels() != 2 || capture.getNumSamples() != captureLength)
        capture.setSize (2, captureLength);
}

void VeskTolvaneProcessor::releaseResources() {}

void VeskTolvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    // Before anything writes into the buffer, which still holds the input.
    if (numSamples <= capture.getNumSamples() && capture.getNumChannels() >= 2)
        captureTake (buffer, numSamples);

    // Input audio never reaches the output.
    buffer.clear();

    // Parameter changes the MIDI stage makes below reach the engines from the next block.
    snapshotValues();
    filterMidi (midi, filteredMidi, listenChannel.load (std::memory_order_relaxed),
                programChange.load (std::memory_order_relaxed));
    applyMidi (midi);
    const auto transport = makeTransport();

    const bool vaiven = values[global::vaivenOn] >= 0.5f;
    valuesOverwritten = vaiven; // the crossing blends them in place
    if (! vaiven)
    {
        // Each is read on its own, as the crossing stores them: no fence is needed.
        const auto relaxed = std::memory_order_relaxed;
        ferry.vaivenPosition.store (juce::jlimit (0.0f, 1.0f, values[global::vaivenPos]), relaxed);
        ferry.vaivenPuck[0].store (juce::jlimit (0.0f, 1.0f, values[global::vaivenPadX]), relaxed);
        ferry.vaivenPuck[1].store (juce::jlimit (0.0f, 1.0f, values[global::vaivenPadY]), relaxed);
    }

    if (buffer.getNumChannels() > 0) // with no channel at all there is nowhere to render
    {
        const int outputChannels = juce::jmax (1, juce::jmin (buffer.getNumChannels(), getMainBusNumOutputChannels()));
        juce::AudioBuffer<float> output (buffer.getArrayOfWritePointers(), outputChannels, numSamples);
        if (! (vaiven && renderCrossing (output, midi, transport)))
            renderAlone (output, midi, transport);
    }
    else
    {
        hasLastFade = false;
        engineB.discardHits();
    }

    updatePadClock (transport);

    // The program sends no MIDI.
    midi.clear();
}

void VeskTolvaneProcessor::renderAlone (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                                        const Transport& transport) noexcept
{
    // Hits queued for engine B meanwhile must not play late once it sounds; the next
    // two-engine block starts its crossfade afresh.
    hasLastFade = false;
    engineB.discardHits();
    engineA.process (values.data(), output, midi, transport);
}

void VeskTolvaneProcessor::snapshotValues() noexcept
{
    treeValues.update (values.data(), valuesOverwritten);
    valuesOverwritten = false;
    // What MIDI moved, before the tree's values have heard of it.
    midiMoves.overlay (values.data(), (int) values.size());
}

void VeskTolvaneProcessor::applyMidi (const juce::MidiBuffer& midi) noexcept
{
    // The map sets values through midiMoves, which tells the listeners later, on the
    // message thread.
    if (midiMap != nullptr)
        midiMap->process (midi);
}

void VeskTolvaneProcessor::updatePadClock (const Transport& transport) noexcept
{
    if (padEngine == nullptr)
        return;

    const auto relaxed = std::memory_order_relaxed;
    if (transport.hostDriven)
    {
        padEngine->bpm.store (transport.bpm > 1.0 ? transport.bpm : 120.0, relaxed);
        padEngine->ppq.store (transport.ppqPosition, relaxed);
        padEngine->playing.store (transport.playing, relaxed);
    }
    else
    {
        const double tempo = values[global::tempo];
        padEngine->bpm.store (tempo > 1.0 ? tempo : 120.0, relaxed);
        padEngine->ppq.store (engineA.clockPosition, relaxed);
        padEngine->playing.store (engineA.running.load (relaxed), relaxed);
    }
}

Transport VeskTolvaneProcessor::makeTransport() const noexcept
{
    Transport transport;
    transport.hostDriven = wrapperType != wrapperType_Standalone;
    transport.playing = false;
    transport.bpm = 120.0;
    transport.ppqPosition = 0.0;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm())
                transport.bpm = *bpm;
            if (const auto ppq = position->getPpqPosition())
                transport.ppqPosition = *ppq;
            transport.playing = position->getIsPlaying();
        }
    }
    return transport;
}

bool VeskTolvaneProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };
    const auto offMonoOrStereo = [&] (const juce::AudioChannelSet& set) { return set.isDisabled() || monoOrStereo (set); };

    if (layout.outputBuses.isEmpty() || ! monoOrStereo (layout.outputBuses.getReference (0)))
        return false;
    for (int bus = 0; bus < juce::jmin (2, layout.inputBuses.size()); ++bus)
        if (! offMonoOrStereo (layout.inputBuses.getReference (bus)))
            return false;
    return true;
}
