/*
 * Cuts a circular hole through the shared terrain cutter at the object's position.
 */
#include "level/terrain/CircleClipper.h"

#include "level/terrain/TerrainCutter.h"
#include "platform/core/Transform.h"

float CircleClipper::GetRadius() const {
    // The setter's minimum applies before scaling: radius 0.1 at x scale 0.5 gives 0.05.
    return _multiplyByXScale ? _radius * GetTransform().LocalScale().x : _radius;
}

void CircleClipper::Init(const platform::Vec2& terrainPosition) {
    (void)terrainPosition;
    ITerrainCutter* cutter = ITerrainCutter::Instance();
    if (!cutter) return;
    const platform::Vec3 position = GetTransform().Position();
    // Equal end points reduce the rounded line to a circle.
    cutter->CutRoundedLine(position, position, GetRadius());
}

ClipBounds CircleClipper::GetBounds(int fingerId) const {
    (void)fingerId;
    return _bounds;
}

const std::vector<ClipPoint>& CircleClipper::GetVertices(int fingerId) const {
    (void)fingerId;
    return _clipVertices;
}
