#include "core/analysis/AnalysisSteps.h"
#include "core/analysis/ChunkWalk.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <new>

namespace vesk::tolvane
{
namespace
{
    bool fail (juce::String& error, const char* text)
    {
        error = text;
        return false;
    }

    // Tried in this order, each only for its own extensions. Linux has no system audio
    // file service: the framework's MP3 reader stands in, and M4A and CAF find no reader.
    void registerReadableFormats (juce::AudioFormatManager& formats)
    {
        formats.registerFormat (new juce::WavAudioFormat(), true);
        formats.registerFormat (new juce::AiffAudioFormat(), false);
        formats.registerFormat (new juce::FlacAudioFormat(), false);
        formats.registerFormat (new juce::OggVorbisAudioFormat(), false);
        formats.registerFormat (new juce::MP3AudioFormat(), false);
    }

    bool readAndAnalyse (const juce::File& file, Part& part, juce::String& error)
    {
        // Before any reader of the framework sees it: a chunk that claims more than the
        // file holds would have it allocate the claim.
        {
            juce::FileInputStream in (file);
            if (in.openedOk() && ! chunksFitTheFile (in))
                return fail (error, analysisText::notASoundFile);
        }

        juce::AudioFormatManager formats;
        registerReadableFormats (formats);

        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return fail (error, analysisText::notASoundFile);

        // The header is only a claim. The framework's PCM readers step through a file a
        // few kilobytes of frames at a time, dividing by the frame's width: a frame of no
        // bytes divides by zero, and one wider than their buffer never moves on. Every
        // format read here stores 8 to 32 bits a sample, so a sane frame is 1 to 256 bytes.
        if (reader->numChannels < 1 || reader->numChannels > maxReadableChannels
            || reader->bitsPerSample < 8 || reader->bitsPerSample > 32)
            return fail (error, analysisText::notASoundFile);

        // Check the rate before anything is sized by it, and size the buffer by what the
        // analysis uses, never by the declared length.
        const double rate = reader->sampleRate;
        if (! std::isfinite (rate) || rate > highestReadableRate)
            return fail (error, analysisText::notASoundFile);
        if (! (rate >= lowestAnalysedRate))
            return fail (error, analysisText::tooShort);

        const auto longest = wholeSamples (rate * longestAnalysedSeconds);
        const auto length = juce::jlimit ((juce::int64) 0, longest, reader->lengthInSamples);
        const int channels = (int) std::min (reader->numChannels, 2u);

        juce::AudioBuffer<float> audio (channels, (int) length);
        audio.clear();
        // A file that decodes with errors is analysed as delivered.
        if (channels > 0 && length > 0)
            reader->read (audio.getArrayOfWritePointers(), channels, 0, (int) length);

        return analyse (audio, rate, part, error);
    }
} // namespace

bool analyseFile (const juce::File& file, Part& part, juce::String& error)
{
    try
    {
        return readAndAnalyse (file, part, error);
    }
    catch (const std::bad_alloc&)
    {
        // analyse hands out the part only at its end, so it is still unchanged here.
        return fail (error, analysisText::notASoundFile);
    }
}

} // namespace vesk::tolvane
