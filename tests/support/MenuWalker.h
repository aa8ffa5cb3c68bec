#pragma once

// Reads a built PopupMenu as data. Showing a menu needs a display, so every menu is made
// by a builder that tests walk with these and a result handler that tests call.
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vesk::test
{

struct MenuEntry
{
    juce::String text;
    int id = 0;
    bool enabled = true;
    bool ticked = false;
    bool header = false;
    bool separator = false;
    bool hasSubMenu = false;
    int depth = 0;     // 0 for the top menu, 1 inside a submenu, ...
    juce::String path; // the texts of the submenus above it and its own, joined by " > "
};

namespace detail
{
inline void walkInto (const juce::PopupMenu& menu, int depth, const juce::String& prefix, std::vector<MenuEntry>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuEntry e;
        e.text = item.text;
        e.id = item.itemID;
        e.enabled = item.isEnabled;
        e.ticked = item.isTicked;
        e.header = item.isSectionHeader;
        e.separator = item.isSeparator;
        e.hasSubMenu = item.subMenu != nullptr;
        e.depth = depth;
        e.path = prefix.isEmpty() ? item.text : prefix + " > " + item.text;
        out.push_back (e);
        if (item.subMenu != nullptr)
            walkInto (*item.subMenu, depth + 1, e.path, out);
    }
}
} // namespace detail

// Every entry in menu order, each submenu's entries right after the entry that opens it.
inline std::vector<MenuEntry> walk (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    detail::walkInto (menu, 0, {}, entries);
    return entries;
}

// The entries of one level only (no submenu contents).
inline std::vector<MenuEntry> topLevel (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (auto& e : walk (menu))
        if (e.depth == 0)
            entries.push_back (e);
    return entries;
}

// The first entry with that text (or path, when it holds " > "); nullptr when none.
inline const MenuEntry* find (const std::vector<MenuEntry>& entries, const juce::String& textOrPath)
{
    const bool byPath = textOrPath.contains (" > ");
    for (auto& e : entries)
        if ((byPath ? e.path : e.text) == textOrPath)
            return &e;
    return nullptr;
}

inline const MenuEntry* findId (const std::vector<MenuEntry>& entries, int id)
{
    for (auto& e : entries)
        if (e.id == id && ! e.header && ! e.separator)
            return &e;
    return nullptr;
}

// The entries as lines: "id text", "[header]", "--" and "> submenu", each submenu's
// entries indented one level under it, with " *" for a tick and " (off)" for a disabled
// entry. With topOnly, the submenus' contents are left out.
inline juce::StringArray menuLines (const juce::PopupMenu& menu, bool topOnly = false)
{
    juce::StringArray out;
    for (const auto& e : walk (menu))
    {
        if (topOnly && e.depth > 0)
            continue;
        const auto indent = juce::String::repeatedString ("  ", e.depth);
        const auto state = juce::String (e.ticked ? " *" : "") + (e.enabled ? "" : " (off)");
        if (e.separator)
            out.add (indent + "--");
        else if (e.header)
            out.add (indent + "[" + e.text + "]");
        else if (e.hasSubMenu)
            out.add (indent + "> " + e.text + state);
        else
            out.add (indent + juce::String (e.id) + " " + e.text + state);
    }
    return out;
}

} // namespace vesk::test
