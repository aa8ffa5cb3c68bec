/*
 * Draws the framework's widgets, the panel frame and the tooltips from the current palette.
 * Buttons are drawn in two calls, background and caption, which agree because both ask styleOf()
 * for the key's style. Unlit keys and combo boxes share drawField(), and getTooltipBounds() and
 * drawTooltip() share tooltipLayout(), so a tooltip's box is measured with the same layout rules
 * that paint its text.
 */
#include "ui/look/LookAndFeel.h"

#include "ui/look/Palette.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

namespace
{

using Role = Palette::Role;

// In the switches below, tab, preset and icon return from their own case, while pill and lamp
// break out to the code they share after the switch.
enum class KeyStyle
{
    pill,
    tab,
    preset,
    icon,
    lamp,
};

KeyStyle styleOf (const juce::Component& key)
{
    // Read from the component on each call, so a style changed at run time shows with the next
    // repaint.
    const auto style = key.getProperties()["style"].toString();
    if (style == "tab")    return KeyStyle::tab;
    if (style == "preset") return KeyStyle::preset;
    if (style == "icon")   return KeyStyle::icon;
    if (style == "lamp")   return KeyStyle::lamp;
    return KeyStyle::pill; // absent or unknown
}

// A component of 34 by 18 gives a face from 0.5 to 33.5 across and from 0.5 to 17.5 down; one
// without size gives an empty face, not a negative one.
juce::Rectangle<float> faceOf (const juce::Component& c)
{
    return { 0.5f, 0.5f, (float) std::max (0, c.getWidth() - 1), (float) std::max (0, c.getHeight() - 1) };
}

juce::Colour captionColourOf (KeyStyle style, bool lit, bool highlighted, const Palette& p)
{
    switch (style)
    {
        case KeyStyle::tab:
            return lit ? p[Role::ink] : highlighted ? alpha (p[Role::ink], 0xCC) : p.legible (Role::dim);
        case KeyStyle::preset:
            return highlighted ? p[Role::ink] : alpha (p[Role::ink], 0xE6);
        case KeyStyle::icon:
            return highlighted ? p[Role::ink] : p.legible (Role::dim);
        case KeyStyle::pill:
        case KeyStyle::lamp:
            break;
    }
    // A lit pill or lamp is filled with ink or accent, so its caption takes the well colour; in
    // ink it would vanish on a lit pill.
    return lit ? p[Role::well] : highlighted ? p[Role::ink] : p.legible (Role::dim);
}

juce::Font captionFont (KeyStyle style, const Palette& p)
{
    switch (style)
    {
        // With display headings, 11 becomes the 8.66 floor of heading(); without them, 14 becomes
        // 1.3 * 14, or 18.2.
        case KeyStyle::tab:    return LookAndFeel::heading (p.displayHeadings ? 11.0f : 14.0f);
        case KeyStyle::preset: return LookAndFeel::font (15.5f);
        case KeyStyle::icon:   return LookAndFeel::font (16.0f);
        case KeyStyle::pill:
        case KeyStyle::lamp:   break;
    }
    return LookAndFeel::font (12.0f);
}

// Angle 0 points up and angles grow clockwise, as the slider's rotary angles do.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // The cosine is subtracted because y grows downwards on screen: angle 0 lands straight above
    // the centre, a quarter turn straight to its right.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// The empty string is ruled out by hand, since it contains no character that could fail the digit
// test.
bool isAllDigits (const juce::String& s)
{
    return s.isNotEmpty() && s.containsOnly ("0123456789");
}

} // namespace

LookAndFeel::LookAndFeel()
    : bodyTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::SairaCondensedSemiBold_ttf,
                                                             (size_t) BinaryData::SairaCondensedSemiBold_ttfSize))
{
    setDefaultSansSerifTypeface (bodyTypeface);
    applyColours();
}

LookAndFeel::~LookAndFeel()
{
    bodyTypeface = nullptr;
}

void LookAndFeel::applyColours()
{
    const auto& p = currentPalette();
    // The highlighted menu row swaps the two menu colours, a ground of ink under text of well, so
    // its text stays apart from its ground.
    const std::pair<int, juce::Colour> table[] = {
        { juce::ResizableWindow::backgroundColourId, p[Role::background] },
        { juce::PopupMenu::backgroundColourId, p[Role::well] },
        { juce::PopupMenu::textColourId, p[Role::ink] },
        { juce::PopupMenu::headerTextColourId, p[Role::dim] },
        { juce::PopupMenu::highlightedBackgroundColourId, alpha (p[Role::ink], 0xD9) },
        { juce::PopupMenu::highlightedTextColourId, p[Role::well] },
        { juce::TooltipWindow::backgroundColourId, p[Role::well] },
        { juce::TooltipWindow::textColourId, p[Role::ink] },
        { juce::AlertWindow::backgroundColourId, p[Role::panel] },
        { juce::AlertWindow::textColourId, p[Role::ink] },
        { juce::TextEditor::backgroundColourId, p[Role::well] },
        { juce::TextEditor::textColourId, p[Role::ink] },
        { juce::TextEditor::outlineColourId, p[Role::track] },
        { juce::TextEditor::focusedOutlineColourId, p[Role::ink] },
        { juce::TextButton::buttonColourId, p[Role::face] },
        { juce::TextButton::textColourOffId, p[Role::ink] },
        { juce::ComboBox::textColourId, p[Role::ink] },
        { juce::BubbleComponent::backgroundColourId, p[Role::well] },
        { juce::BubbleComponent::outlineColourId, p[Role::line] },
    };
    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

juce::Font LookAndFeel::font (float size)
{
    return juce::Font (std::max (14.0f, size), juce::Font::plain).withExtraKerningFactor (0.06f);
}

juce::Font LookAndFeel::heading (float size)
{
    if (currentPalette().displayHeadings)
    {
        // Loaded on the first heading that needs it and kept for the program's life.
        static const juce::Typeface::Ptr syncopate =
            juce::Typeface::createSystemTypefaceFor (BinaryData::SyncopateBold_ttf, (size_t) BinaryData::SyncopateBold_ttfSize);
        // The floor holds for sizes up to about 12: 10.5 would give 7.56 and is raised to 8.66,
        // while 16 gives 11.52.
        return juce::Font (syncopate).withHeight (std::max (8.658009f, 0.72f * size)).withExtraKerningFactor (0.2f);
    }
    // A heading of 10.5 becomes 13.65, which font() then raises to 14.
    return font (size < 16.0f ? 1.3f * size : size);
}

juce::Font LookAndFeel::data (float size)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), "Regular",
                       juce::jlimit (0.1f, 10000.0f, std::max (10.0f, size)))
        .withExtraKerningFactor (0.04f);
}

void LookAndFeel::drawField (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted)
{
    const auto& p = currentPalette();
    g.setColour (highlighted ? p[Role::face].brighter (0.06f) : p[Role::well]);
    g.fillRect (area);
    g.setColour (highlighted ? alpha (p[Role::ink], 0x73) : p[Role::line]);
    g.drawRect (area, 1.0f);
}

juce::TextLayout LookAndFeel::tooltipLayout (const juce::String& text, float maxWidth)
{
    juce::AttributedString s;
    s.setWordWrap (juce::AttributedString::byWord);
    s.setJustification (juce::Justification::topLeft);
    s.append (text, font (13.5f), currentPalette()[Role::ink]);

    juce::TextLayout layout;
    // Balanced lines can come out narrower than maxWidth, which is why getTooltipBounds() reads
    // the width from the layout.
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}

void LookAndFeel::drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title)
{
    const auto& p = currentPalette();
    g.setColour (alpha (p[Role::panel], 0xF5));
    g.fillRect (area);
    g.setColour (p[Role::line]);
    g.drawRect (area, 1.0f);

    if (title.isEmpty())
        return;

    const auto [badge, text] = splitPanelTitle (title);
    auto origin = area.getTopLeft().translated (12.0f, 10.0f);
    if (badge.isNotEmpty())
    {
        const juce::Rectangle<float> box (origin.x, origin.y, 20.0f, 13.0f);
        g.setColour (alpha (p[Role::ink], 0xD1));
        g.fillRect (box);
        g.setColour (p[Role::well]);
        g.setFont (data (10.0f));
        g.drawText (badge, box, juce::Justification::centred, false);
        // The box's 20 pixels and a gap of 6. In a panel 200 wide that starts at x 0, the badge
        // moves the heading from 12 to 38 and cuts its room from 176 to 150.
        origin.x += 26.0f;
    }

    // Cut at the panel's inner margin on the right too, so a heading too wide for a
    // narrow plate ends in an ellipsis instead of running past its edge.
    const auto room = juce::jlimit (0.0f, 300.0f, area.getRight() - 12.0f - origin.x);
    g.setColour (alpha (p[Role::ink], 0xCC));
    g.setFont (heading (10.5f));
    // One pixel higher and two taller than the badge, so both are centred on the same line, 6.5
    // below the origin.
    g.drawText (text, juce::Rectangle<float> (origin.x, origin.y - 1.0f, room, 15.0f), juce::Justification::centredLeft,
                true);
}

// A title of digits alone, such as "01", is a badge with an empty heading. A title that starts
// with a blank has an empty first word, so it is all heading even when digits follow.
LookAndFeel::PanelTitle LookAndFeel::splitPanelTitle (const juce::String& title)
{
    const int blank = title.indexOfChar (' ');
    const auto first = blank < 0 ? title : title.substring (0, blank);
    if (! isAllDigits (first))
        return { {}, title.trim() };
    return { first, blank < 0 ? juce::String() : title.substring (blank + 1).trim() };
}

juce::Colour LookAndFeel::captionColour (const juce::Button& key, bool highlighted)
{
    const auto& p = currentPalette();
    // Disabled is tested first, so it wins over lit and highlighted.
    if (! key.isEnabled()) // false when any parent is disabled too
        return p.disabled();
    return captionColourOf (styleOf (key), key.getToggleState(), highlighted, p);
}

// The background colour the framework passes is ignored: the fill comes from the palette and the
// key's style, so a colour set on a single button has no effect here.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const auto style = styleOf (button);
    const auto face = faceOf (button);
    const bool lit = button.getToggleState();

    switch (style)
    {
        case KeyStyle::tab:
            if (lit)
            {
                g.setColour (p[Role::ink]);
                // A bar of 20 by 2 pixels under the caption: on a tab 60 wide it runs from 20 to
                // 40.
                g.fillRect (face.getCentreX() - 10.0f, face.getBottom() - 2.0f, 20.0f, 2.0f);
            }
            return;
        case KeyStyle::preset:
            // A preset key has no face, so only its caption colour shows that the mouse is over
            // it.
            return;
        case KeyStyle::icon:
            // Testing down as well keeps the tint while the key is held without being highlighted.
            if (highlighted || down)
            {
                g.setColour (alpha (p[Role::ink], 0x14));
                g.fillRect (face);
            }
            return;
        case KeyStyle::pill:
        case KeyStyle::lamp:
            break;
    }

    const bool lamp = style == KeyStyle::lamp;
    if (lit)
    {
        g.setColour (alpha (p[lamp ? Role::accent : Role::ink], 0xD9));
        g.fillRect (face);
    }
    else
    {
        drawField (g, face, highlighted);
    }

    if (lamp)
    {
        g.setColour (lit ? p[Role::well] : alpha (p[Role::accent], 0x73));
        // The lamp's dot: on a key 18 high it fills 7 to 11 down and 4.5 to 8.5 across. On a lit
        // key it takes the well colour, because the face behind it is already accent.
        g.fillRect (4.5f, (float) button.getHeight() / 2.0f - 2.0f, 4.0f, 4.0f);
    }
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& p = currentPalette();
    const auto style = styleOf (button);

    auto area = button.getLocalBounds();
    // Giving up 6 pixels on the left moves the centred caption 3 to the right, away from the
    // lamp's dot.
    if (style == KeyStyle::lamp)
        area.removeFromLeft (std::min (6, area.getWidth()));

    g.setColour (captionColour (button, highlighted));
    g.setFont (captionFont (style, p));
    // One line only: a caption that is too wide is squeezed to as little as 0.75 of its width
    // before it is cut short.
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.75f);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = currentPalette();
    g.fillAll (p[Role::well]);
    g.setColour (alpha (p[Role::ink], 0x4C));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return font (15.0f);
}

int LookAndFeel::getPopupMenuBorderSize()
{
    return 4;
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    const auto& p = currentPalette();
    // The label lies over most of the box, so children must count as well; otherwise the highlight
    // would go out as the mouse moves onto the text.
    drawField (g, faceOf (box), box.isMouseOver (true));

    const float w = (float) width, h = (float) height;
    juce::Path arrow;
    // Placed from the right edge, not from the button area the framework passes. In a box of 100
    // by 24 the corners are (87.5, 10.5), (93.5, 10.5) and (90.5, 14), so the arrow points down.
    arrow.addTriangle (w - 12.5f, h / 2.0f - 1.5f, w - 6.5f, h / 2.0f - 1.5f, w - 9.5f, h / 2.0f + 2.0f);
    g.setColour (box.isEnabled() ? alpha (p[Role::ink], 0x99) : alpha (p[Role::dim], 0x66));
    g.fillPath (arrow);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (12.5f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Starts at 4 and ends 12 pixels before the right edge, about where the arrow of
    // drawComboBox() begins.
    label.setBounds (4, 0, box.getWidth() - 16, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, currentPalette()[Role::ink]);
    label.setJustificationType (juce::Justification::centredLeft);
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float,
                                    float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Always drawn across: the face has no vertical sliders, and a bar reads the same
    // whatever style a caller left on the slider.
    const auto& p = currentPalette();
    const float cy = (float) y + (float) height / 2.0f;

    g.setColour (p[Role::track]);
    g.fillRect ((float) x, cy - 0.5f, (float) width, 1.0f);

    // A range that goes below zero fills from the middle. For -12 to 12 on a bar 100 wide, a
    // position of 25 fills 25 to 50; for 0 to 1 the same position fills 0 to 25.
    const float start = slider.getMinimum() < 0.0 ? (float) x + (float) width / 2.0f : (float) x;
    g.setColour (alpha (p[Role::ink], 0xCC));
    // The position may lie on either side of the start, so the smaller of the two is the left edge
    // and the distance is the width.
    g.fillRect (std::min (start, pos), cy - 1.5f, std::abs (pos - start), 3.0f);
    g.fillRect (pos - 1.0f, cy - 5.5f, 2.0f, 11.0f);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                                    float startAngle, float endAngle, juce::Slider& slider)
{
    const auto& p = currentPalette();
    const auto bounds = juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height).reduced (2.0f);
    const float w = std::max (0.0f, bounds.getWidth()), h = std::max (0.0f, bounds.getHeight());
    const auto centre = bounds.getCentre();
    const float radius = std::min (w, h) / 2.0f;
    const bool enabled = slider.isEnabled();

    const float valueAngle = startAngle + proportion * (endAngle - startAngle);
    const bool bipolar = (bool) slider.getProperties()["bipolar"];
    // With angles from -2 to 2 and a proportion of 0.25 the value stands at -1: a bipolar knob
    // lights -1 to 0, an ordinary one -2 to -1.
    const float arcStart = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;
    const float litFrom = std::min (arcStart, valueAngle), litTo = std::max (arcStart, valueAngle);

    // The margin of 2 on each side counts: a knob 48 pixels wide and high is left with 44 and gets
    // 20 ticks, one of 50 gets 28.
    const int ticks = std::min (w, h) > 44.0f ? 28 : 20;
    const auto unlitTick = p.subtle ? p[Role::track].darker (0.12f) : p[Role::track].brighter (0.3f);
    for (int i = 0; i < ticks; ++i)
    {
        // Each tick stands in the middle of its share of the sweep. A knob at its minimum
        // therefore lights none, and 0.25 of 20 ticks lights five. Both tick counts are even, so
        // the middle falls between two ticks and a centred bipolar knob lights none either.
        const float a = startAngle + ((float) i + 0.5f) * (endAngle - startAngle) / (float) ticks;
        const bool lit = enabled && a >= litFrom && a <= litTo;
        g.setColour (lit ? alpha (p[Role::ink], 0xD9) : unlitTick);
        g.drawLine ({ onCircle (centre, radius - 1.0f, a), onCircle (centre, radius - (lit ? 6.0f : 3.5f), a) },
                    lit ? 2.0f : 1.0f);
    }

    // Lit ticks reach inwards to radius - 6, so the disc stays 3 pixels clear of them; a very
    // small knob gets a disc of size zero.
    const float body = std::max (0.0f, radius - 9.0f);
    const auto disc = juce::Rectangle<float> (2.0f * body, 2.0f * body).withCentre (centre);
    g.setColour (p[Role::well]);
    g.fillEllipse (disc);
    g.setColour (slider.isMouseOverOrDragging() ? alpha (p[Role::ink], 0x99) : p[Role::line].brighter (0.2f));
    g.drawEllipse (disc, 1.0f);

    // The pointer is drawn for a disabled knob too, only fainter, so its value can still be read
    // although no tick is lit.
    g.setColour (alpha (p[Role::ink], enabled ? 0xF2 : 0x59));
    g.drawLine ({ onCircle (centre, 0.25f * body, valueAngle), onCircle (centre, 0.92f * body, valueAngle) }, 1.6f);
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                    juce::Rectangle<int> area)
{
    const auto layout = tooltipLayout (text, 300.0f);
    // Rounded up so that drawTooltip(), which lays the text out again in the box's width less 22,
    // has no less room than the text took here.
    const int textW = (int) std::ceil (layout.getWidth()), textH = (int) std::ceil (layout.getHeight());

    // Open away from the nearer edges, so the box never covers what the mouse points at.
    const int left = mouse.x > area.getX() + area.getWidth() / 2 ? mouse.x - (textW + 34) : mouse.x + 16;
    // On the far side the box ends 12 pixels left of the mouse, or 8 above it: the offsets of 34
    // and 24 less the padding of 22 and 16 added below.
    const int top = mouse.y > area.getY() + area.getHeight() / 2 ? mouse.y - (textH + 24) : mouse.y + 20;
    // The padding is 11 on each side and 8 above and below, the inset drawTooltip() uses: a text
    // of 100 by 20 gets a box of 122 by 36. The last call moves a box that would cross the area's
    // edge back inside.
    return juce::Rectangle<int> (left, top, textW + 22, textH + 16).constrainedWithin (area);
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto& p = currentPalette();
    g.fillAll (p[Role::well]);
    g.setColour (alpha (p[Role::ink], 0x66));
    g.drawRect (0, 0, width, height, 1);
    // A bar 3 pixels wide down the left edge; the text starts at 11 and stays clear of it.
    g.fillRect (0, 0, 3, height);

    tooltipLayout (text, (float) width - 22.0f)
        .draw (g, juce::Rectangle<float> (11.0f, 8.0f, (float) std::max (0, width - 22), (float) std::max (0, height - 16)));
}

} // namespace vesk::tolvane
