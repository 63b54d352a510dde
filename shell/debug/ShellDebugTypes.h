#pragma once
// Registers the creatives-panel entry component with the content registry.
#include "platform/resources/ComponentRegistry.h"

void RegisterShellDebugTypes(platform::resources::ComponentRegistry& registry);
