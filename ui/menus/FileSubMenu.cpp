/*
 * Builds a submenu whose item ids follow list order, so a chosen id minus firstId is the file's
 * index.
 */
#include "ui/menus/FileSubMenu.h"

namespace vesk::tolvane
{

void addFileSubMenu (juce::PopupMenu& menu, const juce::String& title, const juce::Array<juce::File>& files, int firstId)
{
    if (files.isEmpty())
        return;
    juce::PopupMenu sub;
    for (int k = 0; k < files.size(); ++k)
        sub.addItem (firstId + k, files.getReference (k).getFileNameWithoutExtension());
    menu.addSubMenu (title, sub);
}

} // namespace vesk::tolvane
