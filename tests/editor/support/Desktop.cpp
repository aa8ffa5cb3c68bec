// Xlib's declarations come with JUCE's only on request, here alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/editor/support/Desktop.h"
#include "tests/support/MessagePump.h"

namespace vesk::test
{

namespace
{
int ignoreXError (::Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void forgiveXErrors()
{
    // The window system loads Xlib when it is first made; only then can the handler go in.
    if (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetErrorHandler (ignoreXError);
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
    if (component != nullptr)
        component->removeFromDesktop();
}

} // namespace vesk::test
