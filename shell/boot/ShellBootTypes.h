#pragma once
// Registers the data assets of the castle, raid and league records with the content registry.
#include "platform/resources/ComponentRegistry.h"

void RegisterShellBootTypes(platform::resources::ComponentRegistry& registry);
