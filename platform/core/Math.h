/*
 * Supplies the arithmetic that positions and rotations go through. The types are plain values with
 * no shared state, so operations hand back new values and the compound operators are built from
 * the binary ones. AngleAxis turns degrees into a quaternion, Euler chains three of those, and
 * multiplying a quaternion by a Vec3 applies the rotation. The rotation formulas hold for unit
 * quaternions, so a quaternion that has drifted through repeated products needs Normalized first.
 */
#pragma once
// Small value types for positions, rotations and colours. Rotations are unit quaternions;
// angles at the boundaries are in degrees, as content authors write them.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison by component, with no tolerance: results reached by different roundings can
    // differ, and a NaN component makes a value unequal to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when distances are merely compared; compare it with a squared limit,
    // so 25 for a radius of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    // The result has length 1 or is the zero vector. Lengths up to 1e-6 give zero instead of
    // dividing by almost nothing, and a NaN length fails the comparison and gives zero too.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? *this / l : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    // Explicit, so that a Vec2 does not slip into 3D arithmetic with an unintended z of 0.
    constexpr explicit Vec3(Vec2 v, float az = 0) : x(v.x), y(v.y), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping
    // them gives (0,0,-1).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10 a t of 0.5 gives 5, and a t of 1.5 runs past the end to 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// A default colour is opaque white, so multiplying by it changes nothing.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Alpha is blended like the other channels and t is not clamped, so a t outside 0..1 can leave
    // the range of the two colours.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

struct Quat {
    // w starts at 1, which makes the default value the identity rotation and not an all-zero
    // quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        // A quaternion holds half the angle, hence 360 where a plain conversion to radians divides
        // by 180. For 90 degrees half is pi/4, and about the y axis the result is (0, 0.707, 0,
        // 0.707).
        float half = degrees * std::numbers::pi_v<float> / 360.0f;
        // The axis may have any usable length, since it is normalized here before the sine scales
        // it.
        Vec3 n = axis.Normalized() * std::sin(half);
        return {n.x, n.y, n.z, std::cos(half)};
    }
    // Applied z, then x, then y, the usual order of engines with a y-up world.
    static Quat Euler(Vec3 degrees) {
        // In a product the right-hand rotation acts first, so the written order y, x, z is the
        // reverse of the order of application. Swapping factors gives a different rotation.
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }
    Vec3 EulerAngles() const;

    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        // Shorter form of q * v * inverse(q), valid for unit length only. With 90 degrees about y
        // and v = (1,0,0), t is (0,0,-1.414), t * w adds (0,0,-1), the last cross product adds
        // (-1,0,0), and the sum is (0,0,-1).
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length; no division is made for other
    // lengths.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion too short to hold a direction becomes the identity, so the result can still
        // be used as a rotation.
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
};

// Column-major 4x4 matrix, as GL expects it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another, so At(1, 3) is m[13]. Neither index is checked; both must be
    // in 0..3.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    // a * b for two affine matrices (last row 0 0 0 1, as every transform's is): the same bits as
    // the full product for finite values, without the products that only add zeros.
    static Mat4 MultiplyAffine(const Mat4& a, const Mat4& b);
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;

// False when either component is NaN or infinite.
inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace platform
