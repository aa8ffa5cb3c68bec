#pragma once

// The WXYZ panel at its dock size (700 x 300) on the pad engine rig, with the setup the
// instrument gives (its twelve factory templates and its target groups), a templates
// file of its own, and hooks that record what the panel asks of its owner. The look the
// editor hands it is the editor's own mapping (wxyzStyle), from a header that needs
// only the pad and look libraries.
#include "tests/pad/PadRig.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/TempFolder.h"

#include "editor/docks/WxyzStyle.h"
#include "pad/panel/PadCoordinates.h"
#include "pad/panel/Panel.h"
#include "processor/pad/PadSetup.h"
#include "ui/look/Palette.h"

#include <functional>
#include <memory>
#include <vector>

namespace vesk::test
{

// One call of the panel's MIDI hook.
struct MidiAsk
{
    std::vector<int> slots;
    juce::String label;
    juce::Component* anchor = nullptr;
};

using SetupChange = std::function<void (vesk::pad::Engine::Setup&)>;

class PanelRig
{
public:
    explicit PanelRig (vesk::pad::Style style = {}, const SetupChange& change = {})
        : pad (vesk::tolvane::padTemplates(), [&] (vesk::pad::Engine::Setup& setup) {
              setup.groupOf = [targets = setup.targets] (int target) {
                  return target >= 0 && target < (int) targets.size()
                             ? vesk::tolvane::padGroupOf (targets[(size_t) target]->getParameterIndex())
                             : juce::String();
              };
              setup.userTemplateFile = templatesFile();
              if (change)
                  change (setup);
          })
    {
        panel = std::make_unique<vesk::pad::Panel> (
            *pad.engine, std::move (style),
            [this] (std::vector<int> slots, const juce::String& label, juce::Component* anchor) {
                asks.push_back ({ std::move (slots), label, anchor });
            },
            [this] (const juce::String& text) { said.add (text); });
        panel->setSize (700, 300);
    }

    vesk::pad::Panel* operator->() { return panel.get(); }
    vesk::pad::Panel& operator*() { return *panel; }
    vesk::pad::Engine& engine() { return *pad.engine; }
    juce::File templatesFile() const { return folder / "Pad Templates.xml"; }

    // Where the panel draws axis values X and Y, and a point of the pad's middle.
    juce::Point<float> at (float x, float y) const { return vesk::pad::PadCoordinates (panel->padArea).pointOf (x, y); }

    // A key's click as the button hands it on, without the press and release around it.
    void click (juce::Button& key) { key.onClick(); }

    TempFolder folder;
    PadRig pad;
    std::vector<MidiAsk> asks;
    juce::StringArray said;
    std::unique_ptr<vesk::pad::Panel> panel;
};

} // namespace vesk::test
