/*
 * Cuts a rotated rectangle through the shared terrain cutter when the shape is initialised, and
 * rotates points by the same angle for callers.
 */
#include "level/terrain/BoxClipper.h"

#include "level/terrain/TerrainCutter.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

void BoxClipper::Init(const platform::Vec2& terrainPosition) {
    (void)terrainPosition;
    ITerrainCutter* cutter = ITerrainCutter::Instance();
    // With no cutter bound, the hole is skipped, not queued for later.
    if (!cutter) return;
    platform::Vec3 center = GetTransform().Position();
    center.z = 0;
    cutter->CutBoxHoleAt(center, _width, _height, _rotationDegrees);
}

ClipBounds BoxClipper::GetBounds(int fingerId) const {
    (void)fingerId;
    return _bounds;
}

const std::vector<ClipPoint>& BoxClipper::GetVertices(int fingerId) const {
    (void)fingerId;
    return _clipVertices;
}

platform::Vec2 BoxClipper::GetRotatedVertex(const platform::Vec2& vertex, const platform::Vec2& pivot) const {
    // The cosine and sine functions take radians. With 90 degrees, pivot (1, 1) and vertex (3, 1),
    // dx is 2 and dy 0, giving about (1, 3).
    const float radians = _rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float dx = vertex.x - pivot.x;
    const float dy = vertex.y - pivot.y;
    return {pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy};
}
