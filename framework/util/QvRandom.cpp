#include "framework/util/QvRandom.h"

#include <cmath>
#include <random>

uint32_t QvRandom::seed = 1;

namespace {
// A draw of 1.0 would land one past the range the callers index with; keep the formula for
// every other state and hold the top states on the last valid value.
int Below(int value, int exclusiveLimit, int min) {
    return value >= exclusiveLimit && exclusiveLimit > min ? exclusiveLimit - 1 : value;
}
} // namespace

void QvRandom::SetSeed(uint32_t newSeed) {
    seed = newSeed == 0 ? 1u : newSeed;
    Generate();
}

uint32_t QvRandom::Generate() {
    uint32_t product = seed * 16807u; // wraps at 32 bits on purpose
    seed = product % 2147483647u;
    return seed;
}

float QvRandom::NextDouble() {
    // Conversion rounds to nearest, ties to even; the scale by 2^-31 is exact.
    return static_cast<float>(Generate()) * 4.656612873077392578125e-10f;
}

int QvRandom::Random(int n) {
    float v = std::floor(NextDouble() * static_cast<float>(n + 1));
    return Below(static_cast<int>(v), n + 1, 0);
}

int QvRandom::Range(int min, int max, bool include) {
    int span =
        static_cast<int>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + (include ? 1u : 0u));
    float v = std::floor(NextDouble() * static_cast<float>(span));
    int result = static_cast<int>(static_cast<uint32_t>(static_cast<int>(v)) + static_cast<uint32_t>(min));
    return Below(result, include ? max + 1 : max, min);
}

float QvRandom::Range(float min, float max) {
    return min + (max - min) * NextDouble();
}

int QvRandom::WeightedRandom(int min, int max, float gamma) {
    float u = NextDouble();
    float v = std::floor(std::pow(u, gamma) * static_cast<float>(max - min + 1) + static_cast<float>(min));
    return Below(static_cast<int>(v), max + 1, min);
}

std::vector<std::string> QvRandom::Shuffle(const std::vector<std::string>& source) {
    std::vector<std::string> out = source;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + static_cast<size_t>(unit(generator) * static_cast<double>(n - i));
        if (j >= n) j = n - 1;
        std::swap(out[i], out[j]);
    }
    return out;
}
