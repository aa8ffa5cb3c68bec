#pragma once

#include <type_traits>

namespace vesk::tolvane
{

// The 16-step pattern: one row per pad. A plain record, copied whole.
struct Pattern
{
    static constexpr int rows = 8;
    static constexpr int steps = 16;

    float level[rows][steps];    // 0 = rest, else loudness up to 1
    float position[rows][steps]; // strike position 0..1, -1 = the pad's own A POSITION
    float chance[rows][steps];   // 0..1; 1 always plays
    float pitch[rows][steps];    // semitones -12..12
    int length[rows];            // 1..16 steps

    Pattern() noexcept;

    // Every step of row (0..rows - 1) off, struck at the pad's own position, always
    // played, on the pad's own note. The row's length stays.
    void clearRow (int row) noexcept;

    // Cell by cell as floats, so a NaN cell never compares equal.
    bool operator== (const Pattern& other) const noexcept;
    bool operator!= (const Pattern& other) const noexcept { return ! (*this == other); }
};

static_assert (std::is_trivially_copyable_v<Pattern>);

} // namespace vesk::tolvane
