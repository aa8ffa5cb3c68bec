// Prints a digest of the bits of every factory preset's render and of the worst case's,
// at several host block sizes, one line each: two builds (or two clones, through
// VESK_CLONE) render alike exactly when their lines are the same. Run by hand:
//   build/bench/core/vesk_core_render_digests > digests.txt
#include "tests/support/BitsDigest.h"
#include "tests/support/EngineScenes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace vesk::tolvane;
namespace scenes = vesk::test::scenes;

namespace
{
    constexpr double rate = 48000.0;

    using Digest = vesk::test::BitsDigest;

    void report (const juce::String& name, int blockSize, const Digest& digest)
    {
        std::printf ("%-28s block %3d  %016llx\n", name.toRawUTF8(), blockSize, (unsigned long long) digest.value);
    }

    void renderPreset (const Preset& preset, int blockSize)
    {
        auto engine = std::make_unique<Engine>();
        engine->prepare (rate, blockSize);
        auto values = scenes::defaultValues();
        scenes::loadPreset (*engine, values, preset);

        // The KEYS builds have no pattern: they are played a note, held and let go.
        juce::MidiBuffer noteOn, noteOff, none;
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        noteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        const bool keysMode = (int) preset.values[global::playMode] == 1;

        juce::AudioBuffer<float> buffer (2, blockSize);
        Digest digest;
        int done = 0;
        for (int block = 0; done < 2 * 48000; ++block, done += blockSize)
        {
            const auto& midi = ! keysMode ? none : block == 0 ? noteOn : done >= 48000 && done < 48000 + blockSize ? noteOff : none;
            engine->process (values.data(), buffer, midi, Transport());
            digest.add (buffer.getReadPointer (0), blockSize);
            digest.add (buffer.getReadPointer (1), blockSize);
        }
        report (preset.name, blockSize, digest);
    }

    void renderWorstCase (int blockSize)
    {
        auto engine = std::make_unique<Engine>();
        engine->prepare (rate, blockSize);
        scenes::WorstCase scene (*engine);
        juce::AudioBuffer<float> buffer (2, blockSize);
        Digest digest;
        // Past the first strike again, so the second strike lands on ringing bodies.
        for (int done = 0; done < scenes::WorstCase::restrikeInterval + 48000; done += blockSize)
        {
            engine->process (scene.values.data(), buffer, scene.nextBlock (blockSize), Transport());
            digest.add (buffer.getReadPointer (0), blockSize);
            digest.add (buffer.getReadPointer (1), blockSize);
        }
        report ("worst case", blockSize, digest);
    }
} // namespace

int main()
{
    for (const int blockSize : { 16, 37, 64, 512 })
    {
        renderWorstCase (blockSize);
        for (const auto& preset : getFactoryPresets())
            renderPreset (preset, blockSize);
    }
    return 0;
}
