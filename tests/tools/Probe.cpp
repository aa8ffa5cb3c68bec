// The end-to-end runs' eyes and ears: what the program shows and keeps, read with the
// program's own code, and what it played, measured.
//
//   vesk_probe colour SKIN ROLE [brighter AMOUNT | over ROLE ALPHA]
//                                            a palette colour as #RRGGBB (SKIN brask or
//                                            vesk, ROLE 0..11), made brighter as the
//                                            framework does, or drawn at ALPHA (0..255)
//                                            over another role's colour
//   vesk_probe state SETTINGS                the XML in "filterState" of a settings file
//   vesk_probe state-file FILE               the XML in a state file the window saved
//   vesk_probe part FILE                     a part file read back: its name and modes
//   vesk_probe json FILE                     whether the file parses as JSON
//   vesk_probe preset-file OUT INDEX         writes factory preset INDEX as a preset file
//                                            the player might keep (the processor's state
//                                            document), through a processor of its own
//   vesk_probe keys WAV KEYS                 strikes after the keys sent (see below)
//   vesk_probe pattern WAV SETTINGS KEYS     strikes on the pattern's steps (see below)
//
// A recording is a WAV file made by vesk_jack_record, with its ".blocks" file; KEYS is
// what vesk_send_keys said, one line a key: "KEY NANOSECONDS". Every recording is checked
// for NaN and for an offset (see checkClean).
//
// keys: before the first key the recording is silent (below -80 dBFS); each key gives a
// strike that starts within 30 ms of it and peaks above -30 dBFS.
//
// pattern: the settings' saved state, loaded into a processor of the program's own,
// gives the tempo, RATE, SWING and the pattern. The recording holds PLAY from its first
// step until the last of KEYS stopped it: every step on which some cell plays for sure
// gives a strike, and the gaps between those strikes match the steps' times (swing
// included) within 3 ms.
//
// Each check prints a line; a failed one starts "FAILED" and the exit status is 1.
#include "core/params/ParamSpec.h"
#include "core/params/PartFile.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/look/Palette.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

using namespace vesk::tolvane;

namespace
{

int failures = 0;

void check (bool ok, const juce::String& line)
{
    std::cout << (ok ? "ok      " : "FAILED  ") << line << std::endl;
    if (! ok)
        ++failures;
}

double dB (double amplitude)
{
    return 20.0 * std::log10 (std::max (amplitude, 1.0e-20));
}

//==============================================================================
std::optional<juce::MemoryBlock> savedState (const juce::File& settings)
{
    auto xml = juce::parseXML (settings);
    if (xml == nullptr)
        return {};
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == "filterState")
        {
            juce::MemoryBlock block;
            if (block.fromBase64Encoding (value->getStringAttribute ("val")) && block.getSize() > 0)
                return block;
        }
    return {};
}

int printState (const juce::MemoryBlock& block)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
    {
        std::cerr << "vesk_probe: the state holds no XML" << std::endl;
        return 1;
    }
    std::cout << xml->toString().toStdString();
    return 0;
}

//==============================================================================
struct Recording
{
    double rate = 0;
    std::vector<float> mix;                                // the channels' mean
    std::vector<std::vector<float>> channels;
    std::vector<std::pair<std::int64_t, std::int64_t>> blocks; // first frame, wall ns

    // The wall clock at a frame of the recording, from the block that holds it.
    double wallAt (double frame) const
    {
        auto it = std::upper_bound (blocks.begin(), blocks.end(), (std::int64_t) frame,
                                    [] (std::int64_t f, const auto& b) { return f < b.first; });
        if (it != blocks.begin())
            --it;
        return (double) it->second + (frame - (double) it->first) / rate * 1.0e9;
    }

    // The frame the wall clock stood at, the other way round.
    double frameAt (double wall) const
    {
        auto it = std::upper_bound (blocks.begin(), blocks.end(), wall,
                                    [] (double w, const auto& b) { return w < (double) b.second; });
        if (it != blocks.begin())
            --it;
        return (double) it->first + (wall - (double) it->second) / 1.0e9 * rate;
    }
};

std::optional<Recording> readRecording (const juce::File& wav)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    if (reader == nullptr)
        return {};
    Recording r;
    r.rate = reader->sampleRate;
    const auto n = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, n);
    reader->read (&buffer, 0, n, 0, true, true);
    r.mix.assign ((size_t) n, 0.0f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        r.channels.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + n);
        for (int i = 0; i < n; ++i)
            r.mix[(size_t) i] += buffer.getSample (c, i) / (float) buffer.getNumChannels();
    }
    std::ifstream blocks (wav.getFullPathName().toStdString() + ".blocks");
    std::int64_t frame, ns;
    while (blocks >> frame >> ns)
        r.blocks.emplace_back (frame, ns);
    if (r.blocks.empty())
        return {};
    return r;
}

// Where a strike starts between two frames: the first frame after which the signal's
// change from sample to sample (its high end, where every strike begins) grows to at
// least half its greatest growth in that span against the 10 ms before. The strength is
// that greatest growth, as a ratio.
struct Onset
{
    double frame = -1;
    double strength = 0;
};

Onset findOnset (const Recording& r, double from, double to)
{
    const auto& m = r.mix;
    const int s = (int) std::lround (r.rate / 1000.0), p = 10 * s;
    const auto first = (long) std::max<double> (from, p + 1), last = (long) std::min<double> (to, (double) m.size() - s - 1);
    Onset best;
    if (first >= last)
        return best;
    std::vector<double> sum ((size_t) (last - first + s + p + 2), 0.0);
    const auto base = first - p - 1;
    for (size_t i = 1; i < sum.size(); ++i)
    {
        const auto n = (size_t) (base + (long) i);
        const auto d = n < m.size() && n > 0 ? (double) (m[n] - m[n - 1]) : 0.0;
        sum[i] = sum[i - 1] + d * d;
    }
    const auto at = [&] (long n) { return sum[(size_t) (n - base)]; };
    std::vector<double> ratios;
    for (long n = first; n <= last; ++n)
    {
        const auto after = at (n + s) - at (n);
        const auto before = (at (n) - at (n - p)) * s / p;
        ratios.push_back (after / (before + 1.0e-14));
    }
    const auto greatest = *std::max_element (ratios.begin(), ratios.end());
    for (size_t i = 0; i < ratios.size(); ++i)
        if (ratios[i] >= 0.5 * greatest)
            return { (double) (first + (long) i), greatest };
    return best;
}

double peakBetween (const Recording& r, double from, double to)
{
    double peak = 0;
    for (auto i = (long) std::max (0.0, from); i < (long) std::min (to, (double) r.mix.size()); ++i)
        for (const auto& x : r.channels)
            peak = std::max (peak, (double) std::abs (x[(size_t) i]));
    return peak;
}

// No NaN, and no offset: every quiet 0.25 s window of every channel (its peak below
// -40 dBFS: the silence before the first strike, the tails after the sound has rung down)
// has a mean below -60 dBFS. In a window as quiet as that no ringing above 13 Hz can
// reach such a mean, while an offset of -60 dBFS shows in full. A loud window's mean says
// nothing of an offset: a body's low modes alone give it far more (an offset-free 58 Hz
// mode at -14 dBFS gives up to -47 dBFS over a quarter of a second); it is only told.
void checkClean (const Recording& r)
{
    long nans = 0;
    double worst = -400.0, loud = -400.0;
    int quiet = 0;
    const auto window = (size_t) (r.rate / 4);
    for (const auto& x : r.channels)
    {
        nans += std::count_if (x.begin(), x.end(), [] (float v) { return std::isnan (v); });
        for (size_t start = 0; start + window <= x.size(); start += window)
        {
            double sum = 0, peak = 0;
            for (size_t i = start; i < start + window; ++i)
            {
                sum += x[i];
                peak = std::max (peak, (double) std::abs (x[i]));
            }
            const auto mean = dB (std::abs (sum / (double) window));
            if (dB (peak) < -40.0)
                worst = std::max (worst, mean), ++quiet;
            else
                loud = std::max (loud, mean);
        }
    }
    check (nans == 0, juce::String (nans) + " samples are NaN");
    check (quiet >= 2 && worst < -60.0, "of " + juce::String (quiet) + " quiet channel windows of 0.25 s (peak below -40 dBFS), the worst mean is "
                                            + juce::String (worst, 1) + " dBFS, below -60 expected");
    std::cout << "        (the loud windows' worst mean: " << juce::String (loud, 1) << " dBFS, from the bodies' low modes)" << std::endl;
}

// "KEY NANOSECONDS" lines, as vesk_send_keys writes them.
std::vector<std::pair<juce::String, double>> readKeys (const juce::File& file)
{
    std::vector<std::pair<juce::String, double>> keys;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", "");
        if (fields.size() == 2)
            keys.emplace_back (fields[0], fields[1].getDoubleValue());
    }
    return keys;
}

int checkKeys (const Recording& r, const juce::File& keysFile)
{
    const auto keys = readKeys (keysFile);
    if (keys.empty())
        return (check (false, "no keys were sent"), 1);

    const auto firstKey = r.frameAt (keys.front().second);
    const auto before = peakBetween (r, 0, firstKey);
    check (dB (before) < -80.0, "before the first key (at " + juce::String (firstKey / r.rate, 3) + " s) the peak is "
                                    + juce::String (dB (before), 1) + " dBFS, below -80 expected");

    const double ms = r.rate / 1000.0;
    for (const auto& [k, sent] : keys)
    {
        // From the moment the key went (the two programs' clocks agree to well under a
        // block) to 60 ms after it.
        const auto at = r.frameAt (sent);
        const auto onset = findOnset (r, at - 2 * ms, at + 60 * ms);
        const auto peak = peakBetween (r, onset.frame, onset.frame + 100 * ms);
        const auto delay = (r.wallAt (onset.frame) - sent) / 1.0e6;
        const bool struck = onset.strength > 10.0 && dB (peak) > -30.0;
        check (struck, "key " + k + " at " + juce::String (at / r.rate, 3) + " s: a strike at " + juce::String (onset.frame / r.rate, 3)
                           + " s peaking at " + juce::String (dB (peak), 1) + " dBFS (above -30 expected), rising "
                           + juce::String (onset.strength, 0) + " times");
        check (struck && delay <= 30.0, "key " + k + ": the strike starts " + juce::String (delay, 1)
                                            + " ms after the key, within 30 expected");
    }
    checkClean (r);
    return failures == 0 ? 0 : 1;
}

//==============================================================================
struct Step
{
    int index;
    double seconds; // from the first step
};

// KEYS holds the key that stopped PLAY: steps are checked up to it.
int checkPattern (const Recording& r, const juce::File& settings, const juce::File& keysFile)
{
    const auto state = savedState (settings);
    if (! state)
        return (check (false, "no saved state in " + settings.getFullPathName()), 1);

    juce::ScopedJuceInitialiser_GUI gui;
    VeskTolvaneProcessor processor;
    processor.setStateInformation (state->getData(), (int) state->getSize());
    const auto value = [&] (int index) { return (double) processor.raw[(size_t) index]->load(); };
    const double bpm = value (global::tempo), swing = value (global::swing);
    const double stepLengths[] = { 0.5, 0.25, 1.0 / 6.0, 0.125 }; // RATE 1/8, 1/16, 1/16T, 1/32, in quarters
    const double step = stepLengths[std::clamp ((int) value (global::seqRate), 0, 3)] * 60.0 / bpm;
    const auto& pattern = processor.held.pattern;
    std::cout << "        " << processor.held.presetName << ": " << bpm << " BPM, steps of " << step * 1000.0
              << " ms, swing " << swing << (value (global::seqOn) > 0.5 ? "" : ", PATTERN off") << std::endl;

    // The first step: where the recording first comes out of silence.
    const double ms = r.rate / 1000.0;
    const auto loud = std::find_if (r.mix.begin(), r.mix.end(), [] (float v) { return std::abs (v) > 1.0e-3f; });
    if (loud == r.mix.end())
        return (check (false, "the recording is silent: PLAY played nothing"), 1);
    const auto start = findOnset (r, (double) (loud - r.mix.begin()) - 20 * ms, (double) (loud - r.mix.begin()) + 2 * ms);

    // The steps on which some cell plays for sure, up to 20 ms before the key that
    // stopped PLAY.
    const auto keys = readKeys (keysFile);
    const auto stopped = keys.empty() ? (double) r.mix.size() : r.frameAt (keys.back().second);
    std::vector<Step> sure;
    for (int i = 0;; ++i)
    {
        const double t = (i + ((i & 1) != 0 ? swing : 0.0)) * step;
        if (start.frame + t * r.rate > stopped - 20 * ms || start.frame + t * r.rate > (double) r.mix.size() - 20 * ms)
            break;
        for (int pad = 0; pad < numPads; ++pad)
        {
            const int cell = i % std::clamp (pattern.length[pad], 1, Pattern::steps);
            if (pattern.level[pad][cell] > 0.0f && pattern.chance[pad][cell] >= 1.0f)
            {
                sure.push_back ({ i, t });
                break;
            }
        }
    }
    if (value (global::seqOn) < 0.5 || sure.size() < 4 || sure.front().index != 0)
        return (check (false, "the pattern has no steps to check from its first"), 1);

    double worst = 0;
    int missing = 0;
    auto last = start;
    for (size_t k = 1; k < sure.size(); ++k)
    {
        const auto expected = start.frame + sure[k].seconds * r.rate;
        const auto onset = findOnset (r, expected - 10 * ms, expected + 10 * ms);
        if (onset.strength < 4.0)
        {
            ++missing;
            last = {};
            check (false, "step " + juce::String (sure[k].index) + " at " + juce::String (sure[k].seconds, 3) + " s: no strike");
            continue;
        }
        if (last.frame >= 0)
        {
            const auto gap = (onset.frame - last.frame) / r.rate;
            const auto wanted = sure[k].seconds - sure[k - 1].seconds;
            worst = std::max (worst, std::abs (gap - wanted) * 1000.0);
        }
        last = onset;
    }
    check (missing == 0, juce::String ((int) sure.size() - missing) + " of " + juce::String ((int) sure.size())
                             + " steps that play for sure gave a strike");
    check (worst <= 3.0, "the gaps between strikes differ from the steps' by at most " + juce::String (worst, 2)
                             + " ms, within 3 expected");
    checkClean (r);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray args (argv + 1, argc - 1);
    const auto command = args[0];
    if (command == "colour" && args.size() >= 3)
    {
        const auto& palette = getPalette (args[1] == "vesk" ? Skin::vesk : Skin::brask);
        const int role = args[2].getIntValue();
        if (role < 0 || role >= Palette::roleCount)
            return 2;
        auto c = palette[(Palette::Role) role];
        if (args[3] == "brighter" && args.size() >= 5)
            c = c.brighter (args[4].getFloatValue());
        else if (args[3] == "over" && args.size() >= 6)
            c = palette[(Palette::Role) std::clamp (args[4].getIntValue(), 0, (int) Palette::roleCount - 1)]
                    .overlaidWith (c.withAlpha ((juce::uint8) std::clamp (args[5].getIntValue(), 0, 255)));
        else if (args.size() >= 4)
            return 2;
        std::cout << "#" << c.toDisplayString (false).toUpperCase() << std::endl;
        return 0;
    }
    if (command == "state" && args.size() >= 2)
    {
        const auto block = savedState (juce::File (args[1]));
        if (! block)
        {
            std::cerr << "vesk_probe: no filterState in " << args[1] << std::endl;
            return 1;
        }
        return printState (*block);
    }
    if (command == "state-file" && args.size() >= 2)
    {
        juce::MemoryBlock block;
        if (! juce::File (args[1]).loadFileAsData (block))
            return 1;
        return printState (block);
    }
    if (command == "part" && args.size() >= 2)
    {
        NamedPart part;
        if (! loadPartFile (juce::File (args[1]), part))
        {
            std::cerr << "vesk_probe: " << args[1] << " does not read as a part" << std::endl;
            return 1;
        }
        std::cout << part.name << "  " << part.part.count << " modes  " << part.part.f0 << " Hz" << std::endl;
        return 0;
    }
    if (command == "json" && args.size() >= 2)
    {
        juce::var parsed;
        const auto result = juce::JSON::parse (juce::File (args[1]).loadFileAsString(), parsed);
        if (result.failed() || ! parsed.isObject())
        {
            std::cerr << "vesk_probe: " << args[1] << ": " << result.getErrorMessage() << std::endl;
            return 1;
        }
        std::cout << "an object of " << parsed.getDynamicObject()->getProperties().size() << " properties" << std::endl;
        return 0;
    }
    if (command == "preset-file" && args.size() >= 3)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        VeskTolvaneProcessor processor;
        processor.loadFactoryPreset (args[2].getIntValue());
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr && xml->writeTo (juce::File (args[1])) ? 0 : 1;
    }
    if ((command == "keys" && args.size() >= 3) || (command == "pattern" && args.size() >= 4))
    {
        const auto recording = readRecording (juce::File (args[1]));
        if (! recording)
        {
            std::cerr << "vesk_probe: " << args[1] << " (with its .blocks) does not read" << std::endl;
            return 1;
        }
        return command == "keys" ? checkKeys (*recording, juce::File (args[2]))
                                 : checkPattern (*recording, juce::File (args[2]), juce::File (args[3]));
    }
    std::cerr << "usage: vesk_probe colour|state|state-file|part|json|preset-file|keys|pattern ..." << std::endl;
    return 2;
}
