// Xlib's declarations come with JUCE's only on request, here alone: they clash with the
// test framework's names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tests/support/XErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

} // namespace vesk::test
