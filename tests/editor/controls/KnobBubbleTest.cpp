// The value bubble of a knob being dragged: a child of the editor, drawn inside the face
// at the knob, over the plate, which shows around its rounded shape as it was. (As a
// window of its own, an X server with no compositor painted the plate around it black.)
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

std::vector<juce::BubbleComponent*> bubblesIn (juce::Component& editor)
{
    std::vector<juce::BubbleComponent*> found;
    for (auto* child : editor.getChildren())
        if (auto* bubble = dynamic_cast<juce::BubbleComponent*> (child); bubble != nullptr && bubble->isVisible())
            found.push_back (bubble);
    return found;
}

TEST (KnobBubble, ADraggedKnobsBubbleIsDrawnInsideTheFace)
{
    forgiveXErrors(); // a bubble on the desktop would be a window of its own
    EditorRig rig;
    auto& editor = *rig;
    auto& knob = knobFor (editor, slot::level); // PAD's LEVEL
    const auto before = render (editor);

    const auto middle = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (MouseEventBuilder (knob).at (middle).build());
    knob.mouseDrag (MouseEventBuilder (knob).at (middle).pressedAt (middle).build()); // held still: the value stays

    const auto bubbles = bubblesIn (editor);
    ASSERT_EQ (bubbles.size(), 1u);
    auto& bubble = *bubbles.front();
    EXPECT_FALSE (bubble.isOnDesktop());
    const auto area = bubble.getBounds();
    EXPECT_TRUE (editor.getLocalBounds().contains (area)) << area.toString();
    // At the knob: the bubble's area and the knob's, in the editor, touch or nearly.
    const auto knobArea = editor.getLocalArea (&knob, knob.getLocalBounds());
    EXPECT_TRUE (knobArea.expanded (12).intersects (area)) << knobArea.toString() << " / " << area.toString();

    // It takes no clicks (the framework's bubble never does): what lies under it gets them.
    EXPECT_NE (editor.getComponentAt (area.getCentre()), &bubble);

    const auto after = render (editor);
    writePng (after, "knob-bubble");
    writePng (after.getClippedImage (area.expanded (40).getIntersection (editor.getLocalBounds())), "knob-bubble-close");

    // Around the bubble the plate is as it was, the knob included, and within its area the
    // corners outside the rounded shape show the plate too.
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
        {
            const bool same = after.getPixelAt (x, y) == before.getPixelAt (x, y);
            (area.contains (x, y) ? changedInside : changedOutside) += same ? 0 : 1;
        }
    EXPECT_EQ (changedOutside, 0);
    EXPECT_GT (changedInside, area.getWidth() * area.getHeight() / 3); // the bubble itself
    for (const auto corner : { area.getTopLeft(), area.getTopRight() - juce::Point<int> (1, 0),
                               area.getBottomLeft() - juce::Point<int> (0, 1), area.getBottomRight() - juce::Point<int> (1, 1) })
        EXPECT_TRUE (pixelIs (after, corner.x, corner.y, before.getPixelAt (corner.x, corner.y))) << corner.toString();

    // Let go, it goes a moment later, as it always did.
    knob.mouseUp (MouseEventBuilder (knob).at (middle).pressedAt (middle).build());
    EXPECT_TRUE (pumpUntil ([&] { return bubblesIn (editor).empty(); }, 2000));
}

} // namespace
