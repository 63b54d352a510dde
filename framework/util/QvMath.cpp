/*
 * Implements angle, rotation, reflection and intersection helpers as pure functions on values; the
 * only shared data is the constant direction table. The collision code is layered: a ball against
 * a pole is reduced to two circles in a plane, which in turn uses the closest point on a line.
 * Angles pass through one normalising step that brings them into [-180, 180].
 */
#include "framework/util/QvMath.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kRad2Deg = 57.29578f;
} // namespace

// Order must follow the numeric values of Direction, because Direction2Vector uses the enum value
// as the index.
const std::array<platform::Vec3, 4> QvMath::dirList = {platform::Vec3{0, 0, 1}, platform::Vec3{1, 0, 0},
                                                       platform::Vec3{0, 0, -1}, platform::Vec3{-1, 0, 0}};

float QvMath::GetAxisValue(Vec3 v, Axis a) {
    switch (a) {
    case Axis::x:
        return v.x;
    case Axis::y:
        return v.y;
    case Axis::z:
        return v.z;
    }
    return 0;
}

// Ignores y. +z gives 90, +x gives 180, -z gives 270 wrapped to -90, and -x gives 0.
float QvMath::GetAngleY(Vec3 v) {
    return FixAngle(180 - GetAngle(v.x, v.z, false));
}

// With upIsZero false, the angle runs counterclockwise from +x; with true, it runs clockwise from
// +y. For (-1, 1), atan gives -45 and the dx < 0 step makes it 135; with upIsZero that becomes 90
// - 135 = -45.
float QvMath::GetAngle(float dx, float dy, bool upIsZero) {
    // A vertical direction is answered first, since dy / dx would divide by zero. A zero vector
    // takes the downward answer, -90 or -180.
    if (dx == 0) {
        if (!upIsZero) return dy > 0 ? 90.0f : -90.0f;
        return dy > 0 ? 0.0f : -180.0f;
    }
    float angle = std::atan(dy / dx) * kRad2Deg;
    if (dx < 0) angle += 180;
    if (dy < 0 && dx > 0) angle += 360;
    if (upIsZero) angle = 90 - angle;
    return FixAngle(angle);
}

// Both ends of the range are left alone, so 180 and -180 stay distinct although they mean the same
// direction.
float QvMath::FixAngle(float angle) {
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

// min and max must differ, as their difference is the divisor. They may be reversed: 3 between 5
// and 1 gives -2 / -4 = 0.5.
float QvMath::ProgressInIntervall(float value, float min, float max) {
    float p = (value - min) / (max - min);
    if (p > 1) p = 1;
    if (p < 0) p = 0;
    return p;
}

QvMath::Vec2 QvMath::RotateVector2d(Vec2 v, float degrees) {
    float r = degrees * kPi / 180;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Turns +x towards +z, so (1, 0, 0) by 90 gives (0, 0, 1). The height is dropped: y of the result
// is 0.
QvMath::Vec3 QvMath::RotateVectorY(Vec3 v, float degrees) {
    float r = degrees * kPi / 180;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.z * s, 0, v.x * s + v.z * c};
}

QvMath::Vec2 QvMath::Perpendicular(Vec2 v) {
    return RotateVector2d(v, 90);
}

QvMath::Vec2 QvMath::ReflectVector2(Vec2 move, Vec2 normal) {
    float len = normal.Length();
    // The normal may have any length. One of nearly zero length becomes a zero vector, which
    // returns the move unchanged. For move (1, -1) and normal (0, 2), n is (0, 1) and the result
    // is (1, 1).
    Vec2 n = len <= 0.00001f ? Vec2{} : normal / len;
    return move - n * (2 * Vec2::Dot(move, n));
}

float QvMath::Sin(float degrees) {
    return std::sin(degrees * kPi / 180);
}
float QvMath::Cos(float degrees) {
    return std::cos(degrees * kPi / 180);
}
float QvMath::Tan(float degrees) {
    return std::tan(degrees * kPi / 180);
}

QvMath::HitVector QvMath::FindIntersection(Vec2 b1, Vec2 b2, Vec2 w1, Vec2 w2) {
    Vec2 dB = b2 - b1, dW = w2 - w1;
    float q = dB.x * dW.y - dB.y * dW.x;
    HitVector hit;
    // Zero means parallel lines or a segment without length; the default hit reports inside as
    // false.
    if (q == 0) return hit;
    hit.time = ((b1.y - w1.y) * dW.x - (b1.x - w1.x) * dW.y) / q;
    float k = (dB.x * (b1.y - w1.y) - dB.y * (b1.x - w1.x)) / q;
    hit.position = w1 + dW * k;
    // Only the position along w1-w2 is tested. The caller must check time itself to know whether
    // the crossing lies between b1 and b2.
    hit.inside = k >= 0 && k <= 1;
    return hit;
}

// The area is signed: with y up, a counterclockwise unit square gives -1 and a clockwise one gives
// 1.
float QvMath::PolygonArea(std::span<const Vec2> points) {
    if (points.empty()) return 0;
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2& prev = points[i == 0 ? points.size() - 1 : i - 1];
        sum += (prev.x + p.x) * (prev.y - p.y);
    }
    return sum / 2;
}

// Works on the endless line, not the segment: for the line (0, 0)-(4, 0) and the point (6, 3) the
// result is (6, 0), beyond the end.
QvMath::Vec2 QvMath::ClosestPointonLine(float lx1, float ly1, float lx2, float ly2, float x0, float y0) {
    float a = ly2 - ly1, b = lx1 - lx2;
    float c1 = a * lx1 + b * ly1, c2 = -b * x0 + a * y0;
    float q = a * a + b * b;
    if (std::abs(q) <= 0.00001f) return {x0, y0};
    return {(a * c1 - b * c2) / q, (a * c2 + b * c1) / q};
}

// Slides the moving circle along its line of travel to the spot where it first touches the other.
// With radii 2 and 3, velocity (1, 0) from the origin and a still circle at (10, 3), p is (10, 0),
// back is sqrt(25 - 9) = 4, and the circle ends at (6, 0).
QvMath::Circle QvMath::DynamicCircleStaticCircleCollision(Circle moving, Circle still) {
    Vec2 p =
        ClosestPointonLine(moving.x, moving.y, moving.x + moving.vx, moving.y + moving.vy, still.x, still.y);
    float r = moving.radius + still.radius;
    float e2 = (still.x - p.x) * (still.x - p.x) + (still.y - p.y) * (still.y - p.y);
    float speed = std::sqrt(moving.vx * moving.vx + moving.vy * moving.vy);
    // A circle at rest has no path to be pushed back along: it stays where it is.
    if (e2 <= r * r && speed > 0) {
        float back = std::sqrt(r * r - e2);
        moving.didCollide = true;
        moving.x = p.x - back * moving.vx / speed;
        moving.y = p.y - back * moving.vy / speed;
    }
    return moving;
}

PosDir QvMath::BallCollidePole(PosDir posDir, float ballRadius, PolePos polePos) {
    // Only an axis matching +y counts as upright. Any other axis is treated as a pole lying along
    // x, seen in the z-y plane.
    Vec3 d = polePos.axis - Vec3{0, 1, 0};
    bool upright = d.SqrLength() < 1e-10f;
    Circle moving = upright ? Circle(posDir.pos.x, posDir.pos.z, posDir.dir.x, posDir.dir.z, ballRadius)
                            : Circle(posDir.pos.z, posDir.pos.y, posDir.dir.z, posDir.dir.y, ballRadius);
    Circle still = upright ? Circle(polePos.pos.x, polePos.pos.z, 0, 0, polePos.radius)
                           : Circle(polePos.pos.z, polePos.pos.y, 0, 0, polePos.radius);
    moving = DynamicCircleStaticCircleCollision(moving, still);
    // Copies back through the same axis mapping used to build the circles, so the two must change
    // together. The coordinate along the pole and the velocity stay as they were.
    if (upright) {
        posDir.pos.x = moving.x;
        posDir.pos.z = moving.y;
    } else {
        posDir.pos.z = moving.x;
        posDir.pos.y = moving.y;
    }
    posDir.didCollide = moving.didCollide;
    return posDir;
}
