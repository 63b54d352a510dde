#pragma once
namespace platform::resources {
class ComponentRegistry;
}

// The template and data-asset readers of this folder's components and assets.
void RegisterFrameworkCommonsTypes(platform::resources::ComponentRegistry& registry);
