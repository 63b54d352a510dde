#pragma once
// A polyline of two-sided segments, open or closed into a loop (a chain). Each segment is a
// fixture of its own, so things touch it from either side (Box2D's chains are one-sided).
#include "platform/physics/Collider2D.h"

#include <span>
#include <vector>

namespace platform::physics {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D() : Collider2D(true) {}

    // At least two points, all finite; segments shorter than Box2D's slop are skipped.
    bool SetPoints(std::span<const Vec2> points);
    std::span<const Vec2> Points() const { return m_Points; }
    bool Loop() const { return m_Loop; }
    bool SetLoop(bool loop);

protected:
    std::string_view TypeName() const override { return "EdgeCollider2D"; }
    bool BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const override;

private:
    std::vector<Vec2> m_Points;
    bool m_Loop = false;
};

} // namespace platform::physics
