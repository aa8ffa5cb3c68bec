// The RANDOM dock's toggle. Until the dock is built it only closes an open one.
#include "editor/TolvaneEditor.h"

void VeskTolvaneEditor::toggleRandomDock()
{
    if (randomDock == nullptr)
        return;
    randomDock = nullptr;
    layoutContent();
}
