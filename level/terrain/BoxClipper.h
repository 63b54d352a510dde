#pragma once
// A rectangle of open sand, cut when its section is placed; battle zones derive their box
// engage zone from it.
#include "level/terrain/ClipShapes.h"
#include "platform/core/Component.h"

class BoxClipper : public platform::Component, public IClipInitializable {
public:
    static constexpr float kMinSize = 0.1f;

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width < kMinSize ? kMinSize : width; }
    float Height() const { return _height; }
    void SetHeight(float height) { _height = height < kMinSize ? kMinSize : height; }
    float Rotation() const { return _rotationDegrees; }
    void SetRotation(float degrees) { _rotationDegrees = degrees; }

    // Cuts the rotated rectangle at the shape's world position (z 0); the terrain position is
    // not needed because the digger works in world space.
    void Init(const platform::Vec2& terrainPosition) override;
    ClipBounds GetBounds(int fingerId) const override;
    const std::vector<ClipPoint>& GetVertices(int fingerId) const override;
    // `vertex` rotated about `pivot` by the shape's rotation (counter-clockwise).
    platform::Vec2 GetRotatedVertex(const platform::Vec2& vertex, const platform::Vec2& pivot) const;

private:
    float _width = 1;
    float _height = 1;
    float _rotationDegrees = 0;
    std::vector<ClipPoint> _clipVertices;
    ClipBounds _bounds{};
};
