#include "editor/fit/FreeShape.h"

#include "editor/fit/FreeArea.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace vesk::fit
{

namespace
{

constexpr int titleBand = 32;   // kept free above the content for the native title bar
constexpr int largest = 16384;  // the editor's maximum once it is freed

bool checking()
{
    return juce::SystemStats::getEnvironmentVariable ("VESK_WINDOW_CHECK", {}).isNotEmpty();
}

std::ostream& operator<< (std::ostream& out, juce::Rectangle<int> r)
{
    return out << r.getX() << ' ' << r.getY() << ' ' << r.getWidth() << ' ' << r.getHeight();
}

const char* flag (bool on, const char* no = "no")
{
    return on ? "yes" : no;
}

// The screen rectangle last reported, for every editor of the process.
juce::Rectangle<int>& lastReported()
{
    static juce::Rectangle<int> last;
    return last;
}

void freeEditor (juce::AudioProcessorEditor& editor, std::ostream& out)
{
    if (auto* limits = editor.getConstrainer();
        limits != nullptr && (limits->getFixedAspectRatio() != 0.0 || limits->getMaximumWidth() < largest))
    {
        limits->setFixedAspectRatio (0.0);
        limits->setMaximumSize (largest, largest); // a minimum above it would stay the maximum
    }

    auto* top = editor.getTopLevelComponent();
    if (! checking() || top == &editor || ! editor.isShowing())
        return;
    const auto window = top->getScreenBounds(), shown = editor.getScreenBounds();
    if (shown != lastReported())
    {
        lastReported() = shown;
        out << fitLine (window, shown) << std::flush;
    }
}

// Where the switch to the native title bar put the window, kept on the window until the
// window manager's frame around it is known.
constexpr const char* placeKey = "veskPlace";
constexpr const char* watchedKey = "veskPlaceWatched"; // ticks the window stood there with its frame known

void goNative (juce::DocumentWindow& window, std::ostream& out)
{
    // The window was opened at its saved place, and with the native title bar its place
    // is its content's: the content goes where the window stood, so the place it is
    // given back at the quit is the one it was opened at. (From where the content stood,
    // below the framework's own title bar, each start would move it further down.)
    const auto* content = window.getContentComponent();
    auto s = (content != nullptr ? content->getScreenBounds() : window.getScreenBounds())
                 .withPosition (window.getScreenPosition());

    window.setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    window.setUsingNativeTitleBar (true);
    window.setResizable (true, false);

    s = fitBelowTitleBar (s, freeArea (&window));
    window.setBounds (s); // with the native title bar, the bounds are the content's
    window.getProperties().set (placeKey, s.toString());

    if (auto* peer = window.getPeer(); peer != nullptr && checking())
        out << windowLine (window.isUsingNativeTitleBar(), peer->getStyleFlags(), s) << std::flush;
}

// The window made anew for the native title bar is framed by the window manager only
// after it was placed, and the framework keeps the frame's edges out of a place only once
// it knows them: until then the window manager puts the frame where the content should
// stand, and the content lands the frame's edges further right and down, as the window
// manager says a little later. So for a second after the frame is known, the first tick
// that finds the window away from its place puts it back there, once.
void settle (juce::DocumentWindow& window)
{
    constexpr int watchedTicks = 30;
    auto& properties = window.getProperties();
    auto* peer = window.getPeer();
    if (! properties.contains (placeKey) || peer == nullptr || ! peer->getFrameSizeIfPresent())
        return;
    const auto place = juce::Rectangle<int>::fromString (properties[placeKey].toString());
    const int watched = (int) properties.getWithDefault (watchedKey, 0) + 1;
    if (window.getBounds() != place)
        window.setBounds (place);
    else if (watched < watchedTicks)
        return (void) properties.set (watchedKey, watched);
    properties.remove (placeKey);
    properties.remove (watchedKey);
}

} // namespace

juce::Rectangle<int> fitBelowTitleBar (juce::Rectangle<int> s, juce::Rectangle<int> area)
{
    if (area.getWidth() <= 0 || area.getHeight() - titleBand <= 0)
        return s;
    const auto top = area.getY() + titleBand, room = area.getHeight() - titleBand;
    const auto w = std::min (s.getWidth(), area.getWidth());
    const auto h = std::min (s.getHeight(), room);
    // The room the original size leaves decides how far right or down it may stand.
    const auto x = std::max (area.getX(), std::min (s.getX(), area.getX() + std::max (0, area.getWidth() - s.getWidth())));
    const auto y = std::max (top, std::min (s.getY(), top + std::max (0, room - s.getHeight())));
    return { x, y, w, h };
}

std::string fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor)
{
    std::ostringstream line;
    line << "VESK FIT  window " << window << "  editor " << editor << "  inside "
         << flag (window.contains (editor), "NO") << '\n';
    return line.str();
}

std::string windowLine (bool native, int peerStyleFlags, juce::Rectangle<int> bounds)
{
    const auto has = [peerStyleFlags] (int f) { return flag ((peerStyleFlags & f) != 0); };
    std::ostringstream line;
    line << "VESK WINDOW  native " << flag (native) << "  close " << has (juce::ComponentPeer::windowHasCloseButton)
         << "  minimise " << has (juce::ComponentPeer::windowHasMinimiseButton) << "  zoom "
         << has (juce::ComponentPeer::windowHasMaximiseButton) << "  edges resize "
         << has (juce::ComponentPeer::windowIsResizable) << "  bounds " << bounds << '\n';
    return line.str();
}

void freeShape (juce::Component& editor, std::ostream& out)
{
    if (auto* pluginEditor = dynamic_cast<juce::AudioProcessorEditor*> (&editor);
        pluginEditor != nullptr && pluginEditor->isResizable())
        freeEditor (*pluginEditor, out);

    if (auto* window = dynamic_cast<juce::DocumentWindow*> (editor.getTopLevelComponent());
        window != nullptr && window != &editor && window->isOnDesktop())
    {
        if (! window->isUsingNativeTitleBar())
            goNative (*window, out);
        else
            settle (*window);
    }
}

void freeShape (juce::Component& editor)
{
    freeShape (editor, std::cout);
}

} // namespace vesk::fit
