// What the top row's PLAY key and the THANK YOU spot do; the other keys call their dock
// toggles, the undo manager and the menus straight from the constructor's wiring.
#include "editor/TolvaneEditor.h"

#include "processor/VeskTolvaneProcessor.h"

void VeskTolvaneEditor::playOrStop()
{
    // One exchange: the audio thread reads the flag every block.
    auto& running = processor.engineA.running;
    auto was = running.load();
    while (! running.compare_exchange_weak (was, ! was))
    {
    }
}

void VeskTolvaneEditor::showThanks()
{
    // The credits cover the whole face, so no dock may stay open under them.
    closeEveryDock();

    // The fade-in plays again at every showing, from the top.
    thanksPage.elapsed = 0.0f;
    thanksPage.showOver (content);
}
