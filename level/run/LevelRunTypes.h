#pragma once
// The level run's component types that content may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelRunTypes(platform::resources::ComponentRegistry& registry);
