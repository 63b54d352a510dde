/*
 * Registers the scene's terrain and derives its sizes in world and integer units from the public
 * settings. Awake computes these once, so GetBlockBounds and the size getters depend on it having
 * run.
 */
#include "level/terrain/ClippableTerrain.h"

#include "level/terrain/DestructibleBlock.h"
#include "platform/core/Transform.h"

namespace {
platform::Handle<ClippableTerrain> g_Instance;
int64_t g_Epsilon = 0;
} // namespace

ClippableTerrain* ClippableTerrain::Instance() {
    return g_Instance.Get();
}
int64_t ClippableTerrain::SimplifyEpsilon() {
    return g_Epsilon;
}

void ClippableTerrain::Awake() {
    g_Instance = this;
    // A percentage of the block size: 50 percent of a block of 1 gives 50000.
    g_Epsilon =
        static_cast<int64_t>(simplifyEpsilonPercent / 100.0f * blockSize * VectorExtensions::kFloatToInt64);
    _width = static_cast<float>(resolutionX) * blockSize;
    _height = static_cast<float>(resolutionY) * blockSize;
    _blockSizeScaled = static_cast<int64_t>(VectorExtensions::kFloatToInt64 * blockSize);
    // Both factors are tested, since two negative resolutions would have a positive product.
    _blocks.assign(static_cast<size_t>(resolutionX > 0 && resolutionY > 0 ? resolutionX * resolutionY : 0),
                   {});
}

void ClippableTerrain::OnDestroy() {
    // A terrain that woke later may hold the slot, and must keep it.
    if (g_Instance.Get() == this) g_Instance.Reset();
}

platform::Vec2 ClippableTerrain::GetPosition() const {
    const platform::Vec3 p = GetTransform().Position();
    return {p.x, p.y};
}

bool ClippableTerrain::ExecuteClip(const IClip& clip, int fingerId) {
    (void)clip;
    (void)fingerId;
    return false;
}

ClippableTerrain::BlockBounds ClippableTerrain::GetBlockBounds(int x, int y) const {
    const int64_t size = _blockSizeScaled;
    // With resolution 10, column 0 spans -1 to 1 and column 9 spans 9 to 11, in blocks.
    const int64_t lowX = x == 0 ? -1 : x;
    const int64_t lowY = y == 0 ? -1 : y;
    const int64_t highX = x + 1 == resolutionX ? resolutionX + 1 : x + 1;
    const int64_t highY = y + 1 == resolutionY ? resolutionY + 1 : y + 1;
    return {{size * lowX, size * lowY}, {size * highX, size * highY}};
}
