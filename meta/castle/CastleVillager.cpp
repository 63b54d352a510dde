/*
 * Moves a villager along a chain of waypoints through a loop of routines and tweens. Enabling
 * starts Walk, which collects the waypoints, places the root on one and calls Step after a short
 * delay. Step tweens the root to the target, the tween's completion runs EndStep, and EndStep
 * draws the next target and starts Wait, which calls Step again. The loop lives in one pending
 * routine or one running move, so stopping it means dealing with both.
 */
#include "meta/castle/CastleVillager.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/tween/Animator.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace Castle {

// An end of the chain has one neighbour, so `unit` matters just for inner points: with n = 5,
// index 2 and unit 0.7 give 3, while index 4 gives 3 whatever the draw. The final clamp covers
// short chains: n = 1 first yields 1 and is brought back to 0, and n = 0 also gives 0.
int CastleVillager::NextWaypoint(int i, int n, float unit) {
    int next = 0;
    if (i <= 0)
        next = 1;
    else if (i >= n - 1)
        next = n - 2;
    else
        next = unit > 0.5f ? i + 1 : i - 1;
    return std::clamp(next, 0, std::max(0, n - 1));
}

// No square root is taken, so long steps take disproportionately longer: at factor 0.4, a distance
// of 1 takes 0.4 s and a distance of 3 takes 3.6 s.
float CastleVillager::StepDuration(float factor, platform::Vec3 from, platform::Vec3 to) {
    const platform::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    return factor * (d.x * d.x + d.y * d.y + d.z * d.z);
}

float CastleVillager::Unit() const {
    return random01 ? random01() : platform::Random::Value();
}

void CastleVillager::KillTweens() {
    if (platform::Object* root = movementRoot.Get()) platform::tween::TweenEngine::Get().Kill(root);
}

void CastleVillager::SetAnimatorSpeed(float value) {
    if (platform::tween::Animator* animator = m_Animator.Get()) animator->SetFloat("speed", value);
}

void CastleVillager::OnEnable() {
    StartRoutine(Walk());
}

// The move's completion callback captures `this`, so the tweens are killed as well as the
// routines; otherwise a finished move could start a new wait on a disabled villager.
void CastleVillager::OnDisable() {
    KillTweens();
    StopAllRoutines();
}

void CastleVillager::OnDestroy() {
    KillTweens();
    StopAllRoutines();
}

void CastleVillager::StopRoaming() {
    KillTweens();
    SetAnimatorSpeed(0);
    StopAllRoutines();
}

// Continues with the waypoints and target already held instead of running Walk again, so the
// villager isn't put back on a starting point. If Walk never filled the list, Step returns at
// once.
void CastleVillager::ResumeRoaming() {
    StopAllRoutines();
    StartRoutine(Wait());
}

platform::Routine CastleVillager::Walk() {
    GetTransform().SetLocalPosition({0, 0, 0});
    m_Waypoints.clear();
    if (platform::Object* root = waypointsRoot.Get())
        for (size_t i = 0; i < root->ChildCount(); ++i)
            m_Waypoints.push_back(root->Child(i));
    m_Animator = GetComponentInChildren<platform::tween::Animator>();
    const int n = static_cast<int>(m_Waypoints.size());
    platform::Object* root = movementRoot.Get();
    if (n == 0 || !root) co_return;
    // A draw of exactly 1 would give n, one past the end, hence the min.
    m_Current = std::min(n - 1, static_cast<int>(Unit() * static_cast<float>(n)));
    // The walk starts on a neighbour of the drawn index and heads for a neighbour drawn again
    // (possibly the same point); the drawn index stays current.
    const int start = NextWaypoint(m_Current, n, Unit());
    m_Target = NextWaypoint(m_Current, n, Unit());
    root->GetTransform().SetPosition(m_Waypoints[static_cast<size_t>(start)]->GetTransform().Position());
    co_await platform::WaitForSecondsRealtime{Unit() * 2};
    Step();
}

platform::Routine CastleVillager::Wait() {
    co_await platform::WaitForSeconds{waitTime.x + (waitTime.y - waitTime.x) * Unit()};
    Step();
}

void CastleVillager::Step() {
    platform::Object* root = movementRoot.Get();
    const int n = static_cast<int>(m_Waypoints.size());
    if (!root || n == 0) return;
    auto& tweens = platform::tween::TweenEngine::Get();
    // Completed before the position is read, so `from` and the duration match where the new move
    // begins.
    tweens.Complete(root);
    const platform::Vec3 from = root->GetTransform().LocalPosition();
    const platform::Vec3 to = m_Waypoints[static_cast<size_t>(m_Target)]->GetTransform().LocalPosition();
    m_Speed = (walkSpeed.x + (walkSpeed.y - walkSpeed.x) * Unit()) * StepDuration(1, from, to);
    tweens.LocalMove(*root, to, m_Speed).SetEase(platform::tween::Ease::Linear).OnComplete([this] {
        EndStep();
    });
    const platform::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    // With no distance to cover, atan2(0, 0) would give 0 degrees and turn the villager for
    // nothing. A step of (0, 2) gives 90 degrees.
    if (d.x != 0 || d.y != 0 || d.z != 0) {
        // Faces along the step, turning about the villager's up axis (z in the castle's plane).
        const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        tweens.LocalRotate(*root, {0, 0, degrees}, 0.25f);
    }
    SetAnimatorSpeed(m_Speed);
}

void CastleVillager::EndStep() {
    m_Speed = 0;
    SetAnimatorSpeed(0);
    m_Current = m_Target;
    m_Target = NextWaypoint(m_Current, static_cast<int>(m_Waypoints.size()), Unit());
    // Clears whatever routine is left before the new wait, so that two waits can't both lead to a
    // Step.
    StopAllRoutines();
    StartRoutine(Wait());
}

} // namespace Castle
