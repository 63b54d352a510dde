#pragma once
// Template names and field readers of the in-level screens, the HUD widgets and the freeze offer.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelHudTypes(platform::resources::ComponentRegistry& registry);
