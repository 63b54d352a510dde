#pragma once
// Rays, planes, axis-aligned boxes and view frustums: what cameras and culling need.
#include "platform/core/Math.h"

#include <array>
#include <optional>

namespace platform::render {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0; the normal faces the positive side.
struct Plane {
    Vec3 normal{0, 0, -1};
    float distance = 0;

    Plane() = default;
    Plane(Vec3 n, float d) : normal(n), distance(d) {}
    Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Vec3::Dot(n.Normalized(), point)) {}
    float SignedDistance(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }
    // Distance along the ray to the plane when the ray meets it in front of its origin.
    std::optional<float> Raycast(const Ray& ray) const;
};

// An axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& o) const;
    void Encapsulate(Vec3 p);
    // The box around this box moved by a transform (rotation and scale grow it to fit).
    Bounds Transformed(const Mat4& m) const;
};

enum class FrustumTest { Outside, Intersects, Inside };

// Six planes facing inwards: left, right, bottom, top, near, far.
class Frustum {
public:
    Frustum() = default;
    // From a view-projection matrix that maps the view volume to the GL cube [-1, 1]^3.
    static Frustum FromMatrix(const Mat4& viewProjection);

    FrustumTest Test(const Bounds& box) const;
    bool Intersects(const Bounds& box) const { return Test(box) != FrustumTest::Outside; }
    bool Contains(Vec3 p) const;
    const std::array<Plane, 6>& Planes() const { return m_Planes; }

private:
    std::array<Plane, 6> m_Planes{};
};

// The rotation whose forward (+z) is `forward` and whose up (+y) is as near `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

} // namespace platform::render
