// The program's entry: the framework's standalone wrapper runs the application object
// that this returns.
#include "editor/app/StandaloneApp.h"

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new vesk::brask::StandaloneApp();
}
