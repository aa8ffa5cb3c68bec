#pragma once

namespace vesk::brask
{

// JACK's client library writes every failed attempt to reach a server to stderr, and
// the framework probes for one at every start: with no server that is ten lines of
// noise. From here on its messages go nowhere, as they do once the framework has a
// client open and its own handler takes them. Nothing happens without the library.
void quietenJack();

} // namespace vesk::brask
