/*
 * Draws numbers from one state shared by all callers, so each draw shifts the results of those
 * after it. Once LockSeed has run, InitState has no effect.
 */
#include "platform/core/Random.h"

namespace platform {
namespace {
struct State {
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
    bool locked = false;
};
State& S() {
    static State s;
    return s;
}
void Seed(uint32_t seed) {
    State& s = S();
    // Spread the seed over the four words (the usual 1812433253 recurrence).
    s.x = seed;
    // The added 1 keeps the state from being all zero, where xorshift would stay for good: seed 0
    // gives x = 0 but y = 1.
    s.y = s.x * 1812433253u + 1;
    s.z = s.y * 1812433253u + 1;
    s.w = s.z * 1812433253u + 1;
}
} // namespace

void Random::InitState(uint32_t seed) {
    if (!S().locked) Seed(seed);
}

void Random::LockSeed(uint32_t seed) {
    // Goes to Seed directly, so a second LockSeed still takes effect.
    Seed(seed);
    S().locked = true;
}

bool Random::SeedLocked() {
    return S().locked;
}

uint32_t Random::NextUInt() {
    State& s = S();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
    return s.w;
}

float Random::Value() {
    // A float holds 23-bit integers exactly, so the largest draw divides to exactly 1.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Range(3, 6) has span 3, the remainder is 0 to 2, and the answer is 3, 4 or 5.
    return min + static_cast<int>(NextUInt() % span);
}

} // namespace platform
