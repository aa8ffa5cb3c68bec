/*
 * Applies whole pad setups to the "PAD" properties and passes the user's own list to and from its
 * file. The engine's timer calls ensureSetup on every tick, right after it has dealt with a
 * replaced state, so a restored state without pad targets gets the first factory template in that
 * same tick.
 */
#include "pad/engine/Engine.h"

#include "pad/engine/SettingKeys.h"
#include "pad/templates/TemplateFile.h"

namespace vesk::pad
{

void Engine::ensureSetup()
{
    const auto& k = settingKeys();
    const auto pad = settings();
    // Presence counts, not content: a slot whose property holds an empty name is still set up and
    // is not filled again.
    if (! pad.hasProperty (k.t[0]) && ! pad.hasProperty (k.c[0]) && ! setup.factoryTemplates.empty())
        applyTemplate (setup.factoryTemplates.front(), false);
}

void Engine::applyTemplate (const Template& t, bool undoable)
{
    // The open gestures belong to the old targets, so they end before the slots name others.
    endTouch();

    // No transaction of its own: the writes join the caller's, so one undo takes
    // them back together. Unchanged properties make no undo entry.
    auto* undo = undoable ? parameters.undoManager : nullptr;
    const auto& k = settingKeys();
    auto pad = settings();

    pad.setProperty (k.corners, t.corners, undo);
    for (size_t i = 0; i < 4; ++i)
    {
        pad.setProperty (k.t[i], t.t[i], undo);
        pad.setProperty (k.c[i], t.c[i], undo);
        pad.setProperty (k.d[i], t.down[i], undo);
    }
    pad.setProperty (k.templateName, t.name, undo);
    ++changes;
}

juce::String Engine::templateName()
{
    return settings().getProperty (settingKeys().templateName).toString();
}

std::vector<Template> Engine::userTemplates() const
{
    return readTemplateFile (setup.userTemplateFile);
}

bool Engine::writeUserTemplates (const std::vector<Template>& templates) const
{
    return writeTemplateFile (templates, setup.userTemplateFile);
}

} // namespace vesk::pad
