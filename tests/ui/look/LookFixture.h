#pragma once

#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

namespace vesk::test
{

// The look as the editor sets it up: built, and the desktop's default look, so that a
// plain font is the embedded body face.
class LookFixture : public ::testing::Test
{
protected:
    LookFixture() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~LookFixture() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    vesk::tolvane::LookAndFeel look;
};

} // namespace vesk::test
