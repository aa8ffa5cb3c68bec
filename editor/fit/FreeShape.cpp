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

// Where the window was opened, remembered before it was shown; where the switch to the
// native title bar put it, kept on the window while it waits for the window manager to
// frame it; and whether it was put back there since.
constexpr const char* openedKey = "veskOpenedAt";
constexpr const char* openedSizeKey = "veskOpenedContentSize";
constexpr const char* placeKey = "veskPlace";
constexpr const char* putBackKey = "veskPlacePutBack";

void goNative (juce::DocumentWindow& window, std::ostream& out)
{
    // The window was opened at its saved place, and with the native title bar its place
    // is its content's: the content goes where the window was opened, so the place it
    // is given back at the quit is the one it was opened at. (From where the content
    // stood, below the framework's own title bar, each start would move it further down.)
    // Where the window stands now may be a passing reading: a window manager that frames
    // it shows it at the frame's first corner before it moves the frame into place.
    // Its size likewise: before the switch a window manager may report sizes the window
    // never asked for (a busy one sends them late), and the framework shrinks the content
    // to each, the editor keeping its proportions.
    const auto* content = window.getContentComponent();
    const auto& properties = window.getProperties();
    const auto opened = properties.contains (openedKey)
                            ? juce::Rectangle<int>::fromString (properties[openedKey].toString()).getPosition()
                            : window.getScreenPosition();
    auto s = (content != nullptr ? content->getScreenBounds() : window.getScreenBounds()).withPosition (opened);
    if (properties.contains (openedSizeKey))
    {
        const auto size = juce::Rectangle<int>::fromString (properties[openedSizeKey].toString());
        if (! size.isEmpty())
            s.setSize (size.getWidth(), size.getHeight());
    }

    window.setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    window.setUsingNativeTitleBar (true);
    window.setResizable (true, false);

    s = fitBelowTitleBar (s, freeArea (&window));
    window.setBounds (s); // with the native title bar, the bounds are the content's
    window.getProperties().set (placeKey, s.toString());

    if (auto* peer = window.getPeer(); peer != nullptr && checking())
        out << windowLine (window.isUsingNativeTitleBar(), peer->getStyleFlags(), s) << std::flush;
}

// The window waiting for its place: each tick hands what it finds to the settling rule.
void settle (juce::DocumentWindow& window)
{
    auto& properties = window.getProperties();
    auto* peer = window.getPeer();
    if (! properties.contains (placeKey) || peer == nullptr)
        return;
    const auto place = juce::Rectangle<int>::fromString (properties[placeKey].toString());
    switch (settling (place.getPosition(), window.getPosition(), peer->getFrameSizeIfPresent(), properties.contains (putBackKey)))
    {
        case Settling::wait:
            return;
        case Settling::putBack:
            properties.set (putBackKey, true);
            window.setBounds (place); // the size too: the window manager may have shown an old one
            return;
        case Settling::done:
            properties.remove (placeKey);
            properties.remove (putBackKey);
            return;
    }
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

Settling settling (juce::Point<int> place, juce::Point<int> at, juce::ComponentPeer::OptionalBorderSize frame, bool putBack)
{
    if (! frame)
        return Settling::wait;
    const auto framedAt = place.translated (frame->getLeft(), frame->getTop());
    if (framedAt == place)
        return Settling::done; // a frame with no edges up or left moves nothing
    if (at == framedAt)
        return Settling::putBack;
    return at == place && putBack ? Settling::done : Settling::wait;
}

void rememberOpeningPlace (juce::DocumentWindow& window)
{
    window.getProperties().set (openedKey, window.getBounds().toString());
    if (const auto* content = window.getContentComponent())
        window.getProperties().set (openedSizeKey, content->getLocalBounds().toString());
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
