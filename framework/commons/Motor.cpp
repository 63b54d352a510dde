/*
 * Drives an object along a direction with a linear speed ramp, optionally turning it to face that
 * way. Move stores a unit direction and a target rotation, and Step later applies them. Step runs
 * from FixedUpdate when Awake found a Rigidbody2D and from Update otherwise, never both. The
 * quaternion helpers above the class methods build the facing and limit the turn per step.
 */
#include "framework/commons/Motor.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace LudrekVantorel::Commons::Miscellaneous {

using platform::Quat;
using platform::Vec3;

namespace {

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The cross product gives the turn axis and the dot product its angle: straight up yields cosine 0
// and axis (-1, 0, 0), a 90-degree turn. Opposite vectors have no cross product, so the y axis is
// used.
Quat FromToForward(Vec3 to) {
    const Vec3 forward{0, 0, 1};
    const float cosine = Vec3::Dot(forward, to);
    if (cosine < -0.999999f) return Quat::AngleAxis(180, {0, 1, 0});
    const Vec3 axis = Vec3::Cross(forward, to);
    return Quat::AngleAxis(std::acos(std::clamp(cosine, -1.0f, 1.0f)) * platform::Rad2Deg, axis);
}

// Looks along `forward` (unit length) with the world up; straight up or down, where up gives no
// roll, it is the shortest turn from the forward axis.
Quat LookRotation(Vec3 forward) {
    const Vec3 up{0, 1, 0};
    Vec3 right = Vec3::Cross(up, forward);
    // A vertical forward is parallel to up, leaving no usable right vector to normalize.
    if (right.SqrLength() < 1e-10f) return FromToForward(forward);
    right = right.Normalized();
    const Vec3 u = Vec3::Cross(forward, right);
    // Columns right, u, forward of the rotation matrix, to a quaternion.
    const float m00 = right.x, m01 = u.x, m02 = forward.x;
    const float m10 = right.y, m11 = u.y, m12 = forward.y;
    const float m20 = right.z, m21 = u.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // The branches pick a large quaternion component to divide by, which keeps s away from zero.
    // Forward (1, 0, 0) has trace 1 and gives y and w of about 0.707, a quarter turn about y.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0) { // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(angle);
    // Nearly equal inputs would divide by almost zero below.
    if (sine < 1e-6f) return b;
    const float wa = std::sin((1 - t) * angle) / sine, wb = std::sin(t * angle) / sine;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

// The dot product is the cosine of half the angle, hence the doubling, and its sign is dropped
// because q and -q are the same rotation. Rotations 90 degrees apart with a limit of 9 blend at t
// = 0.1.
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float cosine = std::fabs(Dot(from, to));
    if (cosine > 0.999999f) return to;
    const float angle = 2 * std::acos(std::min(cosine, 1.0f)) * platform::Rad2Deg;
    if (angle <= maxDegrees) return to;
    if (maxDegrees <= 0) return from;
    return Slerp(from, to, maxDegrees / angle);
}

} // namespace

void Motor::Awake() {
    _rb = GetComponent<platform::physics::Rigidbody2D>();
    _hasRigidBody = static_cast<bool>(_rb);
    // Starting from the present rotation means no turning happens until Move sets a direction.
    _targetRot = GetTransform().Rotation();
    Validate();
}

void Motor::SetSpeed(float v) {
    _speed = std::max(v, 0.0f);
}
void Motor::SetSecondsToSpeed(float v) {
    _secondsToSpeed = std::max(v, 0.0f);
}
void Motor::SetSecondsToStop(float v) {
    _secondsToStop = std::max(v, 0.0f);
}

void Motor::Validate() {
    SetSpeed(_speed);
    SetSecondsToSpeed(_secondsToSpeed);
    SetSecondsToStop(_secondsToStop);
}

// Length does not affect speed: (3, 4, 0) becomes (0.6, 0.8, 0). A near-zero vector clears the
// direction but keeps the last facing.
void Motor::Move(Vec3 dir) {
    const float length = dir.Length();
    _currentDir = length > 1e-5f ? dir / length : Vec3{};
    if (length > 1e-5f) _targetRot = LookRotation(_currentDir);
    _accelerating = true;
}

// The body is two-dimensional, so depth comes from the transform.
Vec3 Motor::Position() const {
    const Vec3 p = GetTransform().Position();
    if (auto* body = _rb.Get()) return Vec3{body->Position(), p.z};
    return p;
}

Quat Motor::Rotation() const {
    return GetTransform().Rotation();
}

void Motor::Update() {
    if (!_hasRigidBody) Step(GetEngine().GetTime().DeltaTime());
}

void Motor::FixedUpdate() {
    if (_hasRigidBody) Step(GetEngine().GetTime().DeltaTime());
}

void Motor::Step(float dt) {
    platform::Transform& t = GetTransform();
    Vec3 direction = _currentDir;
    if (_forwardAllign) {
        // The limit is in degrees per step and is not scaled by dt. Turning precedes GetForward so
        // that movement uses the new facing.
        t.SetRotation(RotateTowards(t.Rotation(), _targetRot, _maxDegreesDelta));
        if (_moveAlongForward) direction = GetForward();
    }

    // With speed 6 and 2 seconds to reach it, a dt of 0.5 adds 1.5. A time of 0 switches at once
    // and avoids the division.
    if (_accelerating)
        _currentSpeed = _secondsToSpeed > 0 ? _currentSpeed + _speed / _secondsToSpeed * dt : _speed;
    else
        _currentSpeed = _secondsToStop > 0 ? _currentSpeed - _speed / _secondsToStop * dt : 0;
    // Also applies a lowered _speed immediately; the bounds are valid because the setters keep
    // _speed at 0 or more.
    _currentSpeed = std::clamp(_currentSpeed, 0.0f, _speed);

    const Vec3 from = Position();
    const Vec3 moved = from + direction * (_currentSpeed * dt);
    const Vec3 to{_freezePositionX ? from.x : moved.x, _freezePositionY ? from.y : moved.y,
                  _freezePositionZ ? from.z : moved.z};
    platform::physics::Rigidbody2D* body = _rb.Get();
    if (!body) {
        t.SetPosition(to);
        return;
    }
    body->MovePosition(to.xy());
    // x and y are read back from the transform so that writing z does not put the body's pending
    // move in twice.
    if (to.z != from.z) t.SetPosition({t.Position().x, t.Position().y, to.z});
}

} // namespace LudrekVantorel::Commons::Miscellaneous
