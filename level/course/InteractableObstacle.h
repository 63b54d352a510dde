#pragma once
// The body and touch detector of a course obstacle. Its behaviours (ObstacleBehaviour) hear
// OnInit at every arming and OnGuyTouch when an own unit touches the body: once when contact
// begins and again every kTouchInterval of game time while it lasts (Box2D has no contact-stay
// call, so open contacts are polled each physics step).
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <vector>

namespace platform::physics {
class Rigidbody2D;
}
namespace Crowd {
class IGuyController;
}

// One unit in contact with an obstacle.
struct CollisionTouch {
    CollisionTouch(platform::Object* target, platform::physics::Collider2D* collider, float lastTouchTime);
    void Dispose();

    platform::Handle<platform::Object> target;
    platform::Handle<platform::physics::Collider2D> collider;
    float lastTouchTime = 0;
};

class InteractableObstacle final : public platform::Component,
                                   public platform::physics::IContactListener,
                                   public IInitializable {
public:
    static constexpr float kTouchInterval = 0.25f;

    Qor::Event<> OnInit;
    Qor::Event<Crowd::IGuyController&> OnGuyTouch;

    // The obstacle's body on this object, found on first use; none when the object has none.
    platform::physics::Rigidbody2D* Body();
    // Units in contact now, one entry each.
    const std::vector<CollisionTouch>& Touches() const { return _touches; }

    void Init() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const platform::physics::Collision2D& collision) override;
    void OnCollisionExit2D(const platform::physics::Collision2D& collision) override;

private:
    bool IsGuy(const platform::Object& object) const { return object.Layer() == _guyLayer; }
    void RaiseTouch(platform::physics::Collider2D& collider);
    float Now() const;

    platform::Handle<platform::physics::Rigidbody2D> _body;
    int _guyLayer = 0;
    std::vector<CollisionTouch> _touches;
    // Colliders due for a repeated touch this step, gathered first: a touch may kill the unit
    // and end its contact, which changes _touches.
    std::vector<platform::Handle<platform::physics::Collider2D>> _due;
};
