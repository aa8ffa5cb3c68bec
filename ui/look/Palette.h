#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vesk::tolvane
{

// The two looks of the face. Held as an int so a stored setting of any value can be
// passed straight through: only 1 means BRASK.
enum class Skin : int
{
    vesk = 0,
    brask = 1,
};

// The program-wide skin, BRASK until the editor reads its setting. Every paint asks for
// it afresh, so switching the skin and repainting changes the whole face.
int& currentSkin() noexcept;

// A skin is twelve colours named by role, and two flags. Painting code names roles,
// never colours, so a skin switch is one call and a legibility fix one function.
struct Palette
{
    enum Role : int
    {
        background, // window, letterbox, backdrop behind a dock
        panel,      // dock and panel fill; the ground dim text is made legible on
        line,       // outlines of panels and unlit faces, knob rims
        well,       // the deepest fill: menus, tooltips, control faces, knob bodies
        face,       // the raised key face
        spare,      // kept with the palette; nothing draws with it
        track,      // slider track, unlit ticks, text-editor outline
        dim,        // secondary text
        ink,        // main text, lit keys, pointers, highlights
        accent,     // lit lamps and module switches
        mark,       // the second accent
        warning,    // warnings and hints
        roleCount
    };

    std::array<juce::uint32, roleCount> argb;
    bool subtle;          // shaded drawings take their quieter variant
    bool displayHeadings; // headings use the embedded display face

    juce::Colour operator[] (Role role) const noexcept { return juce::Colour (argb[(size_t) role]); }

    // A role's colour made readable on the panel, for secondary text on docks and keys.
    juce::Colour legible (Role role) const noexcept;

    // Disabled text: the dim colour sunk towards the panel, then lifted back to a
    // contrast that can still be read, so every disabled caption (and every step that
    // can be redone) is one quiet grey.
    juce::Colour disabled() const noexcept;
};

// A colour at an alpha of 0 to 255.
inline juce::Colour alpha (juce::Colour c, int byte)
{
    return c.withAlpha ((juce::uint8) byte);
}

inline constexpr Palette veskPalette { { 0xFF1A1917, 0xFF1F1E1B, 0xFF35342F, 0xFF131211,
                                         0xFF242320, 0xFF504F49, 0xFF2E2D29, 0xFF77756B,
                                         0xFFE4E2DA, 0xFF9AA88C, 0xFFC46A45, 0xFFC9A35A },
                                       false,
                                       false };

inline constexpr Palette braskPalette { { 0xFF15140F, 0xFF1C1A15, 0xFF3A362C, 0xFF0F0E0B,
                                          0xFF25231C, 0xFF57513F, 0xFF2D2A22, 0xFF86806C,
                                          0xFFE9E1CC, 0xFFE0A24A, 0xFF7FA39A, 0xFFC0603A },
                                        false,
                                        true };

// BRASK for exactly 1, VESK for every other value.
const Palette& getPalette (Skin skin) noexcept;

// The palette of the skin in force now; paint code asks for it each time it paints.
const Palette& currentPalette() noexcept;

} // namespace vesk::tolvane
