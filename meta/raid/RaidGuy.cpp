/*
 * Steers a soldier by setting a constant force toward its target on each update, and reports
 * arrival or a fallen target through callbacks. SetTarget enables the component; touching a
 * building disables it, which drops the target, so after an arrival a new SetTarget is needed
 * before steering resumes.
 */
#include "meta/raid/RaidGuy.h"

#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidBuildingView.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConstantForce2D.h"

#include <cmath>

namespace Raid {

void RaidGuy::SetTarget(RaidBuildingInfo* target, platform::physics::ConstantForce2D* force, float speed,
                        ReachedFn onReached, std::function<void()> onNeedRetarget) {
    m_Target = target;
    m_Force = platform::Handle<platform::physics::ConstantForce2D>(force);
    m_Speed = speed;
    m_OnReached = std::move(onReached);
    m_OnNeedRetarget = std::move(onNeedRetarget);
    SetEnabled(true);
}

void RaidGuy::ResetTarget() {
    m_Target = nullptr;
    m_Force.Reset();
    m_OnReached = nullptr;
}

void RaidGuy::OnDisable() {
    // A pooled soldier comes back in a later level whose raid has dropped this target.
    ResetTarget();
}

void RaidGuy::Update() {
    if (!m_Target) return;
    if (m_Target->Hp() > 0) {
        auto* force = m_Force.Get();
        RaidBuildingView* view = m_Target->BuildingController();
        if (!force || !view) return;
        const platform::Vec3 d =
            view->GetObject().GetTransform().Position() - GetObject().GetTransform().Position();
        // Only x and y count. Dividing by the length gives the force the size of m_Speed at any
        // distance: an offset of (3, 4) at speed 10 gives (6, 8). A near-zero length gives no
        // force instead of a division by zero.
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        force->SetForce(length < 0.00001f ? platform::Vec2{0, 0}
                                          : platform::Vec2{d.x / length * m_Speed, d.y / length * m_Speed});
        return;
    }
    // The callback may remove this component; keep it alive for the call.
    std::function<void()> retarget = m_OnNeedRetarget;
    if (retarget) retarget();
}

void RaidGuy::OnCollisionEnter2D(const platform::physics::Collision2D& collision) {
    if (collision.otherCollider) Touched(collision.OtherObject());
}

void RaidGuy::Touched(platform::Object& other) {
    if (!Enabled()) return;
    RaidBuildingView* view = other.GetComponentInParent<RaidBuildingView>();
    if (!view) return;
    // Copied first because disabling runs OnDisable, which clears m_OnReached. Disabling before
    // the call also lets the callback set a new target that stays enabled.
    ReachedFn reached = m_OnReached;
    SetEnabled(false);
    if (reached) reached(*view, *this);
}

} // namespace Raid
