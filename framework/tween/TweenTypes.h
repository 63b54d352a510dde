#pragma once
// Content names and field readers of the component tweens and tween animations.
namespace platform::resources {
class ComponentRegistry;
}

void RegisterFrameworkTweenTypes(platform::resources::ComponentRegistry& registry);
// Only the tween animation and the scale tween, for screens that reveal parts by scaling them
// in; the full set above includes them.
void RegisterFrameworkRevealTweenTypes(platform::resources::ComponentRegistry& registry);
