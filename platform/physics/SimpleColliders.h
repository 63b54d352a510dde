/*
 * Declares two colliders whose geometry is a single size or radius, kept in collider space before
 * the object's scale. The setters check a value at once, a constructor's value waits for Awake,
 * and BuildShapes reads what is stored.
 */
#pragma once
// The box and the circle: one fixture each.
#include "platform/physics/Collider2D.h"

namespace platform::physics {

class BoxCollider2D : public Collider2D {
public:
    // Stored unchecked, so Size() may return a bad value until Awake has run.
    explicit BoxCollider2D(Vec2 size = {1, 1}) : Collider2D(false), m_Size(size) {}

    Vec2 Size() const { return m_Size; }
    bool SetSize(Vec2 size);

    void Awake() override;

protected:
    std::string_view TypeName() const override { return "BoxCollider2D"; }
    bool BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const override;

private:
    Vec2 m_Size;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : Collider2D(false), m_Radius(radius) {}

    float Radius() const { return m_Radius; }
    bool SetRadius(float radius);

    void Awake() override;

protected:
    std::string_view TypeName() const override { return "CircleCollider2D"; }
    bool BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const override;

private:
    float m_Radius;
};

} // namespace platform::physics
