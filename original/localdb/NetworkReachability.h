#pragma once
// Whether the device can reach the network. The desktop game plays offline and reports the
// network as reachable; tests switch it off to see what the game shows without one.
#include <optional>

namespace Original {

class NetworkReachability {
public:
    NetworkReachability() = delete;

    static bool IsReachable() { return s_Override.value_or(true); }
    // Nothing goes back to the device's answer.
    static void SetOverride(std::optional<bool> reachable) { s_Override = reachable; }

private:
    static inline std::optional<bool> s_Override;
};

} // namespace Original
