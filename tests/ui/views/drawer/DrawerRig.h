#pragma once

// A parts drawer at the size the editor gives it, with hooks that record every call, and
// a folder holding one good part file and one broken one.
#include "tests/support/TempFolder.h"

#include "core/params/PartFile.h"
#include "ui/views/drawer/DrawerView.h"

#include <string>
#include <vector>

namespace vesk::test
{

struct DrawerCall
{
    std::string hook; // "audition" or "put on"
    juce::String name;
};

class RecordedDrawer
{
public:
    RecordedDrawer()
    {
        drawer.setBounds (0, 0, 416, 300);
        drawer.onAudition = [this] (const tolvane::NamedPart& p) { calls.push_back ({ "audition", p.name }); };
        drawer.onPutOnBody = [this] (const tolvane::NamedPart& p) { calls.push_back ({ "put on", p.name }); };
    }

    // The row whose part has this name, the first from `from` on; -1 when none.
    int rowOf (const juce::String& name, int from = 0) const
    {
        for (int i = from; i < (int) drawer.rows.size(); ++i)
            if (! drawer.rows[(size_t) i].header && drawer.rows[(size_t) i].part.name == name)
                return i;
        return -1;
    }

    tolvane::ui::DrawerView drawer;
    std::vector<DrawerCall> calls;
};

// "good.part" holds a part named `goodName`; "broken.part" is not a part file at all.
struct PartFiles
{
    explicit PartFiles (const juce::String& goodName = "MY TIN")
    {
        tolvane::Part part;
        part.f0 = 330.0f;
        part.count = 2;
        part.ratio[0] = 1.0f;
        part.ratio[1] = 2.7f;
        part.decay[0] = 1.5f;
        part.decay[1] = 0.4f;
        part.amp[0] = 1.0f;
        part.amp[1] = 0.5f;
        tolvane::savePartFile (good, goodName, part);
        broken.replaceWithText ("this is not a part");
    }

    juce::Array<juce::File> both() const { return { broken, good }; }

    TempFolder folder;
    juce::File good = folder / "good.part";
    juce::File broken = folder / "broken.part";
};

} // namespace vesk::test
