#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace vesk::pad
{

// A named setup of the pad's mode and targets. Targets are named by parameter id, so a
// template outlives any change in the order of the target list; an id that names no
// target simply moves nothing.
struct Template
{
    juce::String name;
    bool corners = false;              // false: AXES
    std::array<juce::String, 4> t;     // AXES targets of X, Y, Z, W; empty = none
    std::array<juce::String, 4> c;     // targets of corners 0..3 (W, X, Y, Z on the panel)
    std::array<bool, 4> down {};       // corner i pulls its target toward 0 rather than 1

    bool operator== (const Template&) const = default;
};

} // namespace vesk::pad
