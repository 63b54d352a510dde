#pragma once
namespace platform::resources {
class ComponentRegistry;
}

// The template readers of AutoRotator, Follow and Motor.
void RegisterCommonsMotionTypes(platform::resources::ComponentRegistry& registry);
