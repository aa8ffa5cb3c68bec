// The kit view's hooks. A press on the steps edits the live pattern cell by cell, each
// cell heard at once, and becomes one undo step at the release, against the state kept at
// the press, only when the pattern changed.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>
#include <cmath>

using namespace vesk::tolvane;

void VeskTolvaneEditor::wireKitView()
{
    auto& p = processor;

    kitView.getPattern = [&p]() -> const Pattern& { return p.held.pattern; };
    kitView.getSelectedPad = [&p] { return p.held.selectedPad; };
    kitView.getPartName = [&p] (int pad) { return p.held.parts[clampPad (pad)][0].name; };
    kitView.isPadOn = [&p] (int pad) { return p.raw[(size_t) padParam (clampPad (pad), slot::on)]->load() > 0.5f; };
    kitView.getView = [&p] (View& view) {
        const juce::SpinLock::ScopedLockType lock (p.engineA.meterLock);
        view = p.engineA.view;
    };

    kitView.onPadStrike = [this] (int pad, float velocity) {
        selectPad (pad);
        processor.strike (pad, velocity);
    };
    kitView.onPadRelease = [&p] (int pad) {
        p.engineA.pushHit (pad, 0.0f, false);
        p.engineB.pushHit (pad, 0.0f, false);
    };

    kitView.onDragStart = [&p] { p.dragSnapshot = p.held; };

    kitView.onStepEdit = [&p] (int pad, int step, float value, int lane) {
        if (! p.dragSnapshot.has_value() || pad < 0 || pad >= Pattern::rows || step < 0 || step >= Pattern::steps)
            return;
        auto& pattern = p.held.pattern;
        if (lane == VeskTolvaneProcessor::lanePitch)
            pattern.pitch[pad][step] = juce::jlimit (-12.0f, 12.0f, std::round (value)); // halves away from zero
        else if (lane == VeskTolvaneProcessor::laneChance)
            pattern.chance[pad][step] = juce::jlimit (0.0f, 1.0f, value);
        else
            pattern.level[pad][step] = juce::jlimit (0.0f, 1.0f, value);

        // The pattern alone, so a painted step plays during the drag; the sixteen parts
        // have not changed.
        p.engineA.stagePattern (pattern);
        p.engineB.stagePattern (pattern);
    };

    kitView.onDragEnd = [this] (const juce::String& text) {
        if (processor.dragSnapshot.has_value())
        {
            const auto before = std::move (*processor.dragSnapshot);
            processor.dragSnapshot.reset();
            if (before.pattern != processor.held.pattern)
            {
                settleHistory();
                processor.undoManager.beginNewTransaction (ui::HistoryPanel::name (text));
                processor.addHeldStep (before);
            }
        }
        kitView.repaint();
    };

    kitView.onPadLight = [this] (int pad) { togglePadModule (pad, slot::on); };
    kitView.onStepMenu = [this] (int pad, int step, juce::Point<int> at) { showStepMenu (pad, step, at); };
    kitView.onPadMenu = [this] (int pad, juce::Point<int> at) { showPadMenu (pad, at); };
}
