/*
 * Declares the compass and geometry helpers with the small value types they pass around.
 * Directions are handled as quarter-turns numbered 0 to 3, so combining them is addition modulo 4,
 * and the same number indexes a table of unit vectors. Collision inputs are taken by value and the
 * moved copy is returned with its didCollide flag set on contact.
 */
#pragma once
// Angles in degrees, compass directions and small 2D geometry of the original game.
#include "platform/core/Math.h"

#include <array>
#include <span>

// The numbers are quarter-turns clockwise from Up. They index dirList and feed the arithmetic in
// QvMath, so they must stay 0 to 3 in this order.
enum class Direction { Up = 0, Right = 1, Down = 2, Left = 3 };
enum class Axis { x = 0, y = 1, z = 2 };

struct PosDir {
    platform::Vec3 pos;
    platform::Vec3 dir; // velocity
    bool didCollide = false;
    PosDir() = default;
    PosDir(platform::Vec3 p, platform::Vec3 d) : pos(p), dir(d) {}
};

// BallCollidePole reads pos, axis and radius but not height, so there the pole counts as endless.
struct PolePos {
    platform::Vec3 pos;
    platform::Vec3 axis;
    float height = 0;
    float radius = 0;
    PolePos() = default;
    PolePos(platform::Vec3 p, platform::Vec3 a, float h, float r) : pos(p), axis(a), height(h), radius(r) {}
};

class QvMath {
public:
    using Vec2 = platform::Vec2;
    using Vec3 = platform::Vec3;

    struct HitVector {
        bool inside = false;
        // Fraction of the way from b1 to b2: 0.5 is halfway, while values below 0 or above 1 lie
        // outside that segment.
        float time = 0;
        Vec2 position;
    };
    struct Circle {
        float x = 0, y = 0, vx = 0, vy = 0, radius = 0;
        bool didCollide = false;
        Circle() = default;
        Circle(float ax, float ay, float avx, float avy, float r)
            : x(ax), y(ay), vx(avx), vy(avy), radius(r) {}
    };

    static const std::array<Vec3, 4> dirList;

    static Direction OppositeDirection(Direction d) { return Wrap(static_cast<int>(d) + 2); }
    // Treats b as a turn applied to a: Right (1) plus Down (2) gives Left (3).
    static Direction AddDirection(Direction a, Direction b) {
        return Wrap(static_cast<int>(a) + static_cast<int>(b));
    }
    // Up minus Right is 0 - 1 + 4 = 3, which is Left.
    static Direction SubtractDirection(Direction a, Direction b) {
        return Wrap(static_cast<int>(a) - static_cast<int>(b) + 4);
    }
    static Vec3 Direction2Vector(Direction d) { return dirList[static_cast<size_t>(d)]; }
    // Gives 90 for Up, 180 for Right, -90 for Down and 0 for Left.
    static float Direction2Angle(Direction d) { return GetAngleY(Direction2Vector(d)); }
    static float GetAxisValue(Vec3 v, Axis a);
    static float GetAngleY(Vec3 v);
    static float GetAngle(float dx, float dy, bool upIsZero);
    static float FixAngle(float angle);
    static float ProgressInIntervall(float value, float min, float max);
    static Vec2 RotateVector2d(Vec2 v, float degrees);
    static Vec3 RotateVectorY(Vec3 v, float degrees);
    static Vec2 Perpendicular(Vec2 v);
    static Vec2 ReflectVector2(Vec2 move, Vec2 normal);
    static float Sin(float degrees);
    static float Cos(float degrees);
    static float Tan(float degrees);
    static HitVector FindIntersection(Vec2 b1, Vec2 b2, Vec2 w1, Vec2 w2);
    static float PolygonArea(std::span<const Vec2> points);
    static Vec2 ClosestPointonLine(float lx1, float ly1, float lx2, float ly2, float x0, float y0);
    static Circle DynamicCircleStaticCircleCollision(Circle moving, Circle still);
    static PosDir BallCollidePole(PosDir posDir, float ballRadius, PolePos polePos);

private:
    // The remainder of a negative int is negative in C++, so 4 is added before the second
    // remainder: -1 becomes 3.
    static Direction Wrap(int v) { return static_cast<Direction>(((v % 4) + 4) % 4); }
};
