#pragma once
// The content types of unit looks, procedural animation, health bars and the crowd camera.
namespace platform::resources {
class ComponentRegistry;
}

namespace Crowd {

// AppearanceScript, CuteBossScript, OverlayHealthScript, MultiImageFill, GuyLooks, Oscillator, RotateGuy,
// SpawnAnimation, ArcherAnim, SleepTimer and CrowdFollow.
void RegisterCrowdLookTypes(platform::resources::ComponentRegistry& registry);

} // namespace Crowd
