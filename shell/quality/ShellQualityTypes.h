#pragma once
// The quality governor's component types that content may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterShellQualityTypes(platform::resources::ComponentRegistry& registry);
