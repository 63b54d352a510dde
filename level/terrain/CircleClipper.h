#pragma once
// A circle of open sand, cut when its section is placed; battle zones derive their circle
// engage zone from it.
#include "level/terrain/ClipShapes.h"
#include "platform/core/Component.h"

class CircleClipper : public platform::Component, public IClipInitializable {
public:
    static constexpr float kMinRadius = 0.1f;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius < kMinRadius ? kMinRadius : radius; }
    bool MultiplyByXScale() const { return _multiplyByXScale; }
    void SetMultiplyByXScale(bool multiply) { _multiplyByXScale = multiply; }
    int SegmentCount() const { return _segmentCount; }
    void SetSegmentCount(int count) { _segmentCount = count; }

    // The radius, times the object's local x scale when the shape follows it.
    float GetRadius() const;
    void Init(const platform::Vec2& terrainPosition) override;
    ClipBounds GetBounds(int fingerId) const override;
    const std::vector<ClipPoint>& GetVertices(int fingerId) const override;

private:
    float _radius = 1;
    bool _multiplyByXScale = false;
    int _segmentCount = 30;
    std::vector<ClipPoint> _clipVertices;
    ClipBounds _bounds{};
};
