#include "processor/recordings/RecordingAnalysis.h"

namespace vesk::tolvane
{

Analysed analyseRecording (const juce::File& recording, FileAnalyser analyser) noexcept
{
    Analysed result;
    try
    {
        Part part;
        juce::String error;
        result.ok = analyser (recording, part, error);
        result.part = part;
        result.error = error;
    }
    catch (...)
    {
        // The analysis's own text for a file it cannot read.
        result.ok = false;
        result.error = "NOT A SOUND FILE I CAN READ (WAV, AIFF, FLAC, MP3, M4A)";
    }
    return result;
}

} // namespace vesk::tolvane
