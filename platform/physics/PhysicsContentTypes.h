#pragma once
// The physics components content may name, and the layer names of LayerNumber for templates.
#include "platform/resources/ComponentRegistry.h"

namespace platform::physics {

void RegisterPhysicsTypes(resources::ComponentRegistry& registry);

} // namespace platform::physics
