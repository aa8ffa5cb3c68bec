#pragma once

// The framework's standalone window and holder. Their header reads the plug-in
// definitions that the editor library carries, and needs the plug-in client's module
// header first.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
