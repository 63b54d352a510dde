/*
 * Keeps a polyline and turns it into one edge shape per segment. The setters store the new value
 * before calling GeometryChanged and put the old one back if it returns false, so a refused change
 * leaves the collider as it was.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/log/Format.h"
#include "platform/physics/ShapeBuild.h"

#include <utility>

namespace platform::physics {

bool EdgeCollider2D::SetPoints(std::span<const Vec2> points) {
    // An empty list is accepted: BuildShapes then adds nothing and still succeeds.
    if (points.size() == 1) return Refuse("an edge needs at least two points");
    for (size_t i = 0; i < points.size(); ++i)
        if (!IsFinite(points[i]))
            return Refuse(Format("point {} ({}, {}) is not finite", i, points[i].x, points[i].y));
    auto old = std::exchange(m_Points, std::vector<Vec2>(points.begin(), points.end()));
    if (!GeometryChanged()) {
        m_Points = std::move(old);
        return false;
    }
    return true;
}

bool EdgeCollider2D::SetLoop(bool loop) {
    if (loop == m_Loop) return true;
    m_Loop = loop;
    if (!GeometryChanged()) {
        m_Loop = !loop;
        return false;
    }
    return true;
}

bool EdgeCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const {
    size_t n = m_Points.size();
    if (n < 2) return true;
    size_t before = out.size();
    // Four points give three segments open and four looped, the last joining point 3 to point 0
    // through the modulo. Two points stay one segment even when looped, since closing them would
    // repeat it backwards.
    size_t segments = m_Loop && n >= 3 ? n : n - 1;
    for (size_t i = 0; i < segments; ++i)
        EmitEdge(frame, m_Points[i] + Offset(), m_Points[(i + 1) % n] + Offset(), out);
    // Compared with the size on entry because `out` may already hold shapes.
    if (out.size() == before) return Refuse("every segment is too short for the physics to hold");
    return true;
}

} // namespace platform::physics
