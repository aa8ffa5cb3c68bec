#pragma once

// Every repaint that reaches a component while the log is on it, in the component's own
// units: its own repaints and those its children pass up to it. With no window the
// framework drops them unseen; the log hears them where a window would. Painting the
// component itself (paintEntireComponent) is untouched.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace vesk::test
{

class RepaintLog
{
public:
    explicit RepaintLog (juce::Component& c) : component (c)
    {
        component.setCachedComponentImage (std::make_unique<Listener> (*this).release());
        asked.clear(); // putting the log on repaints the component once
    }

    ~RepaintLog() { component.setCachedComponentImage (nullptr); }

    RepaintLog (const RepaintLog&) = delete;
    RepaintLog& operator= (const RepaintLog&) = delete;

    // The areas asked for since the log went on or was last taken, in order.
    const std::vector<juce::Rectangle<int>>& areas() const { return asked; }
    std::vector<juce::Rectangle<int>> take() { return std::exchange (asked, {}); }

private:
    struct Listener : juce::CachedComponentImage
    {
        explicit Listener (RepaintLog& l) : log (l) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            log.asked.push_back (log.component.getLocalBounds());
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            log.asked.push_back (area);
            return false;
        }
        void releaseResources() override {}

        RepaintLog& log;
    };

    juce::Component& component;
    std::vector<juce::Rectangle<int>> asked;
};

} // namespace vesk::test
