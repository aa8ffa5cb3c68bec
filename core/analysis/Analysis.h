#pragma once

#include "core/params/Part.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tolvane
{

// Reads the first 6 s and first two channels of a WAV, AIFF, FLAC, Ogg Vorbis or MP3
// file and analyses them into part. True with error empty on success; false with
// error holding a text for the user otherwise. Runs on a worker thread: it allocates
// and takes its time, and keeps no state between calls.
bool analyseFile (const juce::File& file, Part& part, juce::String& error);

// Turns decoded audio into a part: the sound from just before its loudest sample
// becomes the attack, its strongest ringing partials the modes. Same result
// convention as analyseFile; which failures leave part unchanged and which reset it
// (keeping the attack) is stated with the texts in AnalysisSteps.h.
bool analyse (const juce::AudioBuffer<float>& audio, double sampleRate, Part& part, juce::String& error);

} // namespace vesk::tolvane
