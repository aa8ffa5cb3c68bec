#pragma once

#include "core/analysis/Analysis.h"
#include "core/params/Part.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// What the worker hands back to the message thread.
struct Analysed
{
    bool ok = false;
    Part part;          // meaningful only when ok
    juce::String error; // the text for the user when not ok
};

using FileAnalyser = bool (*) (const juce::File&, Part&, juce::String&);

// Runs the analysis of a recording on the worker. Nothing it throws leaves here: a
// crafted file that exhausts memory is reported as a file that cannot be read.
Analysed analyseRecording (const juce::File& recording, FileAnalyser analyser = analyseFile) noexcept;

} // namespace vesk::tolvane
