#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The key that opens the view menu (SKIN, SIZE): a square half filled, the sign of two
// looks of one face.
class SkinButton : public juce::Button
{
public:
    explicit SkinButton (const juce::String& name);

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
