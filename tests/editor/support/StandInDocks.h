#pragma once

// The docks made as bare as their classes allow, to see which toggle closes what.
#include "editor/TolvaneEditor.h"
#include "ui/random/RandomDock.h"
#include "ui/standins/PadPanel.h"
#include "ui/standins/VaivenDock.h"

#include <memory>

namespace vesk::test
{

// A RANDOM or RESET dock with nothing in it.
inline std::unique_ptr<tolvane::ui::RandomDock> emptyRandomDock()
{
    using tolvane::ui::RandomDock;
    return std::make_unique<RandomDock> (std::vector<RandomDock::Chip> {}, std::vector<RandomDock::Quick> {},
                                         juce::StringArray {}, RandomDock::Words {});
}

// Every dock but HISTORY open at once, as only the stand-ins allow.
inline void openStandInDocks (VeskTolvaneEditor& e)
{
    e.randomDock = emptyRandomDock();
    e.resetDock = emptyRandomDock();
    e.vaivenDock = std::make_unique<tolvane::ui::VaivenDock>();
    e.wxyzPanel = std::make_unique<pad::Panel>();
}

} // namespace vesk::test
