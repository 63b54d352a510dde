#pragma once
// Registers the obstacle, death-zone, hole and coin components for templates.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterLevelCourseObstacleTypes(platform::resources::ComponentRegistry& registry);
