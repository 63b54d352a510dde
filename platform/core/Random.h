#pragma once
// The engine's general-purpose generator (xorshift128), for cosmetic draws. Level-reproducible
// draws use the game's own seeded generator instead.
#include <cstdint>

namespace platform {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [0, 1] (both ends inclusive, as engines commonly answer).
    static float Value();
    // Float range is inclusive of both ends; int range excludes max (and answers min when max <= min).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static uint32_t NextUInt();
    // Set by --seed: when present, later InitState calls from game code are ignored so runs repeat.
    static void LockSeed(uint32_t seed);
    static bool SeedLocked();
};

} // namespace platform
