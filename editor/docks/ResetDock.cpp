// The RESET dock's toggle. Until the dock is built it only closes an open one.
#include "editor/TolvaneEditor.h"

void VeskTolvaneEditor::toggleResetPanel()
{
    if (resetDock == nullptr)
        return;
    resetDock = nullptr;
    layoutContent();
}
