#pragma once

// The docks not built yet, made as their stand-ins allow, to see which toggle closes what.
#include "ui/standins/RandomDock.h"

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

} // namespace vesk::test
