#pragma once

// Every dock made at once, to see which toggle closes what: RANDOM and RESET as the
// editor builds them (closing one keeps its state text), the others as bare as their
// classes allow.
#include "editor/TolvaneEditor.h"
#include "editor/vaiven/VaivenDock.h"
#include "pad/panel/Panel.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/random/TwoDocks.h"

#include <memory>

namespace vesk::test
{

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

// Every dock but HISTORY open at once, as no toggle would leave them; without their
// hooks.
inline void openStandInDocks (VeskTolvaneEditor& e)
{
    e.randomDock = tolvane::ui::makeRandomDock();
    e.resetDock = tolvane::ui::makeResetDock();
    e.vaivenDock = plainVaivenDock (e);
    e.wxyzPanel = plainWxyzPanel (e);
}

} // namespace vesk::test
