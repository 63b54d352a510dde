#pragma once
// What a player sees when the start fails: the message drawn in the game's window, over a scene
// of its own (everything the failed start built is switched off), held until the player closes
// the window, presses a key or clicks, or kHoldSeconds pass. With no display to look at (SDL's
// offscreen or dummy driver) one frame is drawn, enough for a screenshot.
#include "platform/core/Engine.h"
#include "platform/window/Window.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

inline constexpr double kHoldSeconds = 8;

// Shows `message` and returns when it is dismissed (or `interrupted` says so: a signal); with
// `screenshot`, an early frame is written there (true when that worked, or when none was asked for).
bool ShowStartFailure(platform::Engine& engine, platform::window::Window& window, std::string_view message,
                      const std::optional<std::string>& screenshot, const std::function<bool()>& interrupted);

} // namespace app
