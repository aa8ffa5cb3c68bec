#pragma once

// The docks made as bare as their classes allow, to see which toggle closes what.
#include "editor/TolvaneEditor.h"
#include "editor/vaiven/VaivenDock.h"
#include "pad/panel/Panel.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/random/RandomDock.h"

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

// The real WXYZ panel on the editor's pad engine, with the default look and no hooks.
inline std::unique_ptr<pad::Panel> plainWxyzPanel (VeskTolvaneEditor& e)
{
    return std::make_unique<pad::Panel> (*e.processor.padEngine, pad::Style {}, nullptr, nullptr);
}

// The real VAIVEN dock on the editor's processor, with no hooks.
inline std::unique_ptr<tolvane::ui::VaivenDock> plainVaivenDock (VeskTolvaneEditor& e)
{
    return std::make_unique<tolvane::ui::VaivenDock> (e.processor);
}

// Every dock but HISTORY open at once, as no toggle would leave them.
inline void openStandInDocks (VeskTolvaneEditor& e)
{
    e.randomDock = emptyRandomDock();
    e.resetDock = emptyRandomDock();
    e.vaivenDock = plainVaivenDock (e);
    e.wxyzPanel = plainWxyzPanel (e);
}

} // namespace vesk::test
