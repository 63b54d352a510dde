#pragma once
// Start-up wiring of the crowd: the game scope's unit pools and the crowd's content types.
namespace platform::resources {
class ComponentRegistry;
}

namespace Crowd {

// Makes the game installer build a GuyPoolManager for each game scope. Call once at start-up,
// before the game scene loads.
void InstallCrowd();
// Points the units' hooks (UnitWorld) at the level builder, the run loop and the world nodes;
// InstallCrowd does it too.
void WireUnitWorld();
// Registers GuyController, GuyAnimator, ArrowScript and TemplateManager.
void RegisterCrowdUnitTypes(platform::resources::ComponentRegistry& registry);

} // namespace Crowd
