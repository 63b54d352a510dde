#pragma once
// The gate, portal and track-spawner types that content may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelCourseGateTypes(platform::resources::ComponentRegistry& registry);
