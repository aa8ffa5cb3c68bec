// What the processor tells a host about itself, and its programs: the factory presets.
#include "processor/VeskTolvaneProcessor.h"
#include "core/factory/FactoryPresets.h"

using namespace vesk::tolvane;

const juce::String VeskTolvaneProcessor::getName() const { return "VESK BRASK"; }
double VeskTolvaneProcessor::getTailLengthSeconds() const { return 6.0; }
bool VeskTolvaneProcessor::acceptsMidi() const { return true; }
bool VeskTolvaneProcessor::producesMidi() const { return false; }
bool VeskTolvaneProcessor::isMidiEffect() const { return false; }
bool VeskTolvaneProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* (*VeskTolvaneProcessor::editorMaker) (VeskTolvaneProcessor&) = nullptr;

juce::AudioProcessorEditor* VeskTolvaneProcessor::createEditor()
{
    if (editorMaker != nullptr)
        return editorMaker (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

int VeskTolvaneProcessor::getNumPrograms() { return (int) getFactoryPresets().size(); }
int VeskTolvaneProcessor::getCurrentProgram() { return held.program; }

void VeskTolvaneProcessor::setCurrentProgram (int index)
{
    // A host sends back the program it was told is current; after a kit, a sequence or
    // a user preset that is not the factory preset the sound came from, and reloading
    // it would replace the user's sound.
    if (index == getCurrentProgram())
        return;
    loadFactoryPreset (index);
}

const juce::String VeskTolvaneProcessor::getProgramName (int index)
{
    const auto& presets = getFactoryPresets();
    return index >= 0 && index < (int) presets.size() ? presets[(size_t) index].name : juce::String();
}

void VeskTolvaneProcessor::changeProgramName (int, const juce::String&) {}
