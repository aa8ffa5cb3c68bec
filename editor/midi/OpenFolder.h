#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane::ui
{

// Opens folder in the desktop's file manager. On Linux "xdg-open" is started directly
// with the path as its own argument: the framework's open-document call goes through a
// shell, where a path's characters could change the command. False when nothing could
// be started.
bool openInFileManager (const juce::File& folder);

} // namespace vesk::tolvane::ui
