#pragma once
// A start-up failure the game cannot play past (the game scene is missing): logged as an error,
// the engine is asked to quit, and the app reads the message to exit with a failure code.
#include <optional>
#include <string>
#include <string_view>

namespace Boot {

class BootFailure {
public:
    // Logs `message` as an error and requests the running engine's quit. The first failure
    // of a run is the one kept.
    static void Raise(std::string_view message);
    static const std::optional<std::string>& Message();
    // Forgets the failure (a new run, a test).
    static void Reset();
};

} // namespace Boot
