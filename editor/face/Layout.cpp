// Where every child of the face sits, in its fixed 1180 x 760 design space. The editor
// scales the whole face into its window, so nothing here depends on the window's size.
#include "editor/TolvaneEditor.h"

#include "editor/controls/Modules.h"
#include "editor/face/FaceLayout.h"

using namespace vesk::tolvane;

namespace
{

// The plates, in the order they are painted, and the modules whose controls lie on each.
struct PlatePlace
{
    const char* title;
    juce::Rectangle<int> bounds;
    std::initializer_list<const char*> modules;
};

const PlatePlace padPlates[] = {
    { "02  STRIKER", { 24, 344, 140, 176 }, { modules::striker } },
    { "03  BODY A", { 172, 344, 220, 176 }, { modules::bodyA } },
    { "04  WIRE + BODY B", { 400, 344, 206, 176 }, { modules::wire } },
    { "05  DAMPER", { 614, 344, 98, 176 }, { modules::damper } },
};
const PlatePlace padPlate { "07  PAD", { 724, 64, 432, 96 }, { modules::pad } };
const PlatePlace casePlates[] = {
    { "08  CASE", { 724, 516, 432, 124 }, { modules::caseSpace, modules::caseEcho } },
    { "09  PLAY", { 724, 648, 432, 88 }, { modules::play } },
};

// Each next key of the top row starts this far right of the one before.
juce::Rectangle<int> after (const juce::Component& before, int gap, int y, int w, int h)
{
    return { before.getRight() + gap, y, w, h };
}

} // namespace

void VeskTolvaneEditor::layoutContent()
{
    // The wordmark, as large as the top row leaves room for.
    markSize = wordmarkSize (isStandaloneWrapper());
    const auto markWidth = wordmarkWidth (markSize);

    // The top row follows the wordmark.
    nameSpot.setBounds (20, 12, markWidth + 8, 32);
    prevKey.setBounds (markWidth + 38, 16, 24, 26);
    presetKey.setBounds (after (prevKey, 26, 14, 210, 30));
    nextKey.setBounds (after (presetKey, 2, 16, 24, 26));
    saveKey.setBounds (after (nextKey, 8, 17, 46, 24));
    kitKey.setBounds (after (saveKey, 6, 17, 38, 24));
    seqKey.setBounds (after (kitKey, 4, 17, 38, 24));
    vaivenKey.setBounds (after (seqKey, 6, 17, 62, 24));
    playKey.setBounds (after (vaivenKey, 14, 17, 48, 24)); // placed while hidden too
    tempoKnob.setBounds (after (playKey, 8, 14, 30, 30));

    // The icon keys; the skin key stands one unit apart.
    int x = 948;
    for (juce::Component* key : { (juce::Component*) &randomKey, (juce::Component*) &undoKey, (juce::Component*) &redoKey,
                                  (juce::Component*) &historyKey, (juce::Component*) &resetKey, (juce::Component*) &wxyzKey,
                                  (juce::Component*) &midiKey })
    {
        key->setBounds (x, 16, 26, 26);
        x += 26;
    }
    skinKey.setBounds (x + 1, 16, 26, 26);

    plates.clear();
    const auto addPlate = [this] (const PlatePlace& place) { plates.push_back ({ place.title, place.bounds }); };

    // The build.
    braskArea = { 24, 64, 688, 272 };
    braskView.setBounds (32, 88, 672, 242);

    for (const auto& place : padPlates)
        addPlate (place);

    // The kit and its lane keys.
    kitArea = { 24, 528, 688, 208 };
    kitView.setBounds (34, 558, 668, 170);
    const auto laneY = kitArea.getY() + 6;
    loudKey.setBounds (kitArea.getX() + 200, laneY, 58, 18);
    chanceKey.setBounds (kitArea.getX() + 262, laneY, 58, 18);
    pitchKey.setBounds (kitArea.getX() + 324, laneY, 58, 18);
    clearKey.setBounds (kitArea.getRight() - 68, laneY, 58, 18);

    addPlate (padPlate);

    // The parts drawer and its keys, from the right.
    partsArea = { 724, 168, 432, 340 };
    drawerView.setBounds (732, 200, 416, 300);
    const auto keyY = partsArea.getY() + 6;
    makePartKey.setBounds (partsArea.getRight() - 116, keyY, 104, 20);
    drawerBKey.setBounds (makePartKey.getX() - 32, keyY, 24, 20);
    drawerAKey.setBounds (drawerBKey.getX() - 26, keyY, 24, 20);
    recInKey.setBounds (drawerAKey.getX() - 70, partsArea.getY() + 7, 60, 19);

    for (const auto& place : casePlates)
        addPlate (place);

    // The module controls, by their place in their module.
    for (const auto* place : { &padPlates[0], &padPlates[1], &padPlates[2], &padPlates[3], &padPlate, &casePlates[0],
                              &casePlates[1] })
        for (const auto* module : place->modules)
            if (const auto found = moduleControls.find (module); found != moduleControls.end())
                for (size_t k = 0; k < found->second.size(); ++k)
                    found->second[k]->setBounds (moduleControlBounds (module, (int) k, place->bounds));

    // Whichever dock is open. RANDOM and RESET grow upwards from the kit's bottom edge, a
    // row of chips at a time, over the kit and the per-pad plates.
    for (auto* dock : { randomDock.get(), resetDock.get() })
        if (dock != nullptr)
            dock->setBounds (chipDockBounds ((int) dock->chipKeys.size(), ! dock->quickKeys.empty()));
    if (historyPanel != nullptr)
        historyPanel->setBounds (836, 64, 320, 400);
    if (vaivenDock != nullptr)
        vaivenDock->setBounds (24, 468, 688, 268);
    if (wxyzPanel != nullptr)
        wxyzPanel->setBounds (240, 436, 700, 300);
}
