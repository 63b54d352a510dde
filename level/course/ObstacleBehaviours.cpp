/*
 * Implements the reactions that ObstacleBehaviour dispatches through OnInit and OnGuyTouch. The
 * one-off effects act on the touching unit or on the obstacle's body directly, while the moving
 * ones drive the body from FixedUpdate. Awake records rest values such as scale and rotation,
 * which OnInit or the animation returns to later. Overrides of Awake call the base first, because
 * it resolves the obstacle that ObstacleBody depends on.
 */
#include "level/course/ObstacleBehaviours.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "shell/flow/CrowdContracts.h"

#include <cmath>
#include <numbers>

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;
using platform::Vec2;
using platform::Vec3;
using platform::physics::Rigidbody2D;

namespace {

// Counter-clockwise for positive angles.
Vec2 RotateAround(Vec2 point, Vec2 pivot, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // The offset from the pivot is turned, then added back: (1, 0) about the origin by 90 degrees
    // gives (0, 1).
    const Vec2 d = point - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

Vec2 XY(Vec3 v) {
    return {v.x, v.y};
}

float GameTime(const platform::Component& c) {
    return static_cast<float>(c.GetEngine().GetTime().TimeSinceStart());
}

float StepTime(const platform::Component& c) {
    return c.GetEngine().GetTime().DeltaTime();
}

} // namespace

void ObstacleAddForce::OnGuyTouch(Crowd::IGuyController& touched) {
    Rigidbody2D* body = touched.GuyObject().GetComponent<Rigidbody2D>();
    if (!body) return;
    const Vec3 away = touched.Position() - GetTransform().Position();
    // The offset is not normalised, so a unit touching farther from the centre leaves faster: with
    // force 25 an offset of (0.2, 0) gives a velocity of (5, 0). The old velocity is replaced, not
    // added to.
    body->SetVelocity(Vec2{away.x, away.y} * force);
}

void ObstacleKiller::OnGuyTouch(Crowd::IGuyController& touched) {
    touched.Die(true, false);
}

void ObstacleLocker::Awake() {
    ObstacleBehaviour::Awake();
    // Read once, before any bounce has changed the scale. Without a target the rest scale stays at
    // 1.
    if (platform::Object* target = _animationTarget.Get()) _restScale = target->GetTransform().LocalScale();
    _maxScale = _restScale + _scaleOffset;
}

void ObstacleLocker::Tint(platform::Color color) {
    for (const auto& handle : _renderers)
        if (platform::render::MeshRenderer* r = handle.Get()) r->SetTint(color);
}

void ObstacleLocker::OnInit() {
    if (Rigidbody2D* body = ObstacleBody()) {
        body->SetConstraints(platform::physics::constraints::None);
        const platform::Transform* parent = GetTransform().Parent();
        // The rest point is the parent's position, or the behaviour's own when it has no parent.
        body->SetPosition(XY(parent ? parent->Position() : GetTransform().Position()));
    }
    // Starting the timer at its end keeps the bounce from playing on arming; only a touch sets it
    // back to zero.
    _timePassed = _animationSeconds;
    Tint(_unlockedColor);
    _locked = false;
}

void ObstacleLocker::OnGuyTouch(Crowd::IGuyController&) {
    // The component stays subscribed and enabled after locking, so later touches still arrive
    // here. Without this check each would restart the bounce.
    if (_locked) return;
    _locked = true;
    _timePassed = 0;
    Tint(_lockedColor);
    if (Rigidbody2D* body = ObstacleBody()) body->SetConstraints(platform::physics::constraints::FreezeAll);
}

void ObstacleLocker::Update() {
    _timePassed += StepTime(*this);
    // The timer keeps growing past the end, which leaves the target's scale alone until the next
    // lock.
    if (_timePassed > _animationSeconds) return;
    platform::Object* target = _animationTarget.Get();
    if (!target) return;
    target->GetTransform().SetLocalScale(Interpolate::Between(_maxScale, _restScale)
                                             .In(_animationSeconds)
                                             .WithEase(Ease::EaseOutBounce)
                                             .At(_timePassed, false));
}

void ObstacleMover::Awake() {
    ObstacleBehaviour::Awake();
    if (platform::Object* rail = _rail.Get()) {
        rail->SetActive(true);
        // The rail is shown centred on its parent's origin and stretched to the path length, so it
        // covers the whole slide.
        rail->GetTransform().SetLocalPosition({0, 0, -0.1f});
        rail->GetTransform().SetLocalScale({_pathLenght, 0.25f, 1});
        PlaceRail();
    }
}

void ObstacleMover::PlaceRail() {
    if (platform::Object* rail = _rail.Get())
        rail->GetTransform().SetLocalEulerAngles({0, 0, -_pathRotation});
}

void ObstacleMover::OnInit() {
    Rigidbody2D* body = ObstacleBody();
    const Vec2 pivot = XY(GetTransform().Position());
    if (body) body->SetPosition(pivot);
    const Vec2 half{_pathLenght / 2, 0};
    // Positive _pathRotation turns the path clockwise. With length 2, rotation 90 and the pivot at
    // the origin, the start is (0, 1) and the end (0, -1).
    _startPos = RotateAround(pivot - half, pivot, -_pathRotation);
    _endPos = RotateAround(pivot + half, pivot, -_pathRotation);
    if (body)
        body->SetPosition(_startPos +
                          (_endPos - _startPos).Normalized() * (_startingPathPercentage * _pathLenght));
    // The starting share is a fraction from 0 to 1, applied to distance and time alike so that the
    // first step carries on from the placed position. With length 2, 2 seconds and 0.25, the body
    // starts 0.5 along the path with 0.5 seconds on the timer.
    _timePassed = _pathTravelSeconds * _startingPathPercentage;
    PlaceRail();
}

void ObstacleMover::FixedUpdate() {
    // The mover counts its own time instead of reading the game clock, so each arming restarts the
    // slide at its chosen point.
    _timePassed += StepTime(*this);
    Rigidbody2D* body = ObstacleBody();
    if (!body) return;
    body->MovePosition(Interpolate::Between(_startPos, _endPos)
                           .In(_pathTravelSeconds)
                           .WithExtraLoops(1, LoopMode::Reverse)
                           .At(_timePassed, true));
}

void ObstacleRotator::Awake() {
    ObstacleBehaviour::Awake();
    // Kept because FixedUpdate turns the body from its current rotation, which would otherwise
    // carry over into the next arming.
    if (Rigidbody2D* body = ObstacleBody()) _startingRot = body->Rotation();
}

void ObstacleRotator::OnInit() {
    if (Rigidbody2D* body = ObstacleBody()) body->SetRotation(_startingRot);
}

void ObstacleRotator::FixedUpdate() {
    // Speed times step time gives the turn for this step: 90 degrees per second over 0.02 seconds
    // is 1.8 degrees.
    if (Rigidbody2D* body = ObstacleBody())
        body->MoveRotation(body->Rotation() + _degreesPerSecond * StepTime(*this));
}

// Amplitude is the full width of the swing, not the reach to one side: 30 with a 1 second swing
// gives -15 at time 0, +15 at 1 and -15 again at 2.
float ObstacleTilter::TiltAt(float amplitude, float swingSeconds, float gameTime) {
    return Interpolate::Between(-amplitude / 2, amplitude / 2)
        .In(swingSeconds)
        .WithExtraLoops(1, LoopMode::Reverse)
        .At(gameTime, true);
}

void ObstacleTilter::Awake() {
    ObstacleBehaviour::Awake();
    if (Rigidbody2D* body = ObstacleBody()) _startingRot = body->Rotation();
}

void ObstacleTilter::OnInit() {
    // This holds only until the next physics step, which puts the body at whatever tilt the game
    // clock calls for.
    if (Rigidbody2D* body = ObstacleBody()) body->SetRotation(_startingRot);
}

void ObstacleTilter::FixedUpdate() {
    // The swing is an angle, not a speed: it is not scaled by the step time.
    if (Rigidbody2D* body = ObstacleBody())
        body->MoveRotation(_startingRot + TiltAt(_amplitude, _swingSeconds, GameTime(*this)));
}
