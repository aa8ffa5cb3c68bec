// Where the panel's keys, slider and pad sit: a header, a column of keys on the left, the
// DRIVE column on the right and the pad between them. Each piece is cut off what is
// left, so a small panel squeezes its children to nothing rather than overlapping them.
#include "pad/panel/Panel.h"

namespace vesk::pad
{

void Panel::resized()
{
    auto area = getLocalBounds().reduced (12);

    auto header = area.removeFromTop (24);
    closeKey.setBounds (header.removeFromRight (64).reduced (0, 1));
    area.removeFromTop (6);

    // The slots, one row each; in CORNERS a pull key takes the row's right end.
    auto left = area.removeFromLeft (196);
    for (size_t i = 0; i < 4; ++i)
    {
        auto row = left.removeFromTop (28);
        if (laidOutCorners)
        {
            auto pull = row.removeFromRight (28);
            pull.removeFromLeft (3);
            pullKeys[i].setBounds (pull.reduced (0, 2));
        }
        targetKeys[i].setBounds (row.reduced (0, 2));
    }

    left.removeFromTop (8);
    auto switches = left.removeFromTop (26);
    const int quarter = switches.getWidth() / 4;
    for (auto* key : { &onKey, &modeKey, &holdKey })
        key->setBounds (switches.removeFromLeft (quarter).reduced (1, 2));
    resetKey.setBounds (switches.reduced (1, 2));

    auto setups = left.removeFromTop (26);
    if (engine.setup.showRandom)
    {
        templatesKey.setBounds (setups.removeFromLeft (setups.getWidth() / 2).reduced (1, 2));
        randomKey.setBounds (setups.reduced (1, 2));
    }
    else
    {
        templatesKey.setBounds (setups.reduced (1, 2));
    }

    auto right = area.removeFromRight (128);
    area.removeFromRight (10);
    area.removeFromLeft (10);
    padArea = area; // not kept square: the whole space between the columns

    driveKey.setBounds (right.removeFromTop (30));
    right.removeFromTop (6);
    shapeKey.setBounds (right.removeFromTop (24));
    right.removeFromTop (4);
    rateKey.setBounds (right.removeFromTop (24));
    right.removeFromTop (22); // the size caption is painted here
    sizeSlider.setBounds (right.removeFromTop (22));
}

} // namespace vesk::pad
