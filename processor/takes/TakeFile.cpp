#include "processor/takes/TakeFile.h"
#include "processor/recordings/FreeName.h"
#include "core/params/UserFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vesk::tolvane
{

juce::File getTakeFolder()
{
    return getProductFolder().getChildFile ("Takes");
}

juce::File takeFileFor (const juce::File& folder, const juce::Time& landed)
{
    const auto stem = "TAKE " + landed.formatted ("%Y-%m-%d %H%M%S");
    return folder.getChildFile (freeName (folder, stem, ".wav", " #") + ".wav");
}

bool writeTake (const juce::File& file, const juce::AudioBuffer<float>& take, int numFrames, double rate)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file, 32768);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    auto* written = stream.release(); // the writer owns it now

    // The samples go out in 32 kB pieces, the last piece and the header only on the
    // flush: the stream's status then tells whether all of it reached the disk.
    if (! writer->writeFromAudioSampleBuffer (take, 0, numFrames) || ! writer->flush())
        return false;
    written->flush();
    return written->getStatus().wasOk();
}

} // namespace vesk::tolvane
