#pragma once
namespace platform::resources {
class ComponentRegistry;
}

// The template and data-asset readers of this folder's components and assets.
void RegisterFrameworkUtilTypes(platform::resources::ComponentRegistry& registry);
