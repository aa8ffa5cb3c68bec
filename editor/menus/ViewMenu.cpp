/*
 * Turns the editor's present skin, width and free screen area into a popup menu, and turns the id
 * picked from it into an action. The menu is built afresh at each show and answers asynchronously,
 * so the handler takes a SafePointer and checks it first. Ids tie the two halves together: both
 * read viewSizes and windowItems, so a table entry is offered and acted on alike. Window state
 * items go one step further, as a posted message to the standalone window.
 */
#include "editor/menus/ViewMenu.h"

#include "editor/TolvaneEditor.h"
#include "editor/app/StandaloneWindow.h"
#include "editor/fit/FreeArea.h"
#include "editor/settings/EditorSettings.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

namespace
{

// What the standalone window's own menu calls its items, and their numbers there.
struct WindowItem
{
    // The id in this menu (20 to 22); windowResult is the separate number handed to the window's
    // handleMenuResult, so picking 20 sends 2.
    ViewMenuId id;
    const char* text;
    int windowResult;
};

const WindowItem windowItems[] = {
    { saveStateItem, "Save current state...", 2 },
    { loadStateItem, "Load a saved state...", 3 },
    { resetStateItem, "Reset to default state", 4 },
};

void resizeTo (VeskTolvaneEditor& editor, double chosen)
{
    // Only the clamped factor is stored; the screen limit goes into size alone, so 1.5 on a small
    // screen is saved as 1.5.
    const auto s = std::clamp (chosen, minScale, maxScale);
    const auto size = sizeAtScale (fittedScale (s, vesk::fit::freeArea (&editor)));
    editor.setBounds (editor.getX(), editor.getY(), size.getWidth(), size.getHeight());

    // The choice is kept as made; the next start fits it to its own screen.
    if (auto* settings = editor.settings.get())
    {
        settings->setValue ("scale", s);
        settings->saveIfNeeded();
    }
}

void postToWindow (VeskTolvaneEditor& editor, int windowResult)
{
    // Held weakly because the window can close before the posted message runs; it is tested now
    // and again then.
    juce::Component::SafePointer<juce::StandaloneFilterWindow> window (
        editor.findParentComponentOfClass<juce::StandaloneFilterWindow>());
    if (window == nullptr)
        return;
    juce::MessageManager::callAsync ([window, windowResult] {
        if (window != nullptr)
            window->handleMenuResult (windowResult);
    });
}

} // namespace

double viewFit (juce::Rectangle<int> freeArea)
{
    return fittedScale (maxScale, freeArea);
}

juce::PopupMenu buildViewMenu (const VeskTolvaneEditor& editor)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("SKIN");
    menu.addItem (braskSkinItem, "BRASK", true, currentSkin() == (int) Skin::brask);
    menu.addItem (veskSkinItem, "VESK", true, currentSkin() == (int) Skin::vesk);

    menu.addSectionHeader ("SIZE  (or drag the bottom-right corner)");
    // Measured from the real width, so a size dragged by the corner can be ticked too: 1000 / 1180
    // is 0.847, which ticks 85 %.
    const auto current = (float) editor.getWidth() / (float) faceWidth;
    // The small slack keeps a size that just fits from being greyed by floating-point rounding.
    const auto limit = viewFit (vesk::fit::freeArea (&editor)) + 0.001;
    for (size_t i = 0; i < viewSizes.size(); ++i)
    {
        const auto s = viewSizes[i];
        // Rounded, not cut: 1.15 * 100.0 falls just under 115 in a double and would otherwise read
        // 114.
        auto text = juce::String (std::lround (s * 100.0)) + " %";
        if (s > limit)
            text << "  (BIGGER THAN THIS SCREEN)";
        // The closest sizes lie 0.1 apart, so a tolerance of 0.02 ticks one at most.
        menu.addItem (firstSizeItem + (int) i, text, s <= limit, std::abs (current - (float) s) < 0.02f);
    }

    // Under the native title bar the window's Options key is out of reach.
    if (editor.isStandaloneWrapper())
    {
        menu.addSeparator();
        menu.addSectionHeader ("STATE");
        for (const auto& item : windowItems)
            menu.addItem (item.id, TRANS (item.text));
    }
    return menu;
}

void handleViewMenu (juce::Component::SafePointer<VeskTolvaneEditor> editor, int result)
{
    if (editor == nullptr || result < 1)
        return;

    // Sizes take ids 10 to 18. An eleventh size would get 20, the id of saveStateItem, and win
    // because its range is tested before the window items.
    if (result == braskSkinItem || result == veskSkinItem)
        editor->applySkin (result == braskSkinItem ? Skin::brask : Skin::vesk);
    else if (result >= firstSizeItem && result < firstSizeItem + (int) viewSizes.size())
        resizeTo (*editor, viewSizes[(size_t) (result - firstSizeItem)]);
    else
        for (const auto& item : windowItems)
            if (result == item.id)
                postToWindow (*editor, item.windowResult);
}

} // namespace vesk::tolvane

void VeskTolvaneEditor::showViewMenu()
{
    vesk::tolvane::buildViewMenu (*this).showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&skinKey),
        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this)] (int result) {
            vesk::tolvane::handleViewMenu (editor, result);
        });
}
