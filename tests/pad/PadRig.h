/*
 * Gives each pad test a complete working set: a processor with real parameters, a listener that
 * counts gestures on it, and an engine bound to the same parameters. The members are declared in
 * that order because the listener and the engine refer to the processor and have to be destroyed
 * before it. A test moves parameters with the host-notifying setters, runs the engine's timer work
 * by hand with tick(), then reads the outcome from the parameters, the gesture counts or the
 * engine's own state. The template helpers build pads in axis or corner form, and the engine
 * receives them through its setup.
 */
#pragma once

// A small real processor for the pad engine's tests: every parameter of the table under
// its own id (so the templates' ids resolve as they will in the instrument), the four
// pad axes, an undo manager and a host that counts change gestures.
#include "core/params/ParamSpec.h"
#include "tests/support/StubProcessor.h"
#include "pad/engine/Engine.h"

#include <functional>
#include <map>

namespace vesk::test
{

class PadTestProcessor : public StubProcessor
{
public:
    PadTestProcessor() : parameters (*this, &undoManager, "VESK_TOLVANE", makeLayout()) {}

    // Declared before the parameters, which are handed its address, so it is built first and
    // outlives the tree that records into it.
    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState parameters;

    const juce::String getName() const override { return "PAD TEST"; }

private:
    // Static because it runs inside the constructor's initialiser list, while the members are
    // still being built.
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        using namespace vesk::tolvane;
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        for (int i = 0; i < numParams; ++i)
        {
            const auto& s = getParamSpec (i);
            const juce::ParameterID id { s.id, 1 };
            switch (s.kind)
            {
                case ParamSpec::realKind:
                    // The interval of 0 keeps the parameter continuous, and the skew bends the
                    // range without adding steps.
                    layout.add (std::make_unique<juce::AudioParameterFloat> (
                        id, s.name, juce::NormalisableRange<float> (s.min, s.max, 0.0f, (float) skewOf (s)),
                        s.def, juce::AudioParameterFloatAttributes().withLabel (s.unit)));
                    break;
                case ParamSpec::integerKind:
                    layout.add (std::make_unique<juce::AudioParameterInt> (id, s.name, (int) s.min, (int) s.max, (int) s.def));
                    break;
                case ParamSpec::switchKind:
                    layout.add (std::make_unique<juce::AudioParameterBool> (id, s.name, s.def > 0.5f));
                    break;
                // A kind that is neither real, integer nor switch becomes a choice, whose default
                // is an index into s.choices.
                default:
                    layout.add (std::make_unique<juce::AudioParameterChoice> (id, s.name, s.choices, (int) s.def));
                    break;
            }
        }

        // In axis order: the first two start in the middle of their range, the last two at the
        // bottom.
        const float defaults[] { 0.5f, 0.5f, 0.0f, 0.0f };
        for (int i = 0; i < 4; ++i)
        {
            const juce::String letter = vesk::pad::axisLetter (i);
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { "pad" + letter, 1 }, "WXYZ " + letter,
                juce::NormalisableRange<float> (0.0f, 1.0f), defaults[i]));
        }
        return layout;
    }
};

// Counts the change gestures a host would see, per parameter id.
struct GestureCounter : juce::AudioProcessorListener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[idOf (index)]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[idOf (index)]; }

    // Gestures still running for this id: two begins and one end give 1, and an id that was never
    // seen gives 0.
    int open (const juce::String& id) const { return count (begins, id) - count (ends, id); }
    int begun (const juce::String& id) const { return count (begins, id); }
    // Compares whole maps, ids included, so an end under another id cannot make up for a missing
    // one. It is also true before the first gesture.
    bool balanced() const { return begins == ends; }

    juce::AudioProcessor& processor;
    std::map<juce::String, int> begins, ends;

private:
    juce::String idOf (int index) const
    {
        // An index outside the list yields null from the JUCE array, and the gesture is then
        // counted under an empty id.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        return p != nullptr ? p->getParameterID() : juce::String();
    }
    // Looks up with find rather than operator[], which would insert a zero entry and upset the
    // comparison in balanced().
    static int count (const std::map<juce::String, int>& m, const juce::String& id)
    {
        const auto it = m.find (id);
        return it == m.end() ? 0 : it->second;
    }
};

inline vesk::pad::Template axesTemplate (const char* name, std::array<juce::String, 4> t)
{
    vesk::pad::Template result;
    result.name = name;
    result.t = std::move (t);
    return result;
}

inline vesk::pad::Template cornersTemplate (const char* name, std::array<juce::String, 4> c, std::array<bool, 4> down)
{
    vesk::pad::Template result;
    result.name = name;
    result.corners = true;
    result.c = std::move (c);
    result.down = down;
    return result;
}

// A few of the instrument's own templates, the first being the one a new pad gets.
inline std::vector<vesk::pad::Template> testTemplates()
{
    return {
        axesTemplate ("THE BODY", { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" }),
        axesTemplate ("WHERE YOU HIT", { "p1APosition", "p1AStretch", "p1Hard", "p1AModes" }),
        cornersTemplate ("FOUR OBJECTS", { "p1ASize", "p1AMaterial", "p1ADecay", "p1ABright" }, { false, false, true, false }),
        cornersTemplate ("DROP OUT", { "p1Level", "p2Level", "p3Level", "p4Level" }, { true, true, true, true }),
    };
}

// The processor, its host and one pad engine over the real parameters up to OUTPUT.
struct PadRig
{
    // adjust changes the setup before the engine takes it (groups, the templates file).
    explicit PadRig (std::vector<vesk::pad::Template> templates = testTemplates(),
                     const std::function<void (vesk::pad::Engine::Setup&)>& adjust = {})
    {
        using namespace vesk::tolvane;
        vesk::pad::Engine::Setup setup;
        // The bound is inclusive, so the output parameter can be a target too. Integers, switches
        // and choices are left out, which is why a template naming one of them finds no target.
        for (int i = 0; i <= global::output; ++i)
            if (getParamSpec (i).kind == ParamSpec::realKind)
                setup.targets.push_back (processor.parameters.getParameter (getParamSpec (i).id));
        setup.factoryTemplates = std::move (templates);
        // Runs once the targets and templates are filled in, so a test can filter or replace them.
        // An empty function is skipped.
        if (adjust)
            adjust (setup);
        engine = std::make_unique<vesk::pad::Engine> (processor.parameters, std::move (setup));
    }

    // The id must exist, as the pointer is dereferenced unchecked.
    juce::RangedAudioParameter& param (const juce::String& id) { return *processor.parameters.getParameter (id); }
    juce::RangedAudioParameter& axis (int i) { return *engine->axes[(size_t) i]; }
    float value (const juce::String& id) { return param (id).getValue(); }
    // Takes a normalised value from 0 to 1 and opens no gesture itself, so the gestures counted by
    // host are the engine's.
    void setValue (const juce::String& id, float v) { param (id).setValueNotifyingHost (v); }
    void moveAxis (int i, float v) { axis (i).setValueNotifyingHost (v); }
    int targetOf (const juce::String& id)
    {
        const auto& targets = engine->setup.targets;
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i]->getParameterID() == id)
                return (int) i;
        return -1;
    }

    void tick() { engine->timerCallback(); }
    // Makes the open touch look idle for longer than the close delay.
    void ageTouch() { engine->lastMoveMs -= 1000; }
    // A ValueTree is a shared handle, so a property set on the result changes the engine's
    // settings.
    juce::ValueTree pad() { return engine->settings(); }

    PadTestProcessor processor;
    GestureCounter host { processor };
    std::unique_ptr<vesk::pad::Engine> engine;
};

} // namespace vesk::test
