#pragma once

#include "ui/random/RandomDock.h"

#include <memory>

namespace vesk::tolvane::ui
{

// The two docks the editor opens with this view, each as it first shows: its chips (every
// one with its part's tip), its quick picks, what is ticked before any stored state says
// otherwise, and its words with THIS PAD and EVERY PAD. Every hook is left empty.

// RANDOM: nine chips, four quick picks, STRIKER and BODY ticked, the AMOUNT slider.
std::unique_ptr<RandomDock> makeRandomDock();

// RESET's wording: its title, keys, tips and hint, no AMOUNT slider, and the where options.
RandomDock::Words resetWords();

// RESET: ten chips, three quick picks, STRIKER, BODY, WIRE and DAMPER ticked.
std::unique_ptr<RandomDock> makeResetDock();

} // namespace vesk::tolvane::ui
