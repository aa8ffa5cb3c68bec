#include "ui/thanks/Page.h"

#include "ui/mark/Letters.h"
#include "ui/mark/Mark.h"
#include "ui/thanks/Entries.h"

#include <algorithm>
#include <cmath>

namespace vesk::thanks
{

namespace
{

// The page's own colours: it is a room of its own, the same in every skin.
const juce::Colour top (0xFF161615), bottom (0xFF0C0C0B), glowColour (0xFFF4DC), ruleColour (0xFF56544E),
    hoverBar (0xFF121110), noteColour (0xFF8A877E), inkColour (0xFFDCD8CC), accentColour (0xFF3FD8F0);

juce::Colour baseColour (Page::Style style)
{
    switch (style)
    {
        case Page::Style::sentence: return noteColour;
        case Page::Style::heading:  return ruleColour;
        case Page::Style::large:
        case Page::Style::name:
        case Page::Style::mark:     break;
    }
    return inkColour;
}

constexpr float firstNameSize = 17.0f, smallestNameSize = 11.0f;

// Where one letter of a word starts and how wide its ink is, in units; index -1 is the
// last letter.
struct LetterSpan
{
    float origin = 0.0f, width = 0.0f;
};

LetterSpan letterSpan (juce::StringRef text, int index)
{
    LetterSpan span;
    float u = 0.0f;
    int i = 0;
    vesk::mark::Letters letters (text);
    for (vesk::mark::Letters::Letter l; letters.read (l); ++i)
    {
        const auto glyph = vesk::mark::glyph (l.letter);
        if (index < 0 || i == index)
            span = { u, glyph.width };
        if (i == index)
            break;
        u += glyph.advance;
    }
    return span;
}

} // namespace

Page::Page()
{
    setWantsKeyboardFocus (true);
}

Page::~Page()
{
    stopTimer();
}

juce::Font Page::engraved (float size, float kerning)
{
    return juce::Font (size, juce::Font::plain).withExtraKerningFactor (kerning);
}

float Page::visibleHeight() const noexcept
{
    return (float) getHeight() - 30.0f;
}

float Page::maxScroll() const noexcept
{
    return std::max (0.0f, contentHeight - visibleHeight());
}

juce::String Page::footer() const
{
    return contentHeight > visibleHeight() ? "SCROLL = MOVE   CLICK OR ESC = CLOSE" : "CLICK OR ESC = CLOSE";
}

void Page::showOver (juce::Component& parent)
{
    if (getParentComponent() != &parent)
        parent.addChildComponent (this);
    if (! onClose)
        onClose = [this] {
            stopTimer();
            setVisible (false);
        };
    setBounds (0, 0, parent.getWidth(), parent.getHeight());
    setVisible (true);
    scroll = 0.0f;
    startTimer (33);
    toFront (false);
    grabKeyboardFocus();
}

void Page::close()
{
    stopTimer();
    if (onClose)
        onClose();
}

void Page::scrollTo (float position)
{
    scroll = juce::jlimit (0.0f, maxScroll(), position);
    repaint();
}

//==============================================================================
// Layout: the names start at 17 and shrink by half a point until everything fits the
// visible rows; below 11 they would be hard to read, so taller content scrolls instead.

void Page::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    for (float n = firstNameSize;; n -= 0.5f)
    {
        layOut (n);
        if (n <= smallestNameSize || contentHeight <= visibleHeight())
            break;
    }

    if (contentHeight < visibleHeight())
    {
        const float down = (visibleHeight() - contentHeight) / 2.0f;
        for (auto& item : items)
            item.area.translate (0.0f, down);
    }
    scroll = juce::jlimit (0.0f, maxScroll(), scroll);
    engraveItems();
}

// Fitting a text is the costly part of drawing it, and the framework's own cache of
// fitted texts is far smaller than the three passes of every item each frame, so the
// page fits each text once here. The arguments are the ones each pass would fit with.
void Page::engraveItems()
{
    engravings.clear();
    engravings.reserve (items.size());
    for (const auto& item : items)
    {
        Engraving e;
        e.box = item.area.toNearestInt();
        if (item.text.isNotEmpty() && ! e.box.isEmpty())
            e.glyphs.addFittedText (item.font, item.text, (float) e.box.getX(), (float) e.box.getY(), (float) e.box.getWidth(),
                                    (float) e.box.getHeight(), juce::Justification::centred, 3, 0.9f);
        if (item.style == Style::heading)
            e.halfWidth = item.font.getStringWidthFloat (item.text) / 2.0f;
        engravings.push_back (std::move (e));
    }
}

void Page::layOut (float n)
{
    const float pageWidth = (float) getWidth();
    const float lineWidth = std::min (1100.0f, pageWidth - 80.0f);
    const float margin = (pageWidth - lineWidth) / 2.0f;
    const float k = n / firstNameSize;

    items.clear();
    float y = 34.0f * k;
    float order = 0.0f;

    const auto addLine = [&] (const juce::String& text, const juce::Font& font, float height, Style style, float width) {
        const float w = width == 0.0f ? lineWidth : std::min (width, lineWidth);
        items.push_back ({ text, font, { (pageWidth - w) / 2.0f, y, w, height }, style, order++, {} });
        y += height;
    };

    addLine ({}, engraved (12.0f, 0.0f), 76.0f * k, Style::mark, 620.0f * k);
    y += 18.0f * k;
    addLine ("THANK YOU", engraved (12.0f, 0.5f), 18.0f, Style::heading, 0.0f);
    addLine (title + " exists because of these people.", engraved (11.5f, 0.05f), 18.0f, Style::sentence, 0.0f);
    y += 22.0f * k;

    const auto nameFont = engraved (n, 0.1f);
    const float gap = 30.0f * k, rowHeight = 1.75f * n;
    struct Pending
    {
        juce::String name, note;
        float width;
    };
    std::vector<Pending> row;
    float running = 0.0f;

    // A row of names, centred on the line as a whole.
    const auto flush = [&] {
        if (row.empty())
            return;
        float sum = 0.0f;
        for (const auto& p : row)
            sum += p.width;
        float x = (lineWidth - ((float) (row.size() - 1) * gap + sum)) / 2.0f + margin;
        for (const auto& p : row)
        {
            items.push_back ({ p.name, nameFont, { x - 2.0f, y, p.width + 4.0f, rowHeight }, Style::name, order++, p.note });
            x += p.width + gap;
        }
        y += rowHeight;
        row.clear();
    };

    for (const auto& entry : entries)
    {
        const auto text = juce::String::fromUTF8 (entry.text);
        const auto note = entry.note != nullptr ? juce::String::fromUTF8 (entry.note) : juce::String();

        if (entry.kind == Entry::name)
        {
            const auto name = text.toUpperCase();
            const float w = nameFont.getStringWidthFloat (name);
            // A name that would overrun the line starts the next row; the first name of
            // a row always stays, however wide.
            if (! row.empty() && lineWidth < running + gap + w)
            {
                flush();
                running = 0.0f;
            }
            running += w + (row.empty() ? 0.0f : gap);
            row.push_back ({ name, note, w });
            continue;
        }

        flush();
        running = 0.0f;
        if (entry.kind == Entry::dedication)
        {
            addLine (text.toUpperCase(), engraved (2.1f * n, 0.22f), 2.6f * n, Style::large, 0.0f);
            addLine (note, engraved (13.0f, 0.0f), note.length() <= 90 ? 20.0f : 38.0f, Style::sentence, 600.0f);
        }
        else if (entry.kind == Entry::heading)
        {
            y += 18.0f * k;
            addLine (text, engraved (10.5f, 0.6f), 20.0f, Style::heading, 0.0f);
            y += 8.0f * k;
        }
        else
        {
            y += 34.0f * k;
            addLine (text.toUpperCase(), engraved (1.15f * n, 0.16f), 1.9f * n, Style::large, 0.0f);
            addLine (note, engraved (13.0f, 0.0f), 20.0f, Style::sentence, 600.0f);
        }
    }
    flush();
    contentHeight = y + 24.0f * k;
}

//==============================================================================

void Page::timerCallback()
{
    const int period = getTimerInterval();
    elapsed += (float) period / 1000.0f;
    // Once everything has faded in, half the frame rate is enough for the slow glow.
    if (elapsed > 3.0f && period < 60)
        startTimer (66);
    repaint();
}

void Page::mouseMove (const juce::MouseEvent& e)
{
    int found = -1;
    for (int i = (int) items.size(); --i >= 0;)
        if (items[(size_t) i].style == Style::name && items[(size_t) i].area.translated (0.0f, -scroll).contains (e.position))
        {
            found = i;
            break;
        }
    if (found != hovered)
    {
        hovered = found;
        repaint();
    }
}

void Page::mouseExit (const juce::MouseEvent&)
{
    if (hovered != -1)
    {
        hovered = -1;
        repaint();
    }
}

void Page::mouseUp (const juce::MouseEvent&)
{
    close();
}

void Page::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollTo (scroll - 160.0f * wheel.deltaY);
}

bool Page::keyPressed (const juce::KeyPress& key)
{
    // Control is Command here, so the mask covers every modifier the keys must not have.
    if ((key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) != 0)
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey)
    {
        close();
        return true;
    }

    float by = 0.0f;
    if (code == juce::KeyPress::upKey)            by = -120.0f;
    else if (code == juce::KeyPress::downKey)     by = 120.0f;
    else if (code == juce::KeyPress::pageUpKey)   by = -500.0f;
    else if (code == juce::KeyPress::pageDownKey) by = 500.0f;
    else return false;

    scrollTo (scroll + by);
    return true;
}

//==============================================================================

float Page::glowCentre() const noexcept
{
    return (0.5f + 0.42f * std::sin (0.07f * elapsed)) * (float) getWidth();
}

void Page::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight(), t = elapsed;
    const float gx = glowCentre();

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
    g.fillAll();
    g.setGradientFill (juce::ColourGradient (glowColour.withAlpha ((juce::uint8) 0x12), gx, 0.35f * h,
                                             glowColour.withAlpha ((juce::uint8) 0), gx + 0.55f * w, 0.35f * h, true));
    g.fillAll();

    for (const float quarter : { 0.25f, 0.5f, 0.75f })
    {
        const int x = (int) std::lround (quarter * w);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        g.fillRect (x, 0, 1, getHeight());
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x06));
        g.fillRect (x + 1, 0, 1, getHeight());
    }

    jassert (engravings.size() == items.size()); // both are made by resized() alone
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const auto area = item.area.translated (0.0f, -scroll);
        if (area.getBottom() < 0.0f || area.getY() > h)
            continue;
        const float a = juce::jlimit (0.0f, 1.0f, (t - 0.25f - 0.018f * item.order) / 0.6f);
        if (a <= 0.0f)
            continue;

        if (item.style == Style::mark)
        {
            paintMark (g, area, a);
            continue;
        }

        // Lines nearer the glow shine a little brighter; a hovered name most of all.
        float lift = 0.86f + 0.2f * juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (area.getCentreX() - gx) / (w / 2.0f));
        if (item.style == Style::name && (int) i == hovered)
            lift = 1.25f;
        const auto base = baseColour (item.style);
        const auto colour = base.withBrightness (std::min (1.0f, base.getBrightness() * lift));

        // Scrolling moves the box by whole pixels (its size never changes), so the kept
        // lettering only moves with it; like fitted text, a pass whose box misses the
        // clip draws nothing.
        const auto& engraving = engravings[i];
        const auto box = area.toNearestInt();
        const int down = box.getY() - engraving.box.getY();
        g.setFont (item.font);
        const auto engrave = [&] (juce::Colour c, int dy) {
            if (engraving.glyphs.getNumGlyphs() == 0 || ! g.clipRegionIntersects (box.translated (0, dy)))
                return;
            g.setColour (c);
            engraving.glyphs.draw (g, juce::AffineTransform::translation (0.0f, (float) (down + dy)));
        };
        engrave (juce::Colours::black.withAlpha (0.75f * a), -1);
        engrave (juce::Colours::white.withAlpha (0.05f * a), 1);
        engrave (colour.withAlpha (a), 0);

        if (item.style == Style::heading)
        {
            const float half = engraving.halfWidth;
            const float cx = area.getCentreX(), cy = area.getCentreY();
            g.setColour (ruleColour.withAlpha (0.6f * a));
            g.fillRect (cx - half - 74.0f, cy, 56.0f, 1.0f);
            g.fillRect (cx + half + 18.0f, cy, 56.0f, 1.0f);
        }
    }

    g.setFont (juce::Font (10.0f, juce::Font::plain));
    g.setColour (ruleColour.withAlpha (juce::jlimit (0.0f, 0.8f, t - 1.5f)));
    g.drawText (footer(), juce::Rectangle<float> (0.0f, h - 24.0f, w, 16.0f), juce::Justification::centred, true);

    if (hovered >= 0 && hovered < (int) items.size() && items[(size_t) hovered].note.isNotEmpty())
    {
        g.setColour (hoverBar.withAlpha ((juce::uint8) 0xE0));
        g.fillRect (0.0f, h - 62.0f, w, 34.0f);
        g.setFont (engraved (13.0f, 0.0f));
        g.setColour (noteColour);
        g.drawFittedText (items[(size_t) hovered].note, juce::Rectangle<int> (24, (int) h - 60, std::max (getWidth() - 48, 0), 30),
                          juce::Justification::centred, 2, 0.9f);
    }
}

// The symbol, the title word on its horizon and the brand word beneath, composed on a
// grid of (word + 144) x 110 units scaled into the slot.
void Page::paintMark (juce::Graphics& g, juce::Rectangle<float> slot, float a) const
{
    const auto ink = inkColour.withAlpha (a), accent = accentColour.withAlpha (a), grey = noteColour.withAlpha (a);

    juce::String word = "VESK";
    bool isDouble = false;
    if (title.startsWithIgnoreCase ("VESK "))
    {
        const auto rest = title.substring (5).trim();
        if (rest.isNotEmpty() && rest != "VESK")
        {
            word = "VESK " + rest;
            isDouble = true;
        }
    }

    const float units = vesk::mark::wordUnits (word);
    const float m = std::min (slot.getHeight() / 110.0f, slot.getWidth() / (units + 144.0f));
    const float x0 = slot.getCentreX() - (units + 144.0f) * m / 2.0f;
    const float b = slot.getCentreY() + 9.0f * m;
    const float wordX = x0 + 134.0f * m;

    vesk::mark::symbol (g, { x0, b - 61.488003f * m, 112.0f * m, 112.0f * m }, { ink, accent }, { grey }, false);

    // A double word accents its last letter; the single word its K, with guide marks.
    const int accented = isDouble ? -1 : 3;
    vesk::mark::word (g, word, wordX, b - 5.0f * m, 48.0f * m, { ink, accent }, { grey }, isDouble,
                      isDouble ? std::set<int>() : std::set<int> { accented }, ! isDouble);

    // The horizon: dashes that grow towards the word, then a line up to it.
    const float horizon = std::max (1.792f * m, 1.0f), u = 1.12f * m;
    const struct
    {
        float from, to, alpha;
    } dashes[] = { { 0, 1, 0.3f }, { 3, 4.5f, 0.5f }, { 6.5f, 9, 0.75f }, { 11, 15, 1.0f } };
    for (const auto& d : dashes)
    {
        g.setColour (inkColour.withAlpha (d.alpha * a));
        g.drawLine (x0 + d.from * u, b, x0 + d.to * u, b, horizon);
    }
    g.setColour (ink);
    g.drawLine (x0 + 15.0f * u, b, wordX - 4.0f * m, b, horizon);

    // Under the word: a line in the ink, and the accented letter underlined in the accent.
    const float under = std::max (2.2f * m, 1.0f);
    g.drawLine (wordX, b, x0 + (units + 141.0f) * m, b, under);

    const auto span = letterSpan (word, accented);
    g.setColour (accent);
    g.drawLine (wordX + span.origin * m, b, wordX + (span.origin + span.width) * m, b, under);

    const float h2 = 7.2727275f * m;
    const juce::String brand = "QUESSEL";
    vesk::mark::word (g, brand, wordX + units * m - vesk::mark::wordUnits (brand) * h2 / 48.0f, b + 16.0f * m + h2 + h2 / 12.0f, h2,
                      { grey, grey }, { grey }, false, {}, false);
}

} // namespace vesk::thanks
