/*
 * Lets a builder run against pools and a battle zone that keep a record instead of playing. The
 * builder asks the installed pools for a unit by name and gets a new object each time, then sets
 * it up through calls that the unit notes in order. Units given back are only listed, and names
 * placed in the missing set yield null, so a test can try the path without a unit. The zone keeps
 * the data it was armed with and notes whether arming came before clipping.
 */
#pragma once
// Unit pools and a battle zone for builder tests: the pools hand out PooledGuy objects by name
// and record every take and return; the zone records how the builder armed it.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "shell/flow/CrowdContracts.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace level_test {

// A unit that only remembers where it was put and what it is.
class PooledGuy final : public platform::Component, public Crowd::IGuyController {
public:
    explicit PooledGuy(Crowd::GuyFaction guyFaction) : faction(guyFaction) {}

    platform::Object& GuyObject() override { return GetObject(); }
    platform::Vec3 Position() const override { return GetTransform().Position(); }
    void SetPosition(const platform::Vec3& position) override { GetTransform().SetPosition(position); }
    Crowd::GuyFaction Faction() const override { return faction; }
    bool IsDead() const override { return false; }
    bool IsFrozen() const override { return false; }
    bool IsLargeKnight() const override { return largeKnight; }
    bool IsBoss() const override { return false; }
    Crowd::GoodGuyType GuyType() const override { return Crowd::GoodGuyType::GoodGuy; }
    Crowd::GuyState State() const override { return Crowd::GuyState::Running; }
    bool InHole() const override { return false; }
    platform::Vec3 BirthPosition() const override { return {}; }
    bool AllowedOutside() const override { return false; }
    // Ignored, and AllowedOutside stays false whatever was set.
    void SetAllowedOutside(bool) override {}
    bool IsVisible() override { return true; }
    bool Sleeping() const override { return false; }
    // Noted twice: the counter tells how often, the list tells where it fell among the other
    // set-up calls.
    void SetLevels() override {
        ++levelsSet;
        calls.emplace_back("SetLevels");
    }
    void ResetGuy() override { calls.emplace_back("ResetGuy"); }
    // The flag changes what IsLargeKnight reports from here on, and nothing turns it back, not
    // even ResetGuy.
    void BecomeLargeKnight() override {
        largeKnight = true;
        calls.emplace_back("BecomeLargeKnight");
    }
    void BecomeHero() override { calls.emplace_back("BecomeHero"); }
    void Die(bool, bool) override {}
    void MakeBloodSplat(const platform::Vec3&) override {}
    void Freeze() override {}
    void DidFreeze() override {}
    void UnFreeze() override {}
    void SetRotation(float) override {}
    void RunToTarget(platform::Transform&, int, const platform::Vec3&) override {}
    void ClimbOnLargeKnight(platform::Transform&) override {}
    void Pause() override {}
    void Resume() override {}

    Crowd::GuyFaction faction;
    bool largeKnight = false;
    int levelsSet = 0;
    // Holds set-up calls in the order they came, so a test can check, for example, that ResetGuy
    // ran before SetLevels.
    std::vector<std::string> calls;
};

class RecordingGuyPools final : public Crowd::IGuyPoolManager {
public:
    RecordingGuyPools() { Crowd::IGuyPoolManager::SetInstance(this); }
    ~RecordingGuyPools() override {
        if (Crowd::IGuyPoolManager::Instance() == this) Crowd::IGuyPoolManager::SetInstance(nullptr);
    }
    RecordingGuyPools(const RecordingGuyPools&) = delete;
    RecordingGuyPools& operator=(const RecordingGuyPools&) = delete;

    Crowd::IGuyController* Get(std::string_view name) override {
        // Checked before the name is recorded, so a refused request does not appear in taken.
        if (missing.contains(std::string(name))) return nullptr;
        taken.emplace_back(name);
        // The side comes from the name, slash included: "Guys/BadGuy" gives a bad unit, while
        // "BadGuy" alone gives a good one.
        const bool bad = name.find("/Bad") != std::string_view::npos;
        // Every request creates a new object; returned units are not handed out again, so pointers
        // in the records stay distinct.
        platform::Object* object = platform::Engine::Get().CreateObject(std::string(name));
        return object->AddComponent<PooledGuy>(bad ? Crowd::GuyFaction::Bad : Crowd::GuyFaction::Good);
    }
    // Nothing is reset or destroyed, and a unit returned twice is listed twice, which lets a test
    // notice it.
    void Return(Crowd::IGuyController& guy) override { returned.push_back(&guy); }
    Crowd::IGuyController* GetGuyForCollider(const platform::physics::Collider2D&) override {
        return nullptr;
    }

    // Names in the order of the requests, repeated when the same name is taken again.
    std::vector<std::string> taken;
    std::vector<Crowd::IGuyController*> returned;
    std::set<std::string> missing;
};

class FakeBattleZone final : public platform::Component, public Crowd::IBattleZone {
public:
    void Init(const Crowd::BattleZoneInfo& info) override {
        inits.push_back(info);
        // True once an Init arrives before the first Clip, and it stays true. Init then Clip sets
        // it; Clip then Init leaves it false.
        if (clips == 0) initBeforeClip = true;
    }
    void Clip(::ClippableTerrain* terrain, int fingerId) override {
        // Every clip is counted, but only the terrain and finger of the latest one are kept.
        ++clips;
        clipTerrain = terrain;
        clipFinger = fingerId;
    }
    int RemainingBadGuys() const override { return 0; }
    bool Conquered() const override { return false; }
    // The fake never raises its events; it offers them so that listeners can be added, and a test
    // can raise them through this reference.
    Qor::Event<>& OnInit() override { return m_OnInit; }
    Qor::Event<>& OnBattleInit() override { return m_OnBattleInit; }

    std::vector<Crowd::BattleZoneInfo> inits;
    int clips = 0;
    bool initBeforeClip = false;
    ::ClippableTerrain* clipTerrain = nullptr;
    // Stays at -1 until the first Clip, so a finger id of 0 can be told from no clip at all.
    int clipFinger = -1;

private:
    Qor::Event<> m_OnInit;
    Qor::Event<> m_OnBattleInit;
};

} // namespace level_test
