#pragma once
#include "platform/resources/ComponentRegistry.h"

// The reward particles and their receiver.
void RegisterShellRewardTypes(platform::resources::ComponentRegistry& registry);
