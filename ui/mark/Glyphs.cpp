// The stroke alphabet. Every letter is drawn on the 48-unit grid: stems at x 6 and 56,
// the cap line at y 6, the baseline at y 54, bars at y 30 or 32, and rounded corners
// made by one rule (below), so the letters read as one family at any size.
#include "ui/mark/Mark.h"

#include <cmath>

namespace vesk::mark
{

namespace
{

// Draws a letter's outline point by point. A rounded corner replaces the ends of the two
// edges that meet at `vertex` with a cubic curve whose control points lie on those
// edges, `arm` units in from the curve's ends.
class Pen
{
public:
    explicit Pen (juce::Path& target) : path (target) {}

    Pen& move (float x, float y) { path.startNewSubPath (x, y); at = { x, y }; return *this; }
    Pen& line (float x, float y) { path.lineTo (x, y); at = { x, y }; return *this; }
    Pen& close() { path.closeSubPath(); return *this; }

    // The curve starts at the pen's position, so the call before it has to end on the first edge.
    // From (42, 6) round (56, 6) to (56, 20) with arm 9, the control points are (51, 6) and (56,
    // 11). The vertex must differ from both ends, since each edge's length is a divisor.
    Pen& corner (float vx, float vy, float ex, float ey, float arm)
    {
        const juce::Point<float> vertex (vx, vy), end (ex, ey);
        const auto toward = [arm] (juce::Point<float> from, juce::Point<float> to) {
            const auto d = to - from;
            return from + d * (arm / d.getDistanceFromOrigin());
        };
        path.cubicTo (toward (at, vertex), toward (end, vertex), end);
        at = end;
        return *this;
    }

private:
    juce::Path& path;
    juce::Point<float> at;
};

// Corner arms by letter family.
constexpr float round14 = 9.0f;  // A C G J O Q U: 14-unit corners
// A longer arm pulls the curve closer to the vertex. A quarter circle needs about 0.55 of the
// corner size; 8 of 12 is 0.67, so these corners look squarer than an arc.
constexpr float round12 = 8.0f;  // B S: 12-unit corners
constexpr float round16 = 10.0f; // D: 16-unit corners
constexpr float bowl = 9.0f;     // P R: the bowl from (42, 6) round (56, 19) to (42, 32)

// Runs clockwise and comes back to its start at (20, 6); closing then turns the two ends into a
// join, so the stroke puts no caps there.
void ring (Pen& pen)
{
    pen.move (20, 6).line (42, 6).corner (56, 6, 56, 20, round14).line (56, 40).corner (56, 54, 42, 54, round14)
        .line (20, 54).corner (6, 54, 6, 40, round14).line (6, 20).corner (6, 6, 20, 6, round14).close();
}

void bowlOfP (Pen& pen)
{
    pen.move (6, 54).line (6, 6).line (42, 6).corner (56, 6, 56, 19, bowl).corner (56, 32, 42, 32, bowl).line (6, 32);
}

// Each move() starts a separate stroke in the same path. Strokes meet only by sharing coordinates,
// so shifting a bar or stem means shifting what joins it as well. A letter without a case gives an
// empty path.
juce::Path outlineOf (juce::juce_wchar letter)
{
    juce::Path p;
    Pen pen (p);
    switch (letter)
    {
        case 'A':
            pen.move (6, 54).line (6, 20).corner (6, 6, 20, 6, round14).line (42, 6).corner (56, 6, 56, 20, round14).line (56, 54);
            pen.move (6, 32).line (56, 32);
            break;
        case 'B':
            // The upper bowl stops at x 52 and the lower one at 56. Both strokes start and end at
            // (6, 30), so the middle bar is covered twice up to x 40.
            pen.move (6, 30).line (6, 6).line (40, 6).corner (52, 6, 52, 18, round12).corner (52, 30, 40, 30, round12).line (6, 30);
            pen.move (6, 30).line (6, 54).line (44, 54).corner (56, 54, 56, 42, round12).corner (56, 30, 44, 30, round12).line (6, 30);
            break;
        case 'C':
            pen.move (56, 6).line (20, 6).corner (6, 6, 6, 20, round14).line (6, 40).corner (6, 54, 20, 54, round14).line (56, 54);
            break;
        case 'D':
            pen.move (6, 6).line (6, 54).line (40, 54).corner (56, 54, 56, 38, round16).line (56, 22)
                .corner (56, 6, 40, 6, round16).close();
            break;
        case 'E':
            pen.move (56, 6).line (6, 6).line (6, 54).line (56, 54);
            pen.move (6, 30).line (48, 30);
            break;
        case 'F':
            pen.move (56, 6).line (6, 6).line (6, 54);
            pen.move (6, 30).line (48, 30);
            break;
        case 'G':
            pen.move (56, 6).line (20, 6).corner (6, 6, 6, 20, round14).line (6, 40).corner (6, 54, 20, 54, round14)
                .line (42, 54).corner (56, 54, 56, 40, round14).line (56, 32).line (32, 32);
            break;
        case 'H':
            pen.move (6, 6).line (6, 54);
            pen.move (56, 6).line (56, 54);
            pen.move (6, 30).line (56, 30);
            break;
        case 'I':
            pen.move (6, 6).line (6, 54);
            break;
        case 'J':
            pen.move (56, 6).line (56, 40).corner (56, 54, 42, 54, round14).line (20, 54).corner (6, 54, 6, 40, round14).line (6, 34);
            break;
        case 'K':
            pen.move (6, 6).line (6, 54);
            pen.move (6, 30).line (24, 30).line (52, 6);
            pen.move (24, 30).line (54, 54);
            break;
        case 'L':
            pen.move (6, 6).line (6, 54).line (56, 54);
            break;
        case 'M':
            pen.move (6, 54).line (6, 6).line (31, 38).line (56, 6).line (56, 54);
            break;
        case 'N':
            pen.move (6, 54).line (6, 6).line (20, 6).line (42, 54).line (56, 54).line (56, 6);
            break;
        case 'O':
            ring (pen);
            break;
        case 'P':
            bowlOfP (pen);
            break;
        case 'Q':
            ring (pen);
            // The tail runs out to x 58, two units past the ring, which is why glyph() gives Q a
            // width of 63.
            pen.move (38, 40).line (58, 60);
            break;
        case 'R':
            bowlOfP (pen);
            pen.move (36, 32).line (56, 54);
            break;
        case 'S':
            // Two 12-unit corners end to end make each half turn: (18, 6) to (6, 18) to (18, 30)
            // on the left, then (44, 30) to (56, 42) to (44, 54) on the right.
            pen.move (56, 6).line (18, 6).corner (6, 6, 6, 18, round12).corner (6, 30, 18, 30, round12).line (44, 30)
                .corner (56, 30, 56, 42, round12).corner (56, 54, 44, 54, round12).line (6, 54);
            break;
        case 'T':
            pen.move (2, 6).line (58, 6);
            pen.move (30, 6).line (30, 54);
            break;
        case 'U':
            pen.move (6, 6).line (6, 40).corner (6, 54, 20, 54, round14).line (42, 54).corner (56, 54, 56, 40, round14).line (56, 6);
            break;
        case 'V':
            pen.move (4, 6).line (27, 54).line (35, 54).line (58, 6);
            break;
        case 'W':
            pen.move (2, 6).line (14, 54).line (20, 54).line (31, 20).line (42, 54).line (48, 54).line (60, 6);
            break;
        case 'X':
            pen.move (4, 6).line (58, 54);
            pen.move (58, 6).line (4, 54);
            break;
        case 'Y':
            pen.move (4, 6).line (31, 30).line (58, 6);
            pen.move (31, 30).line (31, 54);
            break;
        case 'Z':
            pen.move (6, 6).line (56, 6).line (6, 54).line (56, 54);
            break;
        default:
            break;
    }
    return p;
}

} // namespace

Glyph glyph (juce::juce_wchar letter)
{
    // Lower case counts as having no glyph here, so callers pass the folded letter that Letters
    // yields.
    if (letter < 'A' || letter > 'Z')
        return { {}, 34.0f, 61.0f };

    float advance = 74.0f, width = 61.0f;
    switch (letter)
    {
        case 'F': advance = 72.0f; break;
        case 'I': advance = 24.0f; width = 11.0f; break;
        case 'K': advance = 72.0f; break;
        case 'Q': width = 63.0f; break;
        case 'T': advance = 72.0f; width = 63.0f; break;
        case 'W': advance = 76.0f; width = 65.0f; break;
        default: break;
    }
    return { outlineOf (letter), advance, width };
}

// Takes the character as written, because folding drops the accent. Coordinates share the letters'
// grid, so a negative y lies above the cap line and one transform places both letter and mark.
juce::Path markOf (juce::juce_wchar character)
{
    juce::Path p;
    switch (character)
    {
        case 0xC1: // Á
        case 0xC9: // É
        case 0xD3: // Ó
        case 0xDA: // Ú
            p.startNewSubPath (26, -2);
            p.lineTo (40, -12);
            break;
        case 0xCD: // Í: over the stem
            p.startNewSubPath (2, -2);
            p.lineTo (14, -12);
            break;
        case 0xD1: // Ñ
            p.startNewSubPath (12, -5);
            p.cubicTo (20, -13, 28, -1, 36, -7);
            p.cubicTo (42, -11, 46, -11, 50, -6);
            break;
        case 0xD8: // Ø: through the bowl
            // The midpoint (31, 30) is the ring's centre, and the ends pass the baseline and the
            // cap line by 5 units each.
            p.startNewSubPath (5, 59);
            p.lineTo (57, 1);
            break;
        default:
            break;
    }
    return p;
}

} // namespace vesk::mark
