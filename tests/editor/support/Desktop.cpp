/*
 * Gives a component a real desktop window for as long as a guard object lives, and clicks through
 * a window's peer so that the framework's own dispatch finds the target.
 */
#include "tests/editor/support/Desktop.h"
#include "tests/support/MessagePump.h"
#include "tests/support/XErrors.h"

namespace vesk::test
{

bool clickThroughWindow (juce::Component& top, juce::Component& c, juce::Point<int> local)
{
    auto* peer = top.getPeer();
    if (peer == nullptr)
        return false;
    const auto at = top.getLocalPoint (&c, local).toFloat();
    // No button, left button, no button: the peer works out move, press and release from these
    // changes of state.
    for (const int mods : { 0, (int) juce::ModifierKeys::leftButtonModifier, 0 })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (mods),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    return true;
}

OnDesktop::OnDesktop (juce::Component& c) : component (&c)
{
    forgiveXErrors();
    c.addToDesktop (0);
    c.setVisible (true);
    pump (50);
}

OnDesktop::~OnDesktop()
{
    // Null when the component was deleted first.
    if (component != nullptr)
        component->removeFromDesktop();
}

} // namespace vesk::test
