/*
 * Keeps a box's size or a circle's radius positive and finite and turns it into one shape. Awake
 * replaces a bad constructor value, while the setters refuse a bad one and keep the old.
 * BuildShapes combines the stored value with the collider's offset and hands it to EmitConvex or
 * EmitCircle.
 */
#include "platform/physics/SimpleColliders.h"

#include "platform/log/Format.h"
#include "platform/physics/ShapeBuild.h"

#include <array>
#include <cmath>
#include <utility>

namespace platform::physics {
namespace {

bool GoodSize(Vec2 s) {
    return IsFinite(s) && s.x > 0 && s.y > 0;
}

bool GoodRadius(float r) {
    return std::isfinite(r) && r > 0;
}

} // namespace

void BoxCollider2D::Awake() {
    Collider2D::Awake();
    // A size given to the constructor is checked here, before it can reach Box2D.
    if (!GoodSize(m_Size)) {
        // Reported before the replacement, so that the message shows the rejected size.
        Refuse(Format("size ({}, {}) must be positive and finite; using (1, 1)", m_Size.x, m_Size.y));
        m_Size = {1, 1};
    }
}

bool BoxCollider2D::SetSize(Vec2 size) {
    if (!GoodSize(size)) return Refuse(Format("size ({}, {}) must be positive and finite", size.x, size.y));
    // GeometryChanged takes no size, so the new one has to be stored before the call and the old
    // one put back if it fails.
    Vec2 old = std::exchange(m_Size, size);
    if (!GeometryChanged()) {
        m_Size = old;
        return false;
    }
    return true;
}

bool BoxCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const {
    // Size (2, 4) with offset (1, 0) gives the corners (0, -2), (2, -2), (2, 2), (0, 2).
    Vec2 h = m_Size * 0.5f;
    Vec2 o = Offset();
    std::array<Vec2, 4> corners = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y},
                                   o + Vec2{-h.x, h.y}};
    if (!EmitConvex(frame, corners, out))
        return Refuse(Format("size ({}, {}) is too small for the physics to hold", m_Size.x, m_Size.y));
    return true;
}

void CircleCollider2D::Awake() {
    Collider2D::Awake();
    if (!GoodRadius(m_Radius)) {
        Refuse(Format("radius {} must be positive and finite; using 0.5", m_Radius));
        m_Radius = 0.5f;
    }
}

bool CircleCollider2D::SetRadius(float radius) {
    if (!GoodRadius(radius)) return Refuse(Format("radius {} must be positive and finite", radius));
    float old = std::exchange(m_Radius, radius);
    if (!GeometryChanged()) {
        m_Radius = old;
        return false;
    }
    return true;
}

bool CircleCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const {
    // A good radius can still fail here, when the object's scale brings it to zero or makes it
    // non-finite.
    if (!EmitCircle(frame, Offset(), m_Radius, out))
        return Refuse(Format("radius {} cannot be placed", m_Radius));
    return true;
}

} // namespace platform::physics
