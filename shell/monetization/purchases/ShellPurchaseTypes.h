#pragma once
#include "platform/resources/ComponentRegistry.h"

// The product assets, the shop cells and the purchase screens.
void RegisterShellPurchaseTypes(platform::resources::ComponentRegistry& registry);
