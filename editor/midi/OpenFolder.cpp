#include "editor/midi/OpenFolder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vesk::tolvane::ui
{

bool openInFileManager (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    // Launchers that have finished are reaped at the next call, so none lingers as a
    // zombie; xdg-open returns as soon as the file manager is asked.
    static std::vector<std::unique_ptr<juce::ChildProcess>> launched;
    launched.erase (std::remove_if (launched.begin(), launched.end(),
                                    [] (const auto& process) { return ! process->isRunning(); }),
                    launched.end());

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
        return false;
    launched.push_back (std::move (process));
    return true;
   #else
    return folder.startAsProcess();
   #endif
}

} // namespace vesk::tolvane::ui
