/*
 * Gives level tests units whose state is whatever the test writes into their fields, without
 * movement, fighting or animation behind it. Code under test sees a unit through the crowd
 * interface, either from a level's unit list or by handing a collider to the pool. The pool
 * registers itself on construction, and a test must enter each collider in its map before a
 * trigger can lead to the unit. Calls that matter to the level leave a flag or a count; the rest
 * do nothing.
 */
#pragma once
// A stand-in unit for level tests: a component that implements the crowd contract with plain
// fields a test sets (faction, dead, visible, sleeping) and counts what the level asks of it.
// FakeGuyPool maps colliders to such units, as the unit pools do for triggers.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "shell/flow/CrowdContracts.h"

#include <map>

namespace level_test {

class FakeGuy final : public platform::Component, public Crowd::IGuyController {
public:
    explicit FakeGuy(Crowd::GuyFaction side = Crowd::GuyFaction::Good) : faction(side) {}

    platform::Object& GuyObject() override { return GetObject(); }
    platform::Vec3 Position() const override { return GetTransform().Position(); }
    void SetPosition(const platform::Vec3& position) override { GetTransform().SetPosition(position); }

    Crowd::GuyFaction Faction() const override { return faction; }
    bool IsDead() const override { return dead; }
    bool IsFrozen() const override { return false; }
    bool IsLargeKnight() const override { return false; }
    bool IsBoss() const override { return false; }
    Crowd::GoodGuyType GuyType() const override { return Crowd::GoodGuyType::GoodGuy; }
    // Follows the dead field, so State and IsDead cannot disagree; a living unit always reads as
    // running.
    Crowd::GuyState State() const override { return dead ? Crowd::GuyState::Dead : Crowd::GuyState::Running; }
    bool InHole() const override { return false; }
    platform::Vec3 BirthPosition() const override { return {}; }
    bool AllowedOutside() const override { return allowedOutside; }
    void SetAllowedOutside(bool allowed) override { allowedOutside = allowed; }
    // A unit allowed outside counts as visible even when its visible field is false, so one that
    // has crossed the finish line no longer adds to the off-screen time.
    bool IsVisible() override { return visible || allowedOutside; }
    bool Sleeping() const override { return sleeping; }

    void SetLevels() override {}
    void ResetGuy() override {}
    void BecomeLargeKnight() override {}
    void BecomeHero() override {}
    // Only the flag changes. The unit stays in its list and its object lives on, so callers have
    // to ask IsDead.
    void Die(bool, bool) override { dead = true; }
    void MakeBloodSplat(const platform::Vec3&) override {}
    void Freeze() override {}
    void DidFreeze() override {}
    void UnFreeze() override {}
    void SetRotation(float) override {}
    void RunToTarget(platform::Transform&, int, const platform::Vec3&) override {}
    void ClimbOnLargeKnight(platform::Transform&) override {}
    // Pauses and resumes are counted apart and need not balance, so a test can tell a repeated
    // pause from a single one.
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }

    Crowd::GuyFaction faction;
    bool dead = false;
    bool visible = true;
    bool sleeping = false;
    bool allowedOutside = false;
    int pauses = 0;
    int resumes = 0;
};

// Installs itself as the unit pools for its lifetime.
class FakeGuyPool final : public Crowd::IGuyPoolManager {
public:
    FakeGuyPool() { Crowd::IGuyPoolManager::SetInstance(this); }
    ~FakeGuyPool() override {
        // Unregisters only itself: if another pool was installed in the meantime, that one stays
        // in place.
        if (Crowd::IGuyPoolManager::Instance() == this) Crowd::IGuyPoolManager::SetInstance(nullptr);
    }
    // The registered instance is an address, and a copy would be a second pool that nobody had
    // installed.
    FakeGuyPool(const FakeGuyPool&) = delete;
    FakeGuyPool& operator=(const FakeGuyPool&) = delete;

    // Hands out no units; tests that need units by name use other pools.
    Crowd::IGuyController* Get(std::string_view) override { return nullptr; }
    void Return(Crowd::IGuyController&) override {}
    Crowd::IGuyController* GetGuyForCollider(const platform::physics::Collider2D& collider) override {
        auto it = byCollider.find(&collider);
        // A collider without an entry gives null, as for something that is not a unit.
        return it == byCollider.end() ? nullptr : it->second;
    }

    // Keyed by address and owning neither side, so an entry is good only as long as its collider
    // and unit exist.
    std::map<const platform::physics::Collider2D*, Crowd::IGuyController*> byCollider;
};

} // namespace level_test
