#pragma once
// The component types of the ad-creative test level that templates may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelAdTestTypes(platform::resources::ComponentRegistry& registry);
