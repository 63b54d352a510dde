#pragma once
// Smooth 2D gradient noise in [0, 1] (classic Perlin over a fixed permutation), the engine's
// noise for shakes and wobbles.
namespace platform {

float PerlinNoise(float x, float y);

} // namespace platform
