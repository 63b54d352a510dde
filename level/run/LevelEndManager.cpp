/*
 * Tells when a level is won by listening to two trigger lines and watching the units that crossed
 * the first one come to rest. Awake subscribes both handlers and gathers the components that Init
 * must re-arm; Init clears the outcome, the rest count and the registered units. OnFinishLine
 * fills the list that FixedUpdate tests, while OnFinalLine completes the level at once. OnDestroy
 * drops the subscriptions, whose callbacks hold a raw `this`.
 */
#include "level/run/LevelEndManager.h"

#include "framework/util/Trigger2DListener.h"
#include "level/run/IInitializable.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>

void LevelEndManager::Awake() {
    s_instance = this;
    std::vector<platform::Component*> children;
    GetObject().GetComponentsInChildren(children, true);
    for (platform::Component* c : children)
        if (dynamic_cast<IInitializable*>(c)) m_Inits.emplace_back(c);
    Listen(_finishLine, m_FinishToken, &LevelEndManager::OnFinishLine);
    Listen(_finalLine, m_FinalToken, &LevelEndManager::OnFinalLine);
}

void LevelEndManager::OnDestroy() {
    Unlisten(_finishLine, m_FinishToken);
    Unlisten(_finalLine, m_FinalToken);
    if (s_instance.Get() == this) s_instance.Reset();
}

void LevelEndManager::Listen(platform::Handle<Trigger2DListener>& line, int& token,
                             void (LevelEndManager::*handler)(platform::physics::Collider2D&)) {
    Unlisten(line, token); // registered once
    if (Trigger2DListener* listener = line.Get())
        token = listener->Entered.Add(
            [this, handler](platform::physics::Collider2D& other) { (this->*handler)(other); });
}

// A token of 0 means no subscription, so a second call removes nothing.
void LevelEndManager::Unlisten(platform::Handle<Trigger2DListener>& line, int& token) {
    if (Trigger2DListener* listener = line.Get(); listener && token) listener->Entered.Remove(token);
    token = 0;
}

void LevelEndManager::Init() {
    m_LevelCompleted = false;
    m_LevelEndEntered = false;
    m_SecondsPassed = 0;
    m_Registered.clear();
    for (auto& handle : m_Inits)
        if (auto* init = dynamic_cast<IInitializable*>(handle.Get())) init->Init();
}

Crowd::IGuyController* LevelEndManager::GuyFor(platform::physics::Collider2D& collider) {
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    return pools ? pools->GetGuyForCollider(collider) : nullptr;
}

void LevelEndManager::OnFinishLine(platform::physics::Collider2D& other) {
    Crowd::IGuyController* guy = GuyFor(other);
    if (!guy) return;
    // Set before the own-unit test, so other units that cross get it too but are not registered.
    guy->SetAllowedOutside(true);
    if (!guy->IsGood()) return;
    platform::Handle<platform::Object> object(&guy->GuyObject());
    const bool known = std::any_of(m_Registered.begin(), m_Registered.end(),
                                   [&](const Registered& r) { return r.object == object; });
    if (!known) m_Registered.push_back({object, guy});
    m_LevelEndEntered = true;
}

void LevelEndManager::OnFinalLine(platform::physics::Collider2D&) {
    m_LevelCompleted = true;
}

// The rest count runs once per step while every registered unit still in play sleeps, so the
// threshold means the same for one unit as for a hundred. Units that died, went back to their
// pool or were destroyed since they crossed no longer hold the count back.
void LevelEndManager::FixedUpdate() {
    if (m_LevelCompleted) return;
    bool anyInPlay = false;
    for (const Registered& r : m_Registered) {
        platform::Object* object = r.object.Get();
        // The handle is tested first because `guy` is a raw pointer: once the object is gone,
        // `guy` must not be read.
        if (!object || !object->ActiveInHierarchy() || r.guy->IsDead()) continue;
        anyInPlay = true;
        if (!r.guy->Sleeping()) {
            // One moving unit restarts the count for the whole group: after 0.9 s at rest with a
            // limit of 1.0, a single step of movement means another full second of rest.
            m_SecondsPassed = 0;
            return;
        }
    }
    // With no registered unit in play the count stands still; otherwise an empty list would add up
    // time and win the level unaided.
    if (!anyInPlay) return;
    m_SecondsPassed += GetEngine().GetTime().DeltaTime();
    if (m_SecondsPassed > _maxSleepSeconds) m_LevelCompleted = true;
}
