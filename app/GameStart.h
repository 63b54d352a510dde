#pragma once
// How the app starts the game: the framework's start hooks, every module's content types, the
// resources service (also the scene source and the project's template maker), the two SDK
// simulators, and the first scene. The rest follows from the scenes: preload, boot, the project
// scope, then the game scene, where the test scene and its UI stand in until the game scope
// exists.
#include "app/Options.h"
#include "platform/core/Engine.h"

#include <string_view>

namespace app {

inline constexpr std::string_view kFirstScene = "Preload";

// Everything up to the first scene's load request; false after a logged error.
bool StartGame(platform::Engine& engine, const Options& options);

} // namespace app
