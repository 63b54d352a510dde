#pragma once
// Registers the game scope's components with the content registry.
#include "platform/resources/ComponentRegistry.h"

void RegisterShellFlowTypes(platform::resources::ComponentRegistry& registry);
