#pragma once
// Content names and field readers of the component tweens and tween animations.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterFrameworkTweenTypes(platform::resources::ComponentRegistry& registry);
