#pragma once

// The builder the factory presets and kits are written with. Private to the code that
// builds those lists (and to its tests).

#include "core/factory/FactoryPresets.h"

namespace vesk::tolvane
{

// The index of a choice by its label, so tables name choices as the parameter table does.
float choiceIndex (int paramIndex, const char* label);

// One pad setting of a table row; rows list only the few they change.
struct Setting
{
    int slot = -1; // -1: unused entry
    float value = 0.0f;
};

// The rest of a row's settings; empty entries are skipped.
using Settings = Setting[4];

struct SpaceSettings
{
    const char* type = nullptr; // nullptr: keep the defaults
    float size = 0.0f, decay = 0.0f, level = 0.0f;
};

struct EchoSettings
{
    const char* type = nullptr; // nullptr: keep the defaults
    const char* time = nullptr;
    float feedback = 0.0f, level = 0.0f;
};

// A wire named here is also switched on.
struct WireSettings
{
    const char* type = nullptr; // nullptr: the wire stays as it is
    float amount = 0.0f, back = 0.0f;
};

// A preset under construction: starts as the default sound (every value its table
// default, every body on factory part 0, an empty pattern) and is changed only where
// the preset differs from it.
struct Draft : Preset
{
    Draft (const juce::String& presetName, const juce::String& presetGroup);

    // Writes a pad's pattern row from text, one character a step: "X" 0.95, "x" 0.72,
    // "-" 0.42, anything else a rest. The row is as long as the text (1..16 steps).
    Draft& row (int pad, const char* text);

    Draft& setPad (int pad, int slotIndex, float value);
    Draft& setPad (int pad, const Settings& settings);
    Draft& setBodies (int pad, const char* bodyA, const char* bodyB);
    Draft& setWire (int pad, const WireSettings& wire);
    Draft& setSpace (const SpaceSettings& space);
    Draft& setEcho (const EchoSettings& echo);
};

// A KEYS preset in group "BUILDS" that plays one build on pad 1, with both bodies on part.
Draft keysBuild (const char* name, const char* part, int striker, float aDecay, float aMaterial, float hardness);

// Appends the ten factory kits.
void kits (std::vector<Preset>& list);

} // namespace vesk::tolvane
