#pragma once

// A bodies view at the size the editor gives it, with hooks that record every call.
#include "ui/views/bodies/BraskView.h"

#include <string>
#include <vector>

namespace vesk::test
{

// One call out of the view: which hook, the body (or lamp) number, and what came with it.
struct ViewCall
{
    std::string hook; // "strike", "release", "file", "menu", "lamp"
    int number = -1;
    float velocity = 0.0f;
    juce::Point<int> at;
    juce::File file;
};

class RecordedView
{
public:
    static constexpr int width = 672, height = 242;

    RecordedView()
    {
        view.setBounds (0, 0, width, height);
        view.onStrike = [this] (int body, float velocity) { calls.push_back ({ "strike", body, velocity, {}, {} }); };
        view.onRelease = [this] (int body) { calls.push_back ({ "release", body, 0.0f, {}, {} }); };
        view.onFileDropped = [this] (int body, const juce::File& f) { calls.push_back ({ "file", body, 0.0f, {}, f }); };
        view.onBodyMenu = [this] (int body, juce::Point<int> at) { calls.push_back ({ "menu", body, 0.0f, at, {} }); };
        view.onLamp = [this] (int lamp) { calls.push_back ({ "lamp", lamp, 0.0f, {}, {} }); };
    }

    tolvane::ui::BraskView view;
    std::vector<ViewCall> calls;
};

} // namespace vesk::test
