// The editor's docks in one record: which docks there are, which is open, how each one
// closes (its own toggle, or posted from its close hook), the order in which opening each
// one closes the others, the order THANK YOU closes them in, each one's rung on the Esc
// chain, and what a skin switch does to it. The toggles, THANK YOU, the Esc chain and
// applySkin all read it, so no caller spells an order out again.
//
// A new dock is one more row of the table and one more name in the two orders below; the
// arrays' fixed sizes make the compiler ask for every place it must be given.
#include "editor/TolvaneEditor.h"

#include <array>

namespace
{

using Editor = VeskTolvaneEditor;
using Dock = Editor::Dock;

constexpr int numDocks = 5;

// What a skin switch does to a dock while it is open. Most docks read the palette at
// every paint, so the face's repaint reaches them; one that takes its colours when it
// is built is built again; one with a timer of its own is asked to repaint at once.
enum class OnSkin
{
    nothing,
    repaint,
    rebuild
};

struct DockRow
{
    Dock dock;
    juce::Component* (*open) (const Editor&); // the open dock's component, else nullptr
    void (Editor::*toggle)();                  // opens it when closed, closes it when open
    std::array<Dock, numDocks - 1> closesFirst; // opening it closes these, each if open, in order
    bool hidesCredits;                           // opening it hides the credits page before all that
    OnSkin onSkin;
};

// One row per dock, in the order of the Dock names.
constexpr std::array<DockRow, numDocks> docks { {
    { Dock::random, [] (const Editor& e) -> juce::Component* { return e.randomDock.get(); }, &Editor::toggleRandomDock,
      { Dock::history, Dock::reset, Dock::wxyz, Dock::vaiven }, true, OnSkin::nothing },
    { Dock::reset, [] (const Editor& e) -> juce::Component* { return e.resetDock.get(); }, &Editor::toggleResetPanel,
      { Dock::history, Dock::random, Dock::wxyz, Dock::vaiven }, false, OnSkin::nothing },
    { Dock::wxyz, [] (const Editor& e) -> juce::Component* { return e.wxyzPanel.get(); }, &Editor::toggleWxyz,
      { Dock::random, Dock::reset, Dock::vaiven, Dock::history }, false, OnSkin::rebuild },
    { Dock::vaiven, [] (const Editor& e) -> juce::Component* { return e.vaivenDock.get(); }, &Editor::toggleVaiven,
      { Dock::random, Dock::reset, Dock::wxyz, Dock::history }, false, OnSkin::repaint },
    { Dock::history, [] (const Editor& e) -> juce::Component* { return e.historyPanel.get(); }, &Editor::toggleHistory,
      { Dock::random, Dock::reset, Dock::wxyz, Dock::vaiven }, false, OnSkin::nothing },
} };

// Esc backs out of one dock per press, after a waiting MIDI learn and REC IN and before
// the credits page, the clock and the pad's DRIVE and HOLD: these are its dock rungs.
constexpr std::array<Dock, numDocks> escOrder { Dock::random, Dock::reset, Dock::wxyz, Dock::vaiven, Dock::history };

// THANK YOU closes every open dock, in this order, before the credits come up.
constexpr std::array<Dock, numDocks> thanksOrder { Dock::random, Dock::reset, Dock::history, Dock::vaiven, Dock::wxyz };

constexpr bool rowsInOrder()
{
    for (size_t i = 0; i < docks.size(); ++i)
        if (docks[i].dock != (Dock) i)
            return false;
    return true;
}
static_assert (rowsInOrder(), "each dock's row stands at its own name's place");

constexpr const DockRow& rowOf (Dock dock)
{
    return docks[(size_t) dock];
}

} // namespace

juce::Component* VeskTolvaneEditor::openDock (Dock dock) const
{
    return rowOf (dock).open (*this);
}

void VeskTolvaneEditor::toggleDock (Dock dock)
{
    (this->*rowOf (dock).toggle)();
}

void VeskTolvaneEditor::closeOtherDocks (Dock opening)
{
    const auto& row = rowOf (opening);
    if (row.hidesCredits && thanksPage.isVisible() && thanksPage.onClose)
        thanksPage.onClose(); // stops its timer and hides it
    for (const auto other : row.closesFirst)
        if (isDockOpen (other))
            toggleDock (other);
}

void VeskTolvaneEditor::closeEveryDock()
{
    for (const auto dock : thanksOrder)
        if (isDockOpen (dock))
            toggleDock (dock);
}

bool VeskTolvaneEditor::closeDockOnEsc()
{
    for (const auto dock : escOrder)
    {
        if (isDockOpen (dock))
        {
            toggleDock (dock);
            return true;
        }
    }
    return false;
}

std::function<void()> VeskTolvaneEditor::closeLater (Dock dock)
{
    return [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), dock] {
        juce::MessageManager::callAsync ([editor, dock] {
            if (editor != nullptr && editor->isDockOpen (dock))
                editor->toggleDock (dock);
        });
    };
}

void VeskTolvaneEditor::reskinDocks()
{
    for (const auto& row : docks)
    {
        auto* open = row.open (*this);
        if (open == nullptr)
            continue;
        if (row.onSkin == OnSkin::rebuild)
        {
            toggleDock (row.dock);
            toggleDock (row.dock);
        }
        else if (row.onSkin == OnSkin::repaint)
        {
            open->repaint();
        }
    }
}
