#pragma once
// Content names and fields of the transition kinds and the scroll snap. Eases are written by
// name ("OutBack"), directions and snap targets by their enum names. Safe to call again.
#include "platform/resources/ComponentRegistry.h"

namespace Corvane::UIFramework {

void RegisterScreenTransitionTypes(platform::resources::ComponentRegistry& registry);

} // namespace Corvane::UIFramework
