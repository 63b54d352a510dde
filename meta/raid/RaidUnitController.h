#pragma once
// A unit of the stand-alone raid: pushed toward its building by a constant force (or, on a
// template without a body, moved at `speed` units per second), turning to face
// where it goes, and, once close (or after 6 s), tweened onto the building, when it reports
// that it arrived. Pooled: Clear makes it ready for another flight.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class FeedbackData;

namespace platform::physics {
class ConstantForce2D;
class Rigidbody2D;
} // namespace platform::physics

namespace Raid {

class RaidUnitController final : public platform::Component {
public:
    static constexpr platform::Vec2 DefaultDir{0, 1};
    static constexpr float AttackDistance = 1.8f;
    static constexpr float kMaxFlightSeconds = 6.0f;
    static constexpr float kTurnDegreesPerSecond = 270.0f;

    // Template values.
    float speed = 20;
    platform::Handle<platform::Object> rotationRoot;

    void Init(platform::Object& target);
    void Clear();
    platform::Object* Target() const { return m_Target.Get(); }
    bool IsOnTarget() const { return m_IsOnTarget; }

    Qor::Event<RaidUnitController&>& OnSpawned() { return m_OnSpawned; }
    Qor::Event<RaidUnitController&>& OnComplete() { return m_OnComplete; }

    void Awake() override;
    void Update() override;

private:
    void ReachTarget();
    void Turn(platform::Vec2 moved);

    platform::Handle<platform::physics::ConstantForce2D> m_Force;
    platform::Handle<platform::physics::Rigidbody2D> m_Body;
    platform::Handle<platform::Object> m_Target;
    bool m_IsOnTarget = false;
    platform::Vec3 m_LastPos;
    double m_StartTime = 0;
    float m_Facing = 0;
    Qor::Event<RaidUnitController&> m_OnSpawned;
    Qor::Event<RaidUnitController&> m_OnComplete;
};

// The unit's sounds: its launch plays the spawn and charge feedbacks.
class RaidUnitViewController final : public platform::Component {
public:
    platform::Handle<RaidUnitController> unitController;
    ::FeedbackData* spawnFeedback = nullptr;
    ::FeedbackData* chargeFeedback = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Token = 0;
};

} // namespace Raid
