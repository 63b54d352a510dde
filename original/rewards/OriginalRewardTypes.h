#pragma once
#include "platform/resources/ComponentRegistry.h"

namespace Original {
// The rewarded-video entry with ad-skip tickets.
void RegisterOriginalRewardTypes(platform::resources::ComponentRegistry& registry);
} // namespace Original
