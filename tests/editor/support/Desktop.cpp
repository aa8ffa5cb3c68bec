#include "tests/editor/support/Desktop.h"
#include "tests/support/MessagePump.h"
#include "tests/support/XErrors.h"

namespace vesk::test
{

OnDesktop::OnDesktop (juce::Component& c) : component (&c)
{
    forgiveXErrors();
    c.addToDesktop (0);
    c.setVisible (true);
    pump (50);
}

OnDesktop::~OnDesktop()
{
    if (component != nullptr)
        component->removeFromDesktop();
}

} // namespace vesk::test
