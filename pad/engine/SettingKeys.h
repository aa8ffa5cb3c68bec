#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace vesk::pad
{

// The names of the "PAD" child and its properties, made once.
struct SettingKeys
{
    juce::Identifier pad { "PAD" };
    juce::Identifier on { "on" };
    juce::Identifier corners { "corners" };
    juce::Identifier templateName { "template" };
    juce::Identifier drive { "drive" };
    juce::Identifier rate { "rate" };
    juce::Identifier shape { "shape" };
    juce::Identifier size { "size" };
    juce::Identifier hold { "hold" };
    std::array<juce::Identifier, 4> t { "t0", "t1", "t2", "t3" }; // AXES targets
    std::array<juce::Identifier, 4> c { "c0", "c1", "c2", "c3" }; // corner targets
    std::array<juce::Identifier, 4> d { "d0", "d1", "d2", "d3" }; // corner pulls down
};

const SettingKeys& settingKeys();

} // namespace vesk::pad
