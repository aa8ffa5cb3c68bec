// The face beneath its controls: background, wordmark, status line, panels and plates
// with their headings, the REC IN meter, the pad markers, the kit readout and the knob
// labels. It only reads the editor, the processor and engine A's meter snapshot.
#include "editor/TolvaneEditor.h"

#include "editor/face/DotGrid.h"
#include "editor/face/FaceTexts.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/mark/Mark.h"

#include <cmath>

using namespace vesk::tolvane;
using Role = Palette::Role;

void VeskTolvaneEditor::Content::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const auto& e = editor;
    auto& proc = e.processor;
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto pad = proc.held.selectedPad;

    g.fillAll (p[Role::background]);

    // The dot grid depends only on the skin and the size, which rarely change.
    if (dotsSkin != currentSkin() || dotsSize != getLocalBounds().getBottomRight())
    {
        dots = dotGrid (p, W, H);
        dotsSkin = currentSkin();
        dotsSize = getLocalBounds().getBottomRight();
    }
    fillDots (g, dots);

    // Corner marks.
    g.setColour (p[Role::dim].withAlpha ((juce::uint8) 0x59));
    for (const auto c : { juce::Point<float> (10.0f, 10.0f), { W - 10.0f, 10.0f }, { 10.0f, H - 10.0f }, { W - 10.0f, H - 10.0f } })
    {
        g.drawEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f, 0.8f);
        g.drawLine (c.x - 6.0f, c.y, c.x + 6.0f, c.y, 0.8f);
        g.drawLine (c.x, c.y - 6.0f, c.x, c.y + 6.0f, 0.8f);
    }

    // The wordmark, its letters centred on y 28.
    const auto h = e.markSize, baseline = 28.0f + h / 2.0f;
    const auto quiet = p[Role::dim];
    const auto w1 = vesk::mark::word (g, "VESK", 24.0f, baseline, h, { quiet, quiet }, { quiet }, false, {}, false);
    vesk::mark::word (g, "BRASK", 24.0f + w1 + 1.1f * h, baseline, h, { p[Role::ink], p[Role::accent] }, { quiet }, true, {},
                      false);

    // The status line, else the standing hint.
    const auto& line = e.statusText.isNotEmpty() ? e.statusText : e.hintText;
    if (line.isNotEmpty())
    {
        g.setFont (LookAndFeel::font (11.0f));
        g.setColour (e.statusText.isNotEmpty() ? p[Role::ink].withAlpha ((juce::uint8) 0xD9) : p[Role::warning]);
        g.drawFittedText (line, { 200, 49, 780, 13 }, juce::Justification::centred, 1, 0.7f);
    }

    // The frame behind the preset name, from "<"'s right edge to ">"'s.
    const auto preset = e.presetKey.getBounds();
    const juce::Rectangle<int> frame (preset.getX() - 26, preset.getY(), std::max (0, preset.getWidth() + 52),
                                      std::max (0, preset.getHeight()));
    g.setColour (p[Role::well]);
    g.fillRect (frame);
    g.setColour (p[Role::line]);
    g.drawRect (frame, 1);

    LookAndFeel::drawPanel (g, e.braskArea.toFloat(), braskHeading (pad));
    LookAndFeel::drawPanel (g, e.kitArea.toFloat(), "06  THE KIT");
    LookAndFeel::drawPanel (g, e.partsArea.toFloat(), "10  PARTS");

    // The input level, on a square-root scale so quiet input still shows.
    const auto rec = e.recInKey.getBounds().toFloat();
    const auto meter = inputMeterNow();
    inputMeterShown.painted (g, inputMeterArea(), meter);
    g.setColour (p[Role::track]);
    g.fillRect (rec.getX(), rec.getY() - 4.0f, rec.getWidth(), 2.5f);
    g.setColour (meter.recording ? p[Role::warning] : p[Role::accent].withAlpha ((juce::uint8) 0xD9));
    g.fillRect (rec.getX(), rec.getY() - 4.0f, meter.width, 2.5f);

    for (const auto& plate : e.plates)
        LookAndFeel::drawPanel (g, plate.bounds.toFloat(), plate.title);

    // The pad every per-pad plate shows (the narrow DAMPER plate has no room).
    g.setFont (LookAndFeel::data (9.0f));
    g.setColour (p[Role::accent]);
    for (const auto& plate : e.plates)
        if ((plate.bounds.getY() == 344 && plate.bounds.getWidth() > 100) || plate.title.contains ("PAD"))
            g.drawText (padMarker (pad), plate.bounds.getRight() - 52, plate.bounds.getY() + 9, 42, 12,
                        juce::Justification::centredRight, true);

    const auto readout = kitLineNow();
    kitLineShown.painted (g, kitLineArea(), readout);

    // Quiet text, lifted until it reads on the panels.
    const auto labelColour = p.legible (Role::dim);
    g.setColour (labelColour);
    g.drawText ("DRAG SETS", e.kitArea.getX() + 128, e.kitArea.getY() + 9, 68, 12, juce::Justification::centredLeft, true);

    g.drawFittedText (readout, kitLineArea(), juce::Justification::centredRight, 1, 0.8f);

    // Each knob's label under it; a hidden knob has none.
    g.setFont (LookAndFeel::font (10.5f));
    g.setColour (labelColour);
    for (const auto& [knob, label] : e.knobLabels)
        if (knob->isVisible())
            g.drawText (label, knob->getX() - 16, knob->getBottom(), knob->getWidth() + 32, 15, juce::Justification::centred,
                        true);
}

VeskTolvaneEditor::Content::InputMeter VeskTolvaneEditor::Content::inputMeterNow() const
{
    const auto& proc = editor.processor;
    const auto level = juce::jlimit (0.0f, 1.0f, std::sqrt (proc.inputLevel));
    return { std::max (0.0f, level * (float) editor.recInKey.getWidth()), proc.takeState.load() == 2 };
}

juce::Rectangle<int> VeskTolvaneEditor::Content::inputMeterArea() const
{
    const auto rec = editor.recInKey.getBounds().toFloat();
    return juce::Rectangle<float> (rec.getX(), rec.getY() - 4.0f, rec.getWidth(), 2.5f).getSmallestIntegerContainer();
}

juce::String VeskTolvaneEditor::Content::kitLineNow() const
{
    auto& proc = editor.processor;
    int activeVoices = 0;
    float cpuLoad = 0.0f;
    {
        const juce::SpinLock::ScopedLockType meters (proc.engineA.meterLock);
        activeVoices = proc.engineA.view.activeVoices;
        cpuLoad = proc.engineA.view.cpuLoad;
    }
    return kitLine (proc.raw[global::playMode]->load(), proc.held.selectedPad, activeVoices, cpuLoad);
}

juce::Rectangle<int> VeskTolvaneEditor::Content::kitLineArea() const
{
    const auto& kit = editor.kitArea;
    return { kit.getX() + 392, kit.getY() + 9, kit.getWidth() - 468, 12 };
}

bool VeskTolvaneEditor::Content::kitLineIsStale() const
{
    return kitLineShown.differs (kitLineNow());
}

bool VeskTolvaneEditor::Content::inputMeterIsStale() const
{
    return inputMeterShown.differs (inputMeterNow());
}
