#pragma once
// Accelerates its object along a direction up to a top speed, brakes to rest on Stop, and can
// turn it toward the direction by a bounded angle per step.
//
// Without a Rigidbody2D on the object it moves the transform each frame. With one it moves the
// body each physics step by a kinematic move (x and y; z, which the 2D body leaves alone, goes
// on the transform), so that what stands in the way is pushed. Rotation always lives on the
// transform: a 2D body turns only about z.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::physics {
class Rigidbody2D;
}

namespace LudrekVantorel::Commons::Miscellaneous {

class Motor : public platform::Component {
public:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // A direction of length 1e-5 or less stops moving but keeps the facing; speed still rises.
    void Move(platform::Vec3 dir);
    void Stop() { _accelerating = false; }

    float Speed() const { return _speed; }
    float SecondsToSpeed() const { return _secondsToSpeed; }
    float SecondsToStop() const { return _secondsToStop; }
    bool ForwardAllign() const { return _forwardAllign; }
    // Negatives become 0.
    void SetSpeed(float v);
    void SetSecondsToSpeed(float v);
    void SetSecondsToStop(float v);
    void SetForwardAllign(bool on) { _forwardAllign = on; }
    // Clamps the editor values as the setters do; the template reader calls it after reading.
    void Validate();

    platform::Vec3 Position() const;
    platform::Quat Rotation() const;
    platform::Vec3 GetForward() const { return Rotation() * platform::Vec3{0, 0, 1}; }
    float CurrentSpeed() const { return _currentSpeed; }
    platform::Vec3 CurrentDirection() const { return _currentDir; }
    bool HasRigidBody() const { return _hasRigidBody; }

    // Editor fields.
    float _speed = 0;
    float _secondsToSpeed = 0;
    float _secondsToStop = 0;
    bool _forwardAllign = false;
    bool _moveAlongForward = false;
    float _maxDegreesDelta = 0; // per update step, not per second
    bool _freezePositionX = false, _freezePositionY = false, _freezePositionZ = false;

private:
    void Step(float dt);

    bool _accelerating = false;
    float _currentSpeed = 0;
    platform::Vec3 _currentDir;
    platform::Handle<platform::physics::Rigidbody2D> _rb;
    bool _hasRigidBody = false;
    platform::Quat _targetRot;
};

} // namespace LudrekVantorel::Commons::Miscellaneous
