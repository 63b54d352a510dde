#pragma once
// Internal to the physics layer: how colliders describe their Box2D shapes. A collider maps its
// own 2D points into the frame of the body it rides on and emits one description per fixture;
// every description is checked here against what Box2D would assert on.
#include "platform/core/Math.h"

#include <box2d/box2d.h>
#include <span>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}

namespace platform::physics {

// Collider space (the object's own x and y, before scale) to body space.
struct ShapeFrame {
    b2Vec2 ex{1, 0}, ey{0, 1}, origin{0, 0};
    float radiusScale = 1;

    // The frame of `collider` as seen from a body placed where `bodyObject` stands.
    static ShapeFrame Between(const Object& collider, const Object& bodyObject);
    b2Vec2 Map(Vec2 p) const {
        return {origin.x + ex.x * p.x + ey.x * p.y, origin.y + ex.y * p.x + ey.y * p.y};
    }
    // False when the object's scale flattens the collider.
    bool Invertible() const;
};

struct ShapeDesc {
    enum class Kind : uint8_t { Circle, Polygon, Edge };
    Kind kind = Kind::Circle;
    int32 count = 0; // polygon corners
    b2Vec2 v[b2_maxPolygonVertices];
    float radius = 0;
};

// Each returns false, emitting nothing, when Box2D would refuse the shape.
bool EmitCircle(const ShapeFrame& frame, Vec2 center, float radius, std::vector<ShapeDesc>& out);
// A convex piece in collider space; slivers thinner than Box2D's slop are refused.
bool EmitConvex(const ShapeFrame& frame, std::span<const Vec2> points, std::vector<ShapeDesc>& out);
bool EmitEdge(const ShapeFrame& frame, Vec2 a, Vec2 b, std::vector<ShapeDesc>& out);
// Writes a polygon from EmitConvex into `shape` exactly as b2PolygonShape::Set would, without
// Set's second weld and hull: EmitConvex's corners are already welded, convex and anticlockwise.
void SetConvex(b2PolygonShape& shape, const ShapeDesc& d);

// The z angle of a rotation in radians: where it turns the x axis, seen from above.
float ZAngle(Quat q);

// Where a new body for `object` starts. A non-finite position or rotation is logged, naming
// `component` and the object, and the object is put at the origin, unrotated, instead.
struct StartPose {
    Vec3 position;
    Quat rotation;
    float angle;
};
StartPose TakeStartPose(Object& object, std::string_view component);

} // namespace platform::physics
