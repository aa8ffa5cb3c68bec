#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tolvane
{

// Music / "Quessel" / "VESK TOLVANE" / "Takes"; not created here.
juce::File getTakeFolder();

// "TAKE 2024-05-17 143205.wav" for a take landed at that local time, or the first of
// "... #2.wav", "... #3.wav" that nothing in folder holds yet.
juce::File takeFileFor (const juce::File& folder, const juce::Time& landed);

// The first numFrames frames of take's two channels as a 24-bit stereo WAV at rate,
// with no metadata; the writer clips to -1..1. False when the file could not be
// opened or written.
bool writeTake (const juce::File& file, const juce::AudioBuffer<float>& take, int numFrames, double rate);

} // namespace vesk::tolvane
