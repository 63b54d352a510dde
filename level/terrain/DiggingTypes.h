#pragma once
// Registers the digging components that content may name: DiggableSand, Delvo.Poly,
// Delvo.RuntimeCircleClipper and Delvo.Bush.
#include "platform/resources/ComponentRegistry.h"

void RegisterDiggingTypes(platform::resources::ComponentRegistry& registry);
