#pragma once

#include <array>

namespace vesk::thanks
{

// One row of the credits: a dedication, a section heading, a name or the closing line.
struct Entry
{
    enum Kind : int
    {
        heading = 0,
        name = 1,
        closing = 3,
        dedication = 4,
    };

    int kind;
    const char* text; // UTF-8
    const char* note; // UTF-8, or nullptr for none
};

// The rows in page order: the dedication, then FAMILY, FRIENDS, COMMUNITY and
// INSPIRATION with their names, then the closing line.
extern const std::array<Entry, 84> entries;

} // namespace vesk::thanks
