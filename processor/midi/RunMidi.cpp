// The message-thread follow-up of the audio block's MIDI stage, every 100 ms.
#include "processor/VeskTolvaneProcessor.h"

void VeskTolvaneProcessor::timerCallback()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread())
        return;
    runMidi();
    landTake();
}

void VeskTolvaneProcessor::runMidi() {}

void VeskTolvaneProcessor::toggleRecIn (int) {}
void VeskTolvaneProcessor::landTake() {}

void VeskTolvaneProcessor::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}
