#pragma once
// The framework's start hooks, run once per engine before the first scene loads: the frame-loop
// hooks of Lifecycle and the main thread, the tagged logger's level, and a fresh project
// context whose container holds only itself.
#include "platform/core/Engine.h"

namespace framework {

// False, and nothing done, when this engine has been started already.
bool Start(platform::Engine& engine);

} // namespace framework
