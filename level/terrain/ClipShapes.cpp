/*
 * Converts between world units and integer clip units, and holds the cutter pointer that shapes
 * look up.
 */
#include "level/terrain/ClipShapes.h"

#include "level/terrain/TerrainCutter.h"

namespace VectorExtensions {
ClipPoint ToIntPoint(const platform::Vec2& p) {
    // The cast drops the fraction towards zero: 1.5 becomes 150000, while a scaled -1.5 becomes
    // -1.
    return {static_cast<int64_t>(p.x * kFloatToInt64), static_cast<int64_t>(p.y * kFloatToInt64)};
}
platform::Vec2 ToVector2(const ClipPoint& q) {
    return {static_cast<float>(q.X) / kFloatToInt64, static_cast<float>(q.Y) / kFloatToInt64};
}
} // namespace VectorExtensions

namespace {
ITerrainCutter* g_Cutter = nullptr;
}

ITerrainCutter* ITerrainCutter::Instance() {
    return g_Cutter;
}
void ITerrainCutter::SetInstance(ITerrainCutter* cutter) {
    g_Cutter = cutter;
}
