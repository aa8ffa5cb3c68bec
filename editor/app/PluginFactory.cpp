// The factory the framework's standalone holder calls to make its processor.
#include "editor/app/PluginFactory.h"

#include "editor/TolvaneEditor.h"
#include "processor/VeskTolvaneProcessor.h"

namespace vesk::brask
{

void installEditor()
{
    VeskTolvaneProcessor::editorMaker = [] (VeskTolvaneProcessor& p) -> juce::AudioProcessorEditor* {
        return new VeskTolvaneEditor (p);
    };
}

} // namespace vesk::brask

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    vesk::brask::installEditor();
    return new VeskTolvaneProcessor();
}
