#pragma once
// Registers the final zone's component types for templates.
namespace platform::resources {
class ComponentRegistry;
}

namespace Crowd {

// "BattleZone", "BattleZoneBridge", "BattleZoneTriggerEffect".
void RegisterCrowdZoneTypes(platform::resources::ComponentRegistry& registry);

} // namespace Crowd
