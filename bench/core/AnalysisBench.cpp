// The analysis runs on the worker thread while the user waits for the part: this
// measures the largest job it can be given, 6 s of stereo at 96 kHz (the 65536-point
// spectrum and 240 short-time frames).
#include "core/analysis/Analysis.h"
#include "tests/support/AudioFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// A struck bar with a little noise, written once for the whole run and deleted at exit.
class LongRecording
{
public:
    LongRecording()
    {
        constexpr double rate = 96000.0;
        constexpr int length = (int) (6.0 * rate);
        juce::AudioBuffer<float> audio (2, length);
        juce::Random random (11);
        for (int i = 0; i < length; ++i)
        {
            const double t = i / rate;
            double ring = 0.0;
            for (int k = 1; k <= 16; ++k)
            {
                const double freq = 180.0 * k * std::sqrt (1.0 + 0.002 * k * k);
                ring += std::exp (-6.9078 * t / (3.0 / k)) * std::sin (juce::MathConstants<double>::twoPi * freq * t) / k;
            }
            const float noise = 0.002f * (random.nextFloat() - 0.5f);
            audio.setSample (0, i, (float) (0.4 * ring) + noise);
            audio.setSample (1, i, (float) (0.3 * ring) - noise);
        }

        folder.createDirectory();
        juce::WavAudioFormat wav;
        vesk::test::writeAudioFile (wav, file, audio, rate, 24);
    }

    ~LongRecording() { folder.deleteRecursively(); }

    const juce::File& get() const { return file; }

private:
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vesk-bench", "", false);
    juce::File file = folder.getChildFile ("bar 96k stereo 6s.wav");
};

const juce::File& longRecording()
{
    static const LongRecording recording;
    return recording.get();
}

void analyseSixSecondsOfStereoAt96k (benchmark::State& state)
{
    const auto& file = longRecording();
    for (auto _ : state)
    {
        vesk::tolvane::Part part;
        juce::String error;
        const bool ok = vesk::tolvane::analyseFile (file, part, error);
        benchmark::DoNotOptimize (ok);
        if (! ok)
            state.SkipWithError (error.toRawUTF8());
    }
}
} // namespace

BENCHMARK (analyseSixSecondsOfStereoAt96k)->Unit (benchmark::kMillisecond);
