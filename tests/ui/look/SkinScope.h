#pragma once

#include "ui/look/Palette.h"

namespace vesk::test
{

// The skin's name as render files and traces spell it.
inline const char* skinName (vesk::tolvane::Skin skin)
{
    return skin == vesk::tolvane::Skin::brask ? "brask" : "vesk";
}

// Sets the program-wide skin for one test and puts the old one back after it.
class SkinScope
{
public:
    explicit SkinScope (vesk::tolvane::Skin skin) : previous (vesk::tolvane::currentSkin())
    {
        vesk::tolvane::currentSkin() = static_cast<int> (skin);
    }
    ~SkinScope() { vesk::tolvane::currentSkin() = previous; }

    SkinScope (const SkinScope&) = delete;
    SkinScope& operator= (const SkinScope&) = delete;

private:
    int previous;
};

} // namespace vesk::test
