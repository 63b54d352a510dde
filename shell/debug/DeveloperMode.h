#pragma once
// Whether this run offers the debug cheats (level jumps, currency grants, winning a level): a
// debug build always does; a release build only when started with the developer flag, so
// that a player's build carries no cheat anyone can reach.
namespace Game {

class DeveloperMode {
public:
    static constexpr bool kDebugBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif

    static bool Enabled() {
        return kDebugBuild || s_Requested;
    }
    // The command line's developer flag; false unless set.
    static void SetRequested(bool requested) {
        s_Requested = requested;
    }
    static bool Requested() {
        return s_Requested;
    }

private:
    static inline bool s_Requested = false;
};

} // namespace Game
