#pragma once
// Start-up wiring of the powers: their content types, and the hooks through which the level
// run, the units, the zones, the screens' flow and the debug cheats reach the power manager.
#include <string_view>

namespace platform::resources {
class ComponentRegistry;
}

namespace Powers {

// The heroes screen's template, added to the UI frame's "Panels" layer when the flow first opens it.
inline constexpr std::string_view kHeroesScreenTemplate = "UI/Heroes/HeroesScreen";

// The data assets Powers.PowerData and Missions.MissionData, the component Powers.PowerManager,
// the heroes screen's HeroesScreen, HeroPortrait and HeroView, and the powers' effects.
void RegisterCrowdPowerTypes(platform::resources::ComponentRegistry& registry);
// Installs the power classes (PowerData::GetPower), points the zones' battle starts, the units'
// enemy contacts and boulder hits and the crowd's hero at the scene's power manager and the
// powers, and maps the flow's heroes screen to HeroesScreen. Call once at start-up, after
// the crowd's own wiring.
void InstallPowers();

} // namespace Powers
