#pragma once

// The VAIVEN dock on a headless processor, with the look as the editor sets it up and
// its say hook writing down what it says; and the shores and heard positions a test
// sets up, as the message thread and the audio block would leave them.
#include "editor/vaiven/VaivenDock.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace vesk::test
{

using ShoreSet = std::array<std::optional<VeskTolvaneProcessor::Shore>, tolvane::numShores>;

// A shore named name: the knobs as they stand, with these (index, real value) over them.
inline VeskTolvaneProcessor::Shore shoreFrom (VeskTolvaneProcessor& p, const juce::String& name,
                                              std::initializer_list<std::pair<int, float>> changes = {})
{
    VeskTolvaneProcessor::Shore shore;
    shore.name = name;
    const auto knobs = realValues (p);
    std::copy (knobs.begin(), knobs.end(), shore.values);
    for (const auto& [index, value] : changes)
        shore.values[index] = value;
    return shore;
}

// Where the last audio block left the ferry and the puck.
inline void hearFerry (VeskTolvaneProcessor& p, float position)
{
    p.ferry.vaivenPosition = position;
}

inline void hearPuck (VeskTolvaneProcessor& p, float x, float y)
{
    p.ferry.vaivenPuck[0] = x;
    p.ferry.vaivenPuck[1] = y;
}

// A parameter's normalised value for a value in real units.
inline float normalised (VeskTolvaneProcessor& p, int index, float value)
{
    return p.params[(size_t) index]->convertTo0to1 (value);
}

class VaivenFixture : public LookFixture
{
protected:
    VaivenFixture()
    {
        dock->onSay = [this] (const juce::String& text) { said.add (text); };
        dock->setBounds (0, 0, 688, 268);
    }

    juce::String lastSaid() const { return said.isEmpty() ? juce::String() : said[said.size() - 1]; }

    SkinScope skin { tolvane::Skin::brask };
    FreshMusicFolder music; // the player's preset files are the test's own
    std::unique_ptr<VeskTolvaneProcessor> processor = makeProcessor();
    VeskTolvaneProcessor& p = *processor;
    std::unique_ptr<tolvane::ui::VaivenDock> dock = std::make_unique<tolvane::ui::VaivenDock> (p);
    tolvane::ui::VaivenStrip& strip = dock->strip;
    juce::StringArray said;
};

} // namespace vesk::test
