#pragma once
// The level props, effects, haptics and theme types content may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelPropTypes(platform::resources::ComponentRegistry& registry);
