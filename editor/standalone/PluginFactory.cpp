// The factory the framework's standalone holder calls to make its processor.
#include "processor/VeskTolvaneProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeskTolvaneProcessor();
}
