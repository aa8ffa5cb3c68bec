#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vesk::test
{

// Writes the buffer as a fresh file of the given format, bit depth and (for lossy
// formats) quality index. False when the file cannot be opened or the format refuses
// the settings; a leak-free hand-over of the stream either way.
inline bool writeAudioFile (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio,
                            double rate, int bits, int quality = 0)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, {}, quality));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

} // namespace vesk::test
