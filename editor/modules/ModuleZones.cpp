// The face's right-clickable module areas, and the parameter controls that lie in each.
#include "editor/TolvaneEditor.h"

#include "editor/modules/ModuleMenu.h"

#include <optional>

using namespace vesk::tolvane;

namespace
{

// The child's own target, else the first one among its descendants, depth first.
std::optional<int> targetOf (const juce::Component& c)
{
    if (const auto* target = c.getProperties().getVarPointer ("midiTarget"))
        return (int) *target;
    for (const auto* child : c.getChildren())
        if (const auto found = targetOf (*child))
            return found;
    return std::nullopt;
}

} // namespace

std::vector<VeskTolvaneEditor::ModuleZone> VeskTolvaneEditor::moduleZones() const
{
    std::vector<ModuleZone> zones { { "01  THE BRASK", braskArea }, { "06  THE KIT", kitArea }, { "10  PARTS", partsArea } };
    for (const auto& plate : plates)
        zones.push_back ({ plate.title, plate.bounds });
    for (auto& zone : zones)
        zone.title = cutZoneTitle (zone.title);
    return zones;
}

void VeskTolvaneEditor::collectModule (const ModuleZone& zone, std::vector<int>& targets, std::vector<int>& switches) const
{
    targets.clear();
    switches.clear();
    for (const auto* child : content.getChildren())
    {
        const auto b = child->getBounds();
        if (! child->isVisible() || ! zone.bounds.contains (b.getX() + b.getWidth() / 2, b.getY() + b.getHeight() / 2))
            continue;

        // Pad axes and actions have no default to go back to and no switch to turn.
        const auto target = targetOf (*child).value_or (-1);
        if (target < 0 || target >= numParams || std::find (targets.begin(), targets.end(), target) != targets.end())
            continue;
        targets.push_back (target);

        const auto& spec = getParamSpec (target);
        if (spec.kind == ParamSpec::switchKind && spec.id.endsWith ("On"))
            switches.push_back (target);
    }
}
