#pragma once
// A soldier's steering for the level-end raid: a constant force toward its target building while
// that stands, a retarget call once it falls, and one arrival call on touching any raid building.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <functional>

namespace platform::physics {
class ConstantForce2D;
}

namespace Raid {

class RaidBuildingInfo;
class RaidBuildingView;

class RaidGuy final : public platform::Component, public platform::physics::IContactListener {
public:
    using ReachedFn = std::function<void(RaidBuildingView&, RaidGuy&)>;

    void SetTarget(RaidBuildingInfo* target, platform::physics::ConstantForce2D* force, float speed,
                   ReachedFn onReached, std::function<void()> onNeedRetarget);
    void ResetTarget();
    RaidBuildingInfo* TargetBuilding() const { return m_Target; }
    float Speed() const { return m_Speed; }

    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter2D(const platform::physics::Collision2D& collision) override;
    // The contact rule, for a touched object (its building view or an ancestor's).
    void Touched(platform::Object& other);

private:
    RaidBuildingInfo* m_Target = nullptr;
    platform::Handle<platform::physics::ConstantForce2D> m_Force;
    float m_Speed = 0;
    ReachedFn m_OnReached;
    std::function<void()> m_OnNeedRetarget;
};

} // namespace Raid
