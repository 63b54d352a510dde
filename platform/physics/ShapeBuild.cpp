/*
 * Turns collider geometry into shape descriptions in a body's frame, and reads the pose a new body
 * starts from. ShapeFrame::Between works out the map from collider points to body space; the Emit
 * functions put points through it, test the result and append one description or nothing.
 * SetConvex then copies a polygon description into a Box2D shape and relies on the corner order
 * that EmitConvex produced. Sizes are judged after mapping, so an object's scale can make a good
 * collider fail.
 */
#include "platform/physics/ShapeBuild.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are in line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

// A tilt about the object's own x axis leaves that axis where it was, so it does not change the
// angle.
float ZAngle(Quat q) {
    Vec3 x = q * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

StartPose TakeStartPose(Object& object, std::string_view component) {
    Transform& t = object.GetTransform();
    StartPose pose{t.Position(), t.Rotation(), 0};
    const Quat& q = pose.rotation;
    bool finiteRotation =
        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!IsFinite(pose.position) || !finiteRotation) {
        log::Errorf(
            "{} on '{}': position ({}, {}, {}) or rotation is not finite; the object moves to the origin",
            component, object.Path(), pose.position.x, pose.position.y, pose.position.z);
        // Both parts are reset even if only one was bad, and they are written back so that the
        // object and its body start at the same place.
        pose.position = {};
        pose.rotation = {};
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
    }
    // Taken after the repair, so a NaN rotation cannot reach the angle.
    pose.angle = ZAngle(pose.rotation);
    return pose;
}

// Only the body's position and z angle are undone, not its scale, because a body has none: the
// scale stays in ex and ey. With the body at (10, 0) turned by 90 degrees, a collider at (10, 2)
// gets the origin (2, 0).
ShapeFrame ShapeFrame::Between(const Object& collider, const Object& bodyObject) {
    const Transform& body = bodyObject.GetTransform();
    Vec3 bodyPos = body.Position();
    float angle = ZAngle(body.Rotation());
    float c = std::cos(angle), s = std::sin(angle);
    // Inverse body rotation applied to a world vector.
    auto toBody = [&](Vec3 w) { return b2Vec2{c * w.x + s * w.y, -s * w.x + c * w.y}; };
    Mat4 m = collider.GetTransform().LocalToWorld();
    ShapeFrame f;
    // Columns 0 and 1 are the collider's x and y axes in the world, scale included. Dropping their
    // z flattens a tilted collider onto the plane.
    f.ex = toBody({m.At(0, 0), m.At(1, 0), 0});
    f.ey = toBody({m.At(0, 1), m.At(1, 1), 0});
    f.origin = toBody(Vec3{m.At(0, 3), m.At(1, 3), 0} - Vec3{bodyPos.x, bodyPos.y, 0});
    // A circle cannot become an ellipse, so the longer axis decides: under scale (2, 3) a radius
    // of 0.5 becomes 1.5.
    f.radiusScale = std::max(f.ex.Length(), f.ey.Length());
    return f;
}

bool ShapeFrame::Invertible() const {
    // The factor by which the map scales area. A mirrored object gives a negative value and still
    // passes. A NaN or infinity in ex or ey always shows up here, so only the origin needs its own
    // test.
    float det = ex.x * ey.y - ex.y * ey.x;
    return std::isfinite(det) && std::abs(det) > 1e-8f && Finite(origin);
}

bool EmitCircle(const ShapeFrame& frame, Vec2 center, float radius, std::vector<ShapeDesc>& out) {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Circle;
    d.v[0] = frame.Map(center);
    d.radius = radius * frame.radiusScale;
    if (!Finite(d.v[0]) || !std::isfinite(d.radius) || d.radius <= 0) return false;
    out.push_back(d);
    return true;
}

bool EmitConvex(const ShapeFrame& frame, std::span<const Vec2> points, std::vector<ShapeDesc>& out) {
    // The upper bound also keeps the fixed arrays below from overflowing.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    // Weld as b2PolygonShape::Set does, then take the hull ourselves: Set asserts when fewer
    // than three corners survive or the area vanishes.
    b2Vec2 welded[b2_maxPolygonVertices];
    int n = 0;
    // A point closer than this to one already kept is dropped, so of two near duplicates the
    // earlier survives.
    const float weld = 0.5f * b2_linearSlop;
    for (Vec2 p : points) {
        b2Vec2 v = frame.Map(p);
        if (!Finite(v)) return false;
        bool unique =
            std::none_of(welded, welded + n, [&](b2Vec2 w) { return b2DistanceSquared(v, w) < weld * weld; });
        if (unique) welded[n++] = v;
    }
    if (n < 3) return false;
    // Insertion sort: at most eight points (and std::sort here trips GCC's bounds warning).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && (welded[j].x < welded[j - 1].x ||
                                  (welded[j].x == welded[j - 1].x && welded[j].y < welded[j - 1].y));
             --j)
            std::swap(welded[j], welded[j - 1]);
    // Monotone chain over the sorted points: the first pass builds the lower side from left to
    // right, the second returns along the upper side. The result is anticlockwise from the
    // leftmost corner.
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Anything but a strict left turn is popped, so of (0, 0), (1, 0), (2, 0) the middle point
        // goes.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], welded[i]) <= 0)
            --k;
        hull[k++] = welded[i];
    }
    // `lower` stops this pass from popping the end of the lower side.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], welded[i]) <= 0)
            --k;
        hull[k++] = welded[i];
    }
    // The second pass ends on the starting point again, and that copy is not counted. Points all
    // in one line leave a count of 2.
    int count = k - 1;
    if (count < 3) return false;
    // area2 is twice the area, so dividing it by the longest edge gives a triangle's height over
    // that edge, or twice a rectangle's thickness: 4 by 0.5 gives 4 / 4 = 1.
    float area2 = 0, longest = 0;
    for (int i = 0; i < count; ++i) {
        b2Vec2 a = hull[i], b = hull[(i + 1) % count];
        area2 += a.x * b.y - b.x * a.y;
        longest = std::max(longest, b2Distance(a, b));
    }
    // Thinner than the slop, the piece is a sliver that would only jitter.
    if (area2 <= 0 || area2 / longest < b2_linearSlop) return false;
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Polygon;
    d.count = count;
    std::copy(hull, hull + count, d.v);
    out.push_back(d);
    return true;
}

void SetConvex(b2PolygonShape& shape, const ShapeDesc& d) {
    // Set's hull starts at the rightmost corner (the lowest of equals) and goes anticlockwise.
    const int32 n = d.count;
    // EmitConvex starts at the leftmost corner, so the ring has to be turned: for (0, 0), (1, 0),
    // (1, 1), (0, 1) `first` is 1 and the order becomes (1, 0), (1, 1), (0, 1), (0, 0).
    int32 first = 0;
    for (int32 i = 1; i < n; ++i)
        if (d.v[i].x > d.v[first].x || (d.v[i].x == d.v[first].x && d.v[i].y < d.v[first].y)) first = i;
    shape.m_count = n;
    for (int32 i = 0; i < n; ++i)
        shape.m_vertices[i] = d.v[(first + i) % n];
    for (int32 i = 0; i < n; ++i) {
        // Turns the edge clockwise by 90 degrees, which points outwards only because the corners
        // run anticlockwise: a bottom edge (1, 0) gives (0, -1).
        shape.m_normals[i] = b2Cross(shape.m_vertices[i + 1 < n ? i + 1 : 0] - shape.m_vertices[i], 1.0f);
        shape.m_normals[i].Normalize();
    }
    // The centroid as Set computes it, operation for operation, so that the result is the same.
    const b2Vec2* vs = shape.m_vertices;
    const b2Vec2 s = vs[0];
    const float inv3 = 1.0f / 3.0f;
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    for (int32 i = 0; i < n; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < n ? vs[i + 1] - s : vs[0] - s;
        const float triangleArea = 0.5f * b2Cross(p2 - p1, p3 - p1);
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
    }
    // The division relies on the positive area that EmitConvex checked. Adding s undoes the shift
    // to the first corner.
    shape.m_centroid = (1.0f / area) * c + s;
}

bool EmitEdge(const ShapeFrame& frame, Vec2 a, Vec2 b, std::vector<ShapeDesc>& out) {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Edge;
    d.v[0] = frame.Map(a);
    d.v[1] = frame.Map(b);
    // The length is tested in body space, after scale.
    if (!Finite(d.v[0]) || !Finite(d.v[1]) || b2Distance(d.v[0], d.v[1]) < b2_linearSlop) return false;
    out.push_back(d);
    return true;
}

} // namespace platform::physics
