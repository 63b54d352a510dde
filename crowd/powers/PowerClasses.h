#pragma once
// The instance classes of every power type: the maker PowerData::GetPower builds them with, and
// the content types of their effects.
#include <memory>

namespace platform::resources {
class ComponentRegistry;
}

namespace Powers {

class Power;
class PowerData;

// The hero class of the data's type when `heroEnabled`, else the legacy class; none for `none`.
std::unique_ptr<Power> MakePower(PowerData& data, bool heroEnabled);

// BoulderScript, FireScript, WindScript, WaterScript and the effects' emitter and fade.
void RegisterPowerEffectTypes(platform::resources::ComponentRegistry& registry);

} // namespace Powers
