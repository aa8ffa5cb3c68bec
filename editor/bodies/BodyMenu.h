#pragma once

#include "processor/VeskTolvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The BODY menu of a right-click on body A or B: a factory part, one of the user's part
// files, a part made from a recording, the body's part saved to MY PARTS, or copied onto
// the other body. The builder needs no editor; the editor shows the menu and carries out
// the choice with what the menu took when it opened.
namespace vesk::tolvane
{

enum BodyMenuId : int
{
    bodyMakePartItem = 1,
    bodySavePartItem = 2,
    bodyCopyPartItem = 3,
    firstFactoryPartItem = 1000, // + the part's place in the factory library
    firstUserPartItem = 5000     // + the file's place in the context's list
};

// What a choice acts on, taken when the menu opens: the pad selected then (kept as it
// was), the body and its letter, and the user's part files as the menu listed them, so a
// MY PARTS item always means the file that was shown.
struct BodyMenuContext
{
    int pad = 0;
    int body = 0; // 0 A, 1 B
    juce::String letter;
    juce::Array<juce::File> userParts;
};

// The context for body (0 A, any other value B) as the processor stands now.
BodyMenuContext bodyMenuContext (const VeskTolvaneProcessor& processor, int body);

// The menu for that context, ticking the factory part named as the body's part in held.
juce::PopupMenu buildBodyMenu (const BodyMenuContext& context, const Held& held);

// The file SAVE THIS PART writes a part of that name to: directly inside folder, named
// after the part as far as a file name inside it allows ("MY PART" when nothing is
// left), numbered in round brackets when that name is taken.
juce::File freePartFile (const juce::File& folder, const juce::String& partName);

} // namespace vesk::tolvane
