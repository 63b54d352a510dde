/*
 * Turns physics contacts into touch events for the obstacle's behaviours. Contact begin adds an
 * entry to _touches and raises a touch at once, contact end removes the entry, and FixedUpdate
 * repeats the touch for entries whose interval has passed. Units are recognised by layer first and
 * then resolved through the pool manager, so a collider the pool does not know raises nothing.
 */
#include "level/course/InteractableObstacle.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>

using platform::physics::Collider2D;
using platform::physics::Collision2D;
using platform::physics::Rigidbody2D;

namespace {
constexpr size_t kExpectedTouches = 32;
}

CollisionTouch::CollisionTouch(platform::Object* target_, Collider2D* collider_, float lastTouchTime_)
    : target(target_), collider(collider_), lastTouchTime(lastTouchTime_) {}

void CollisionTouch::Dispose() {
    target.Reset();
    collider.Reset();
    lastTouchTime = 0;
}

Rigidbody2D* InteractableObstacle::Body() {
    if (!_body) _body = GetComponent<Rigidbody2D>();
    return _body.Get();
}

void InteractableObstacle::Awake() {
    // The layer number is looked up by name, with the built-in constant as the fallback.
    _guyLayer = platform::physics::LayerFromName("Guy").value_or(platform::physics::LayerNumber::Guy);
    _touches.reserve(kExpectedTouches);
    _due.reserve(kExpectedTouches);
    if (Rigidbody2D* body = Body()) {
        // A kinematic body is not pushed by the units that hit it; it moves only when its velocity
        // or position is set.
        body->SetType(platform::physics::BodyType::Kinematic);
        body->SetGravityScale(0);
    } else {
        platform::log::Errorf("InteractableObstacle on '{}': no Rigidbody2D on the object",
                              GetObject().Path());
    }
}

void InteractableObstacle::Start() {
    OnInit.Raise();
}

void InteractableObstacle::Init() {
    OnInit.Raise();
}

float InteractableObstacle::Now() const {
    return static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

void InteractableObstacle::RaiseTouch(Collider2D& collider) {
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    if (!pools) return;
    if (Crowd::IGuyController* guy = pools->GetGuyForCollider(collider)) OnGuyTouch.Raise(*guy);
}

void InteractableObstacle::OnCollisionEnter2D(const Collision2D& collision) {
    platform::Object& other = collision.OtherObject();
    if (!IsGuy(other)) return;
    auto known =
        std::ranges::find_if(_touches, [&](const CollisionTouch& t) { return t.target.Get() == &other; });
    // Entries are per object, so a second contact of the same unit adds none and leaves its timer
    // alone, yet still raises a touch. The entry is stored before the event, because a listener
    // may kill the unit and end the contact.
    if (known == _touches.end()) _touches.emplace_back(&other, collision.otherCollider, Now());
    RaiseTouch(*collision.otherCollider);
}

void InteractableObstacle::OnCollisionExit2D(const Collision2D& collision) {
    platform::Object& other = collision.OtherObject();
    if (!IsGuy(other)) return;
    auto known =
        std::ranges::find_if(_touches, [&](const CollisionTouch& t) { return t.target.Get() == &other; });
    if (known == _touches.end()) return;
    known->Dispose();
    _touches.erase(known);
}

void InteractableObstacle::FixedUpdate() {
    const float now = Now();
    _due.clear();
    for (CollisionTouch& touch : _touches) {
        // After a touch at 1.0 s, the next comes on the first physics step at or after 1.25 s.
        if (!touch.collider || now - touch.lastTouchTime < kTouchInterval) continue;
        // Counted from this step and not from the ideal time, so late steps do not cause a burst
        // of catch-up touches.
        touch.lastTouchTime = now;
        _due.push_back(touch.collider);
    }
    // Each handle is checked again here, since an earlier touch in this loop may have destroyed a
    // later collider.
    for (const auto& collider : _due)
        if (Collider2D* c = collider.Get()) RaiseTouch(*c);
}

void InteractableObstacle::OnDestroy() {
    for (CollisionTouch& touch : _touches)
        touch.Dispose();
    _touches.clear();
    _touches.shrink_to_fit();
}
