/*
 * Turns presses and file drags into calls on the view's hooks. Hit areas are built from the
 * current size whenever an event needs them, so a resize leaves nothing to update. A press stores
 * the struck body in pressed, and mouse up releases that same body; dragHover carries the
 * highlight from the drag events to the paint.
 */
#include "ui/views/bodies/BraskView.h"

#include "ui/views/bodies/BodiesGeometry.h"
#include "ui/widgets/PopupClick.h"

namespace vesk::tolvane::ui
{

namespace
{

bool isRecording (const juce::String& path)
{
    return juce::File (path).hasFileExtension (BraskView::recordingTypes);
}

} // namespace

void BraskView::mouseDown (const juce::MouseEvent& e)
{
    const BodiesGeometry at (getWidth(), getHeight());
    const auto p = e.getPosition();
    const bool popup = isPopupClick (e);

    // A lamp takes a plain press before the body it sits on; a popup press on a lamp is
    // nobody's.
    if (const int lamp = at.lampAt (p); lamp >= 0)
    {
        if (! popup)
        {
            if (onLamp)
                onLamp (lamp);
            repaint();
        }
        return;
    }

    const int body = at.bodyAt (p);
    if (body < 0)
        return;

    if (popup)
    {
        if (onBodyMenu)
            onBodyMenu (body, p);
        return;
    }

    // Lamp and popup presses have returned by now, so they leave nothing for mouseUp to release.
    pressed = body;
    if (onStrike)
        onStrike (body, at.velocityAt (e.position.y));
}

void BraskView::mouseUp (const juce::MouseEvent&)
{
    // Wherever the press is let go: a struck pad must never be left held.
    if (pressed >= 0 && onRelease)
        onRelease (pressed);
    pressed = -1;
}

bool BraskView::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isRecording (f))
            return true;
    return false;
}

void BraskView::fileDragMove (const juce::StringArray&, int x, int y)
{
    const int body = BodiesGeometry (getWidth(), getHeight()).bodyAt ({ x, y });
    // Moves arrive in a stream; only a change of body costs a repaint.
    if (body != dragHover)
    {
        dragHover = body;
        repaint();
    }
}

void BraskView::fileDragExit (const juce::StringArray&)
{
    dragHover = -1;
    repaint();
}

void BraskView::filesDropped (const juce::StringArray& files, int x, int y)
{
    const int body = BodiesGeometry (getWidth(), getHeight()).bodyAt ({ x, y }) == 1 ? 1 : 0;
    // A drop ends the drag without an exit event, so the highlight is cleared here, even when no
    // recording is found below.
    dragHover = -1;
    repaint();

    for (const auto& f : files)
        if (isRecording (f))
        {
            if (onFileDropped)
                onFileDropped (body, juce::File (f));
            return;
        }
}

} // namespace vesk::tolvane::ui
