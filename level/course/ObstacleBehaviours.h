#pragma once
// The six things an obstacle does when armed or touched: shove, kill, lock, slide along a rail,
// turn and tilt. Moving ones move their kinematic body by velocity (MovePosition/MoveRotation)
// so that what stands in the way is pushed, and stop where they are at the first touch (the
// default _disableOnGuyTouch) until armed again.
#include "level/course/ObstacleBehaviour.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::render {
class MeshRenderer;
}

// Sets the touching unit's velocity away from the behaviour, scaled by `force`.
class ObstacleAddForce final : public ObstacleBehaviour {
public:
    float force = 25.0f;

protected:
    void OnInit() override {}
    void OnGuyTouch(Crowd::IGuyController& touched) override;
};

class ObstacleKiller final : public ObstacleBehaviour {
protected:
    void OnInit() override {}
    void OnGuyTouch(Crowd::IGuyController& touched) override;
};

// Freezes its body at the first touch, turns its renderers to the locked colour and bounces
// its animation target down from _maxScale to its rest scale.
class ObstacleLocker final : public ObstacleBehaviour {
public:
    // Left clear so that the locking touch keeps the component running and the bounce plays.
    ObstacleLocker() { _disableOnGuyTouch = false; }

    platform::Color _unlockedColor{1, 1, 1, 1};
    platform::Color _lockedColor{1, 1, 1, 1};
    std::vector<platform::Handle<platform::render::MeshRenderer>> _renderers;
    platform::Handle<platform::Object> _animationTarget;
    platform::Vec3 _scaleOffset{};
    float _animationSeconds = 0.5f;

    bool Locked() const { return _locked; }

    void Awake() override;
    void Update() override;

protected:
    void OnInit() override;
    void OnGuyTouch(Crowd::IGuyController& touched) override;

private:
    void Tint(platform::Color color);

    platform::Vec3 _restScale{1, 1, 1};
    platform::Vec3 _maxScale{1, 1, 1};
    float _timePassed = 0;
    bool _locked = false;
};

// Slides its body back and forth along a straight path of _pathLenght through the behaviour's
// position, turned by _pathRotation degrees: one round trip every 2 x _pathTravelSeconds.
class ObstacleMover final : public ObstacleBehaviour {
public:
    float _pathTravelSeconds = 2.0f;
    float _pathLenght = 2.0f;
    float _pathRotation = 0;
    float _startingPathPercentage = 0;
    platform::Handle<platform::Object> _rail;

    platform::Vec2 StartPos() const { return _startPos; }
    platform::Vec2 EndPos() const { return _endPos; }

    void Awake() override;
    void FixedUpdate() override;

protected:
    void OnInit() override;
    void OnGuyTouch(Crowd::IGuyController&) override {}

private:
    void PlaceRail();

    platform::Vec2 _startPos{};
    platform::Vec2 _endPos{};
    float _timePassed = 0;
};

class ObstacleRotator final : public ObstacleBehaviour {
public:
    float _degreesPerSecond = 90.0f;

    void Awake() override;
    void FixedUpdate() override;

protected:
    void OnInit() override;
    void OnGuyTouch(Crowd::IGuyController&) override {}

private:
    float _startingRot = 0;
};

// Swings its body from -_amplitude/2 to +_amplitude/2 degrees about its starting rotation and
// back, _swingSeconds each way, in phase with the game clock.
class ObstacleTilter final : public ObstacleBehaviour {
public:
    float _amplitude = 30.0f;
    float _swingSeconds = 1.0f;

    // The tilt at a game time, in degrees from the starting rotation.
    static float TiltAt(float amplitude, float swingSeconds, float gameTime);

    void Awake() override;
    void FixedUpdate() override;

protected:
    void OnInit() override;
    void OnGuyTouch(Crowd::IGuyController&) override {}

private:
    float _startingRot = 0;
};
