#pragma once
// The component and data asset types of the level builder, sections and terrain that
// templates may name.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelBuildTypes(platform::resources::ComponentRegistry& registry);
