// RANDOM: a roll draws a whole target for the chosen groups once, and the amount sets
// the sound between it and the sound as it was. Message thread only; the parameters
// move through their objects as a knob turn moves them.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/random/Rolling.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "ui/history/HistoryPanel.h"

using namespace vesk::tolvane;

namespace
{
    constexpr float pitches[] = { -12, -5, 5, 7, 12 };

    // A uniform draw in [0, 1) and a whole number 0..n - 1.
    struct Draws
    {
        juce::Random& random;
        float u() { return random.nextFloat(); }
        int pick (int n) { return n > 0 ? random.nextInt (n) : 0; }
        // Stays within 0.02 to 0.98, so amount 0 passes no threshold and amount 1 passes each one.
        float threshold() { return 0.02f + 0.96f * u(); }
    };

    // Step positions are not drawn, so they keep what was copied from held; the length is redrawn,
    // to 5 to 16, three times in five.
    void rollPattern (Draws& draw, Pattern& pattern, int pad)
    {
        const float density = 0.12f + 0.4f * draw.u();
        for (int s = 0; s < Pattern::steps; ++s)
        {
            pattern.level[pad][s] = draw.u() < density ? 0.5f + 0.5f * draw.u() : 0.0f;
            pattern.chance[pad][s] = draw.u() < 0.25f ? 0.3f + 0.6f * draw.u() : 1.0f;
            pattern.pitch[pad][s] = draw.u() < 0.2f ? pitches[draw.pick (5)] : 0.0f;
        }
        if (draw.u() < 0.6f)
            pattern.length[pad] = 5 + draw.pick (12);
    }
} // namespace

// Draws the whole target into a LiveRoll, then leaves the blending to blendLive(), so another
// amount can later move the same draw without rolling again.
void VeskTolvaneProcessor::roll (const juce::StringArray& groups, float amount)
{
    Draws draw { random };
    const auto current = currentValues();
    // Rolling on top of a roll keeps the sound from before the first one, unless the pre-roll
    // sound is showing.
    if (! preRollValues || showingPreRoll)
    {
        preRollValues = current;
        preRollHeld = held;
    }

    auto next = std::make_unique<LiveRoll>();
    // Both ends start as the current sound, so a parameter that is not rolled has equal ends and
    // stays put.
    std::copy (current.begin(), current.end(), next->base);
    std::copy (current.begin(), current.end(), next->target);
    std::copy (current.begin(), current.end(), next->lastApplied);
    next->heldBase = next->heldTarget = next->heldLastApplied = held;
    next->heldAllowed = true;

    const bool everyPad = groups.contains ("EVERY PAD");
    const int selected = juce::jlimit (0, numPads - 1, held.selectedPad);
    for (int i = 0; i < numParams; ++i)
    {
        // Pad parameters come first, slotsPerPad to a pad, so the division gives the pad; globals
        // roll whichever pad is selected.
        if (! rollable (i) || ! groups.contains (partOf (i)) || ! (i >= firstGlobal || everyPad || i / slotsPerPad == selected))
            continue;

        const auto& spec = getParamSpec (i);
        float& target = next->target[i];
        if (spec.kind == ParamSpec::integerKind || spec.kind == ParamSpec::choiceKind)
        {
            const int lo = (int) spec.min, hi = (int) spec.max;
            target = (float) (lo + draw.pick (hi - lo + 1));
        }
        else if (spec.kind == ParamSpec::realKind)
        {
            // The shift reaches a whole range either way and is clamped, so the ends come up
            // often: from position 0.3, 35 % of draws land on 0 and 15 % on 1.
            const double skewed = juce::jlimit (0.0, 1.0, toSkewed (spec, current[(size_t) i]) + 2.0 * draw.u() - 1.0);
            target = (float) fromSkewed (spec, skewed);
            if (i < firstGlobal && i % slotsPerPad == slot::bend)
                target *= 0.5f;
            else if (i < firstGlobal && i % slotsPerPad == slot::tune)
                target = std::round (target);
        }
    }

    // Runs after the parameter loop, since body B depends on the wire's rolled target, not its
    // current value.
    const bool rollParts = groups.contains ("PARTS"), rollSteps = groups.contains ("PATTERN");
    if (rollParts || rollSteps)
    {
        const auto& factoryParts = getFactoryParts();
        for (int pad = everyPad ? 0 : selected; pad <= (everyPad ? numPads - 1 : selected); ++pad)
        {
            if (rollParts)
            {
                next->heldTarget.parts[pad][0] = factoryParts[(size_t) draw.pick ((int) factoryParts.size())];
                // Body B sounds only through the wire.
                if (next->target[padParam (pad, slot::wireOn)] > 0.5f)
                    next->heldTarget.parts[pad][1] = factoryParts[(size_t) draw.pick ((int) factoryParts.size())];
            }
            if (rollSteps)
                rollPattern (draw, next->heldTarget.pattern, pad);
        }
    }

    // Drawn once per roll, so moving the amount back and forth switches the same parameters at the
    // same points.
    for (auto& t : next->threshold)
        t = draw.threshold();

    const bool rollVaiven = groups.contains ("VAIVEN");
    int route = 0;
    if (rollVaiven)
    {
        // The same at every amount: written into both ends.
        const auto both = [&] (int index, float value) { next->base[index] = next->target[index] = value; };
        route = draw.pick (3);
        both (global::vaivenRoute, (float) route);
        both (global::vaivenOn, 1.0f);
        both (global::vaivenPos, 0.0f);
        // Odds run from 0.3 to 0.9 with the amount of this roll; later blends do not draw again.
        const bool tide = draw.u() < 0.3f + 0.6f * amount;
        both (global::vaivenTide, tide ? 1.0f : 0.0f);
        if (tide)
        {
            const int rates = getParamSpec (global::vaivenTideRate).choices.size();
            // With 8 rates this gives 2 to 6, never the first two or the last.
            both (global::vaivenTideRate, (float) (rates < 5 ? draw.pick (1) : 2 + draw.pick (rates - 3)));
            both (global::vaivenTideShape, (float) draw.pick (getParamSpec (global::vaivenTideShape).choices.size()));
        }
    }

    for (auto& t : next->stepThreshold)
        t = draw.threshold();

    liveRoll = std::move (*next);

    // MIDI moves still waiting for the tree go in first, as a step of their own; any
    // that arrive meanwhile join the roll, whose held step comes after its values.
    midiMoves.settle();
    // Has to come after settle(), or the waiting MIDI moves would join too. It lasts to the end of
    // the function; joining is a count, so blendLive() can nest its own.
    const MidiMoves::Joining joining (midiMoves);
    undoManager.beginNewTransaction (ui::HistoryPanel::name (rollLabel (groups, amount)));
    const Held before = held;

    if (rollVaiven)
    {
        // Shores B .. the route's last from factory presets, never INIT; the rest empty.
        const auto& presets = getFactoryPresets();
        const int count = (int) presets.size();
        std::array<std::optional<Shore>, numShores> rolled;
        for (int k = 1; k <= route + 1; ++k)
        {
            const auto& preset = presets[(size_t) (1 + (count < 3 ? draw.pick (1) : draw.pick (count - 1)))];
            Shore shore;
            shore.name = preset.name;
            std::copy (std::begin (preset.values), std::end (preset.values), shore.values);
            rolled[(size_t) k] = shore;
        }
        changeShores (rolled, {});
    }

    blendLive (amount);
    if (! sameHeld (before, held))
        addHeldStep (before);

    rolledValues = currentValues();
    rolledHeld = held;
    showingPreRoll = false;
}

void VeskTolvaneProcessor::blendLive (float amount)
{
    if (! liveRoll)
        return;
    auto& r = *liveRoll;

    // A parameter the user moved since the last blend stays where the user put it.
    const auto current = currentValues();
    // Both ends take the new value, so no later amount moves it: left at 0.4, found at 0.6, it
    // stays 0.6 for this roll.
    for (int k = 0; k < numParams; ++k)
        if (std::abs (current[(size_t) k] - r.lastApplied[k]) > 1.0e-6f)
            r.base[k] = r.target[k] = current[(size_t) k];

    const float a = juce::jlimit (0.0f, 1.0f, amount);
    for (int k = 0; k < numParams; ++k)
    {
        const auto& spec = getParamSpec (k);
        float v = r.base[k];
        if (r.base[k] != r.target[k])
        {
            // Kinds other than real switch whole: threshold 0.4 gives the base at amount 0.3 and
            // the target at 0.5.
            if (spec.kind != ParamSpec::realKind)
                v = r.threshold[k] < a ? r.target[k] : r.base[k];
            else if (a >= 1.0f)
                v = r.target[k];
            else if (a > 0.0f)
            {
                // Blends position, not value: 0.2 and 0.8 at amount 0.5 meet at 0.5, then turn
                // into units. Amounts 0 and 1 bypass the conversion, so the ends return exactly.
                const double from = toSkewed (spec, r.base[k]), to = toSkewed (spec, r.target[k]);
                v = (float) fromSkewed (spec, juce::jlimit (0.0, 1.0, from + a * (to - from)));
            }
        }

        if (std::abs (v - current[(size_t) k]) > 1.0e-6f)
        {
            auto* parameter = params[(size_t) k];
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
            parameter->endChangeGesture();
        }
    }
    // The tree takes the values now, so they join the transaction that is open; MIDI
    // moves it writes with them do too, rather than opening a step in between.
    {
        const MidiMoves::Joining joining (midiMoves);
        parameters.copyState();
    }

    // Read back rather than kept from v: converting to 0..1 and back can shift a value slightly,
    // which the next blend would take for the user's move.
    const auto applied = currentValues();
    std::copy (applied.begin(), applied.end(), r.lastApplied);

    // Once the user has changed the parts or the pattern, only parameters blend.
    if (! r.heldAllowed)
        return;
    if (! sameHeld (held, r.heldLastApplied))
    {
        r.heldAllowed = false;
        return;
    }

    // Starts from held, so fields not blended here, such as the selected pad, are kept.
    Held mixed = held;
    for (int row = 0; row < Pattern::rows; ++row)
    {
        for (int s = 0; s < Pattern::steps; ++s)
        {
            // One threshold moves all four values, so a step is wholly old or wholly rolled.
            const auto& from = amount > r.stepThreshold[row * Pattern::steps + s] ? r.heldTarget.pattern : r.heldBase.pattern;
            mixed.pattern.level[row][s] = from.level[row][s];
            mixed.pattern.position[row][s] = from.position[row][s];
            mixed.pattern.chance[row][s] = from.chance[row][s];
            mixed.pattern.pitch[row][s] = from.pitch[row][s];
        }
        mixed.pattern.length[row] = (amount > 0.5f ? r.heldTarget : r.heldBase).pattern.length[row];
    }
    for (int pad = 0; pad < numPads; ++pad)
        for (int body = 0; body < 2; ++body)
            mixed.parts[pad][body] = (amount > r.stepThreshold[128 + 2 * pad + body] ? r.heldTarget : r.heldBase).parts[pad][body];

    if (! sameHeld (mixed, held))
    {
        held = mixed;
        heldChanged();
    }
    r.heldLastApplied = held;
}

// Looks at the pattern and at each part's name and family alone, so choosing another pad does not
// count as a change and blending goes on.
bool VeskTolvaneProcessor::sameHeld (const Held& a, const Held& b)
{
    if (! (a.pattern == b.pattern))
        return false;
    for (int pad = 0; pad < numPads; ++pad)
        for (int body = 0; body < 2; ++body)
            if (a.parts[pad][body].name != b.parts[pad][body].name || a.parts[pad][body].family != b.parts[pad][body].family)
                return false;
    return true;
}

// Without liveRoll, blendLive() returns at once; without preRollValues, the next roll() stores the
// sound afresh.
void VeskTolvaneProcessor::forgetRoll()
{
    liveRoll.reset();
    preRollValues.reset();
    showingPreRoll = false;
}
