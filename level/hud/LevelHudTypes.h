#pragma once
// Template names and field readers of the in-level screens, the HUD widgets and the freeze offer.
namespace platform::resources {
class ComponentRegistry;
class FieldReader;
} // namespace platform::resources

namespace Level::Hud {
class ViewScript;
// The fields every view reads (container, layout, fade), for the views of other libraries.
void ReadViewFields(ViewScript& view, platform::resources::FieldReader& f);
} // namespace Level::Hud

void RegisterLevelHudTypes(platform::resources::ComponentRegistry& registry);
