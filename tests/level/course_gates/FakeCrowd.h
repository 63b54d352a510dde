#pragma once
// Units and pools behind the crowd contracts, and a fixture with a level builder whose unit
// lists they fill. A fake unit is a component on its own object with a circle collider, so
// course objects find it through the pools exactly as they find real units.
#include "level/build/LevelManager.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/flow/CrowdContracts.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace course_gates_test {

class FakeGuy final : public platform::Component, public Crowd::IGuyController {
public:
    struct RunOrder {
        platform::Transform* target = nullptr;
        int nextFloor = 0;
        platform::Vec3 offset{};
    };

    platform::Object& GuyObject() override { return GetObject(); }
    platform::Vec3 Position() const override { return GetTransform().Position(); }
    void SetPosition(const platform::Vec3& p) override {
        GetTransform().SetPosition(p);
        if (auto* body = GetComponent<platform::physics::Rigidbody2D>()) body->SetPosition({p.x, p.y});
    }
    Crowd::GuyFaction Faction() const override { return faction; }
    bool IsDead() const override { return dead; }
    bool IsFrozen() const override { return false; }
    bool IsLargeKnight() const override { return largeKnight; }
    bool IsBoss() const override { return false; }
    Crowd::GoodGuyType GuyType() const override { return type; }
    Crowd::GuyState State() const override { return state; }
    bool InHole() const override { return inHole; }
    platform::Vec3 BirthPosition() const override { return birth; }
    bool AllowedOutside() const override { return false; }
    void SetAllowedOutside(bool) override {}
    bool IsVisible() override { return true; }
    bool Sleeping() const override { return false; }
    void SetLevels() override { ++setLevels; }
    void ResetGuy() override { birth = Position(); }
    void BecomeLargeKnight() override { largeKnight = true; }
    void BecomeHero() override { type = Crowd::GoodGuyType::GoodHero; }
    void Die(bool sound, bool forceDeath) override {
        dead = true;
        dieArgs = {sound, forceDeath};
        if (LevelManager* level = LevelManager::instance) level->RemoveGuy(*this);
    }
    void MakeBloodSplat(const platform::Vec3&) override {}
    void Freeze() override {}
    void DidFreeze() override {}
    void UnFreeze() override {}
    void SetRotation(float degrees) override { rotation = degrees; }
    void RunToTarget(platform::Transform& target, int nextFloor, const platform::Vec3& offset) override {
        runs.push_back({&target, nextFloor, offset});
    }
    void ClimbOnLargeKnight(platform::Transform& target) override { climbTargets.push_back(&target); }
    void Pause() override {}
    void Resume() override {}

    platform::physics::Collider2D& Collider() const { return *GetComponent<platform::physics::Collider2D>(); }

    Crowd::GuyFaction faction = Crowd::GuyFaction::Good;
    Crowd::GoodGuyType type = Crowd::GoodGuyType::GoodGuy;
    Crowd::GuyState state = Crowd::GuyState::Running;
    bool largeKnight = false;
    bool inHole = false;
    bool dead = false;
    std::pair<bool, bool> dieArgs{};
    platform::Vec3 birth{};
    int setLevels = 0;
    float rotation = 0;
    std::vector<RunOrder> runs;
    std::vector<platform::Transform*> climbTargets;
};

// Makes a fresh unit object for every Get, remembering which template name it was asked for.
class FakePools final : public Crowd::IGuyPoolManager {
public:
    explicit FakePools(platform::Engine& engine) : m_Engine(engine) {}

    FakeGuy& Make(const platform::Vec3& position, Crowd::GuyFaction faction = Crowd::GuyFaction::Good,
                  bool withBody = false) {
        platform::Object* o = m_Engine.CreateObject("Guy" + std::to_string(m_Guys.size()));
        o->SetLayer(faction == Crowd::GuyFaction::Good ? platform::physics::LayerNumber::Guy
                                                       : platform::physics::LayerNumber::BadGuy);
        o->GetTransform().SetPosition(position);
        if (withBody) o->AddComponent<platform::physics::Rigidbody2D>()->SetGravityScale(0);
        // Units without a body stand still: as triggers they never block one that runs.
        o->AddComponent<platform::physics::CircleCollider2D>(0.1f)->SetTrigger(!withBody);
        FakeGuy* guy = o->AddComponent<FakeGuy>();
        guy->faction = faction;
        m_Guys.push_back(guy);
        return *guy;
    }

    Crowd::IGuyController* Get(std::string_view name) override {
        requested.emplace_back(name);
        return &Make({});
    }
    void Return(Crowd::IGuyController& guy) override { guy.GuyObject().SetActive(false); }
    Crowd::IGuyController* GetGuyForCollider(const platform::physics::Collider2D& collider) override {
        for (FakeGuy* guy : m_Guys)
            if (&guy->Collider() == &collider) return guy;
        return nullptr;
    }

    std::vector<std::string> requested;

private:
    platform::Engine& m_Engine;
    std::vector<FakeGuy*> m_Guys;
};

// A level builder (kept asleep: it builds nothing) that every AddGoodGuy goes through.
class CourseTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        pools = std::make_unique<FakePools>(Engine());
        Crowd::IGuyPoolManager::SetInstance(pools.get());
        platform::Object* builder = Create("LevelManager");
        builder->SetActive(false);
        level = builder->AddComponent<LevelManager>();
        LevelManager::instance = level;
    }
    void TearDown() override {
        Crowd::IGuyPoolManager::SetInstance(nullptr);
        LevelManager::instance = nullptr;
        HeadlessTest::TearDown();
        pools.reset();
    }

    // An own unit of the level, born far from the course so that it counts as having run.
    FakeGuy& Unit(platform::Vec3 position = {0, 0, 0}, Crowd::GuyFaction faction = Crowd::GuyFaction::Good) {
        FakeGuy& guy = pools->Make(position, faction);
        guy.birth = {position.x, position.y - 10, position.z};
        if (faction == Crowd::GuyFaction::Good)
            level->goodGuys.push_back(&guy);
        else
            level->badGuys.push_back(&guy);
        return guy;
    }
    // An object built inactive, so that its components wake only once their fields are set.
    platform::Object* Dormant(const char* name, platform::Object* parent = nullptr) {
        platform::Object* o = Create(name, parent);
        o->SetActive(false);
        return o;
    }
    int CrowdSize() const { return static_cast<int>(level->goodGuys.size()); }

    std::unique_ptr<FakePools> pools;
    LevelManager* level = nullptr;
};

} // namespace course_gates_test
