#pragma once
#include "platform/resources/ComponentRegistry.h"

// The currency HUD screens, panels and overlays, and the doober screen. Also maps the flow's HUD
// and doober screens to these classes.
void RegisterShellHudTypes(platform::resources::ComponentRegistry& registry);
