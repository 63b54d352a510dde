#pragma once
// The render components content may name: mesh renderers of the built-in shapes (tinted, on the
// shared default material so that they batch) and cameras.
#include "platform/resources/ComponentRegistry.h"

namespace platform::render {

void RegisterRenderTypes(resources::ComponentRegistry& registry);

} // namespace platform::render
