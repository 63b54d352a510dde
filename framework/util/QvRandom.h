#pragma once
// The game's one seeded generator: a Park-Miller step whose product wraps at 32 bits before the
// remainder. Level set-up seeds it with the level index, and every draw during a build moves the
// one shared sequence on, so the same index always builds the same level: keep it bit-exact.
#include <cstdint>
#include <string>
#include <vector>

class QvRandom {
public:
    static void SetSeed(uint32_t newSeed);
    static void SetSeed(int newSeed) { SetSeed(static_cast<uint32_t>(newSeed)); }
    static uint32_t GetSeed() { return seed; }

    static float value() { return Value(1.0f); }
    static float Value(float n) { return NextDouble() * n; }
    // [0, n]
    static int Random(int n);
    // [min, max) or, with include, [min, max]
    static int Range(int min, int max, bool include = false);
    static float Range(float min, float max);
    static int WeightedRandom(int min, int max, float gamma);

    // A shuffled copy from a generator of its own: the seeded sequence is not touched.
    static std::vector<std::string> Shuffle(const std::vector<std::string>& source);
    static std::vector<std::string> Clone(const std::vector<std::string>& source) { return source; }

    static uint32_t Generate();
    static uint32_t NextInt() { return Generate(); }
    // The new state times 2^-31, in [0, 1]; exactly 1 for the 63 topmost states.
    static float NextDouble();

    static uint32_t seed;
};
