#pragma once
// An ambient walker of the castle scene: it steps between neighbouring waypoints of a chain,
// waits a random while, and walks on. It changes nothing in the game.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <functional>
#include <vector>

namespace platform::tween {
class Animator;
}

namespace Castle {

class CastleVillager final : public platform::Component {
public:
    platform::Handle<platform::Object> movementRoot, waypointsRoot;
    platform::Vec2 walkSpeed{0.3f, 0.5f}; // step duration per squared unit of distance
    platform::Vec2 waitTime{1, 3};        // seconds
    // Uniform in [0, 1]; tests fix it.
    std::function<float()> random01;

    // The waypoint after index i of n, chosen with `unit` (uniform in [0, 1]).
    static int NextWaypoint(int i, int n, float unit);
    // Seconds a step takes: the factor times the squared distance.
    static float StepDuration(float factor, platform::Vec3 from, platform::Vec3 to);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StopRoaming();
    void ResumeRoaming();
    int CurrentWaypointIndex() const { return m_Current; }
    int TargetWaypointIndex() const { return m_Target; }
    float CurrentSpeed() const { return m_Speed; }

private:
    float Unit() const;
    void KillTweens();
    platform::Routine Walk();
    platform::Routine Wait();
    void Step();
    void EndStep();
    void SetAnimatorSpeed(float value);

    std::vector<platform::Object*> m_Waypoints;
    int m_Current = 0, m_Target = 0;
    float m_Speed = 0;
    platform::Handle<platform::tween::Animator> m_Animator;
};

} // namespace Castle
