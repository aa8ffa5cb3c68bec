#pragma once

// Reads the popup menu that is showing, for tests that open one the way the editor does
// (asynchronously, on the desktop) and need to know which one came up. It needs a
// display: the tests that use it carry the label "display".
#include "tests/editor/support/Desktop.h"
#include "tests/support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::test
{

namespace detail
{
inline void collectMenuItems (juce::Component& c, juce::StringArray& texts)
{
    if (auto* handler = c.getAccessibilityHandler())
        if (handler->getRole() == juce::AccessibilityRole::menuItem)
            texts.add (handler->getTitle());
    for (auto* child : c.getChildren())
        collectMenuItems (*child, texts);
}

inline juce::AccessibilityHandler* shownItem (juce::Component& c, const juce::String& text)
{
    if (auto* handler = c.getAccessibilityHandler())
        if (handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
            return handler;
    for (auto* child : c.getChildren())
        if (auto* found = shownItem (*child, text))
            return found;
    return nullptr;
}
} // namespace detail

// The texts of every item of the menus on the desktop (headers too), top to bottom;
// empty when none is showing.
inline juce::StringArray shownMenuTexts()
{
    juce::StringArray texts;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isCurrentlyModal (false))
        {
            // A menu shown at a component that is not accessible itself (a combo box's
            // label) comes up with its items' accessibility off, and with it their texts.
            c->setAccessible (true);
            detail::collectMenuItems (*c, texts);
        }
    return texts;
}

// Chooses the item of that text in a menu on the desktop, as a click on it would.
inline bool chooseShown (const juce::String& text)
{
    shownMenuTexts(); // makes the items' texts readable
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isCurrentlyModal (false))
            if (auto* item = detail::shownItem (*c, text))
                return item->getActions().invoke (juce::AccessibilityActionType::press);
    return false;
}

// Closes every menu showing (their results arrive as dismissed); true when one was.
inline bool dismissMenus()
{
    const bool any = juce::PopupMenu::dismissAllActiveMenus();
    pump (20);
    return any;
}

} // namespace vesk::test
