#pragma once
// Registers the mid-track zones' component types for templates: "MidBattleZone", "ArcherZone",
// "GoodArcherZone", "EngageZoneTrigger", "BoxEngageZone", "CircleEngageZone".
namespace platform::resources {
class ComponentRegistry;
}

namespace Crowd {

void RegisterMidTrackZoneTypes(platform::resources::ComponentRegistry& registry);

} // namespace Crowd
