#pragma once

namespace vesk::brask
{

// Makes VeskTolvaneEditor the editor every processor's createEditor returns.
void installEditor();

} // namespace vesk::brask
