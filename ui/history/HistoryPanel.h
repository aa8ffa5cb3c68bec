#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane
{
struct Palette;
}

namespace vesk::tolvane::ui
{

// The undo history, and the HISTORY dock that shows it.
//
// Every transaction of the program is named through name(), so the history can show
// each step's label and when it was made; labelOf() reads the label back. The processor
// names its own steps with these two and links them without the panel (they live in a
// library of their own).
//
// The panel lists every step that can be redone (farthest first), the present ("NOW")
// and every step that can be undone, down to "OPENED", the state before the oldest step
// kept. A click on a row undoes or redoes the history to it. It keeps no history of its
// own: it reads the undo manager five times a second and repaints only on a change.
class HistoryPanel : public juce::Component, private juce::ListBoxModel, private juce::Timer
{
public:
    // Between a step's label and the moment it was made.
    static constexpr juce::juce_wchar separator = 0x1F;

    // The label, the separator, then the wall-clock time in milliseconds since 1970.
    static juce::String name (const juce::String& label);

    // The text before the first separator (the whole name when there is none), or
    // "CHANGE" when that is empty: a transaction begun without a name still reads.
    static juce::String labelOf (const juce::String& name);

    // The manager must outlive the panel.
    explicit HistoryPanel (juce::UndoManager& managerToShow);
    ~HistoryPanel() override;

    // Reads the manager's steps; when they differ from those shown, shows them and
    // scrolls the present into view.
    void reload();

    // What a row shows: its label (upper case, "NOW   " before it on the present's row)
    // and the time its step was made ("%H:%M:%S", local), empty when its name has none.
    struct Row
    {
        juce::String label, time;
    };
    Row rowAt (int row) const;

    // The present's row: the redo steps stand above it.
    int nowRow() const noexcept { return redoNames.size(); }

    // The colour of a redo row's texts: the dim text pushed towards the panel, but never
    // below a contrast of 3 with it.
    static juce::Colour redoColour (const Palette& palette);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    // Undoes or redoes to the row and says how far it went.
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    // Asks the owner to close the dock (CLOSE, Esc); the owner deletes the panel later.
    std::function<void()> onClose;
    // Hands a status text to the owner's status line.
    std::function<void (const juce::String&)> onSay;

    juce::UndoManager& manager;
    juce::ListBox list;
    juce::TextButton closeKey { "CLOSE" };
    juce::StringArray undoNames; // newest first, as last shown
    juce::StringArray redoNames; // nearest first, as last shown

private:
    void timerCallback() override;
    // The step name a row stands for ("OPENED" for the last).
    juce::String nameAt (int row) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
};

} // namespace vesk::tolvane::ui
