#pragma once
// A start-up failure the game cannot play past (a scene, the project scope or content it needs is
// missing): logged as an error, the engine is asked to quit, and the app reads the message to
// show it and exit with a failure code.
//
// While the start is watched (WatchStart, until Started), it also fails on its own when an
// exception is logged anywhere (a failed installer or routine would leave the boot waiting
// forever), or when the game scene is not reached within kStartTimeout seconds of unscaled time.
#include "platform/core/Engine.h"

#include <optional>
#include <string>
#include <string_view>

namespace Boot {

class BootFailure {
public:
    static constexpr double kStartTimeout = 20;

    // Logs `message` as an error and requests the running engine's quit. The first failure
    // of a run is the one kept.
    static void Raise(std::string_view message);
    static const std::optional<std::string>& Message();
    // Forgets the failure and stops watching (a new run, a test).
    static void Reset();

    // Watches the start on `engine` from now on.
    static void WatchStart(platform::Engine& engine);
    // The game scene is up: the start is over, and exceptions are only logged from now on.
    static void Started();
    static bool IsWatching();
    // While watching, the first error logged in this frame or the one before ("" when none): the
    // detail of a failure whose cause was logged just before it (a scene that failed to build).
    static std::string RecentError();
};

} // namespace Boot
