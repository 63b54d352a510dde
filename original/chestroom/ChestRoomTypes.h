#pragma once
// The chest room, its keys and the end chest, for the game scene's templates.
#include "platform/resources/ComponentRegistry.h"

namespace Original {

void RegisterChestRoomTypes(platform::resources::ComponentRegistry& registry);

} // namespace Original
