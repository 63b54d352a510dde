/*
 * Tests rays, points and boxes against planes, boxes and a view volume, and builds a rotation from
 * a facing direction. A Frustum takes its six planes from a view-projection matrix, after which
 * Test and Contains work purely on signed distances to them. Boxes are kept as centre and half
 * size, so containment and overlap compare absolute offsets with extents, which must not be
 * negative or no point would count as inside.
 */
#include "platform/render/Geometry.h"

#include <cmath>

namespace platform::render {

std::optional<float> Plane::Raycast(const Ray& ray) const {
    float facing = Vec3::Dot(normal, ray.direction);
    if (std::abs(facing) < 1e-8f) return std::nullopt; // parallel
    // Solves SignedDistance(origin) + t * facing = 0. From 5 above a floor with normal (0, 1, 0),
    // looking straight down, facing is -1 and t is -5 / -1 = 5; looking up gives -5, a hit behind
    // the origin.
    float t = -SignedDistance(ray.origin) / facing;
    if (t < 0) return std::nullopt;
    return t;
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 d = p - center;
    return std::abs(d.x) <= extents.x && std::abs(d.y) <= extents.y && std::abs(d.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 d = o.center - center;
    return std::abs(d.x) <= extents.x + o.extents.x && std::abs(d.y) <= extents.y + o.extents.y &&
           std::abs(d.z) <= extents.z + o.extents.z;
}

void Bounds::Encapsulate(Vec3 p) {
    Vec3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    out.center = m.MultiplyPoint(center);
    // Each world half-extent is the sum of the absolute contributions of the local ones.
    for (int row = 0; row < 3; ++row) {
        // A unit half-extent box turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x and y;
        // without the absolute values the terms could cancel.
        float e = std::abs(m.At(row, 0)) * extents.x + std::abs(m.At(row, 1)) * extents.y +
                  std::abs(m.At(row, 2)) * extents.z;
        (row == 0 ? out.extents.x : row == 1 ? out.extents.y : out.extents.z) = e;
    }
    return out;
}

Frustum Frustum::FromMatrix(const Mat4& vp) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    Frustum f;
    auto row = [&](int r) { return Vec4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vec4 a, Vec4 b, float sign) {
        Vec3 n{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z};
        float d = a.w + sign * b.w;
        float len = n.Length();
        return len > 0 ? Plane(n / len, d / len) : Plane(n, d);
    };
    f.m_Planes = {make(r3, r0, 1),  make(r3, r0, -1), make(r3, r1, 1),
                  make(r3, r1, -1), make(r3, r2, 1),  make(r3, r2, -1)};
    return f;
}

FrustumTest Frustum::Test(const Bounds& box) const {
    bool straddles = false;
    for (const Plane& p : m_Planes) {
        // Half the box's width along the plane normal, so the box spans d - reach to d + reach.
        // Being wholly behind one plane settles Outside; a box beyond a corner but behind no
        // single plane still counts as Intersects.
        float reach = std::abs(p.normal.x) * box.extents.x + std::abs(p.normal.y) * box.extents.y +
                      std::abs(p.normal.z) * box.extents.z;
        float d = p.SignedDistance(box.center);
        if (d < -reach) return FrustumTest::Outside;
        if (d < reach) straddles = true;
    }
    return straddles ? FrustumTest::Intersects : FrustumTest::Inside;
}

bool Frustum::Contains(Vec3 p) const {
    for (const Plane& plane : m_Planes)
        if (plane.SignedDistance(p) < 0) return false;
    return true;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0) return {};
    Vec3 r = Vec3::Cross(up, f).Normalized();
    // The cross product vanishes when forward and up are parallel, so another axis not close to
    // forward stands in.
    if (r.SqrLength() == 0)
        r = Vec3::Cross(std::abs(f.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, f).Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Quaternion of the matrix whose columns are r, u, f (Shepperd's method).
    float m00 = r.x, m11 = u.y, m22 = f.z, trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        // Here s is four times w: the identity has trace 3, so s = 4 and w = 1. The other branches
        // do the same with x, y or z, keeping the divisor well away from zero.
        float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
    }
    return q.Normalized();
}

} // namespace platform::render
