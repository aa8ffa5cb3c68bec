#pragma once

#include "pad/templates/Template.h"

#include <array>
#include <utility>
#include <vector>

namespace vesk::tolvane
{

// The twelve factory pad templates, targets named by parameter id through the table.
std::vector<pad::Template> padTemplates();

// An AXES template moving the parameters of these indices on X, Y, Z and W.
pad::Template axesTemplate (const juce::String& name, std::array<int, 4> indices);
// A CORNERS template: corner i moves the parameter of index first, down when second.
pad::Template cornersTemplate (const juce::String& name, std::array<std::pair<int, bool>, 4> corners);

// The parameter indices the pad may move: every real parameter up to OUTPUT, in index
// order (so never TEMPO, VAIVEN, or anything stepped).
std::vector<int> padTargetIndices();

// The target menu's group of a parameter index: "PAD n", "PLAY", "CASE" or "OUTPUT".
juce::String padGroupOf (int index);

} // namespace vesk::tolvane
