#pragma once
// A headless engine with the real unit templates, the unit pools, the template cache and
// empty level hooks (units go straight back to their pools).
#include "crowd/looks/CrowdLookTypes.h"
#include "crowd/pools/GuyPoolManager.h"
#include "crowd/pools/InstallCrowd.h"
#include "crowd/pools/TemplateManager.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "level/props/LevelPropTypes.h"
#include "platform/core/Random.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "tests/support/Headless.h"

#include <memory>

namespace crowd_test {

inline constexpr const char* kBadGuy = "Level/Sections/Zoning/Basic/BadGuy";
inline constexpr const char* kBoss = "Level/Sections/Zoning/Basic/BadBoss";

class CrowdTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The unit templates carry their looks; the pooled effects are level props.
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::render::RegisterRenderTypes(registry);
        platform::physics::RegisterPhysicsTypes(registry);
        Crowd::RegisterCrowdUnitTypes(registry);
        Crowd::RegisterCrowdLookTypes(registry);
        RegisterLevelPropTypes(registry);
        Crowd::UnitWorld::Current() = {};
        platform::Random::InitState(7);
        pools = std::make_unique<Crowd::GuyPoolManager>();
        templates = Create("Templates")->AddComponent<Crowd::TemplateManager>();
        Engine().Service<platform::physics::PhysicsWorld>().SetGravity({0, 0});
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : logs.Lines())
                ADD_FAILURE() << "log: " << line.text;
        pools.reset();
        Crowd::UnitWorld::Current() = {};
        HeadlessTest::TearDown();
    }

    // A unit ready to play, as the level builder prepares one.
    Crowd::GuyController* Spawn(const char* name, platform::Vec3 at) {
        Crowd::GuyController* guy = pools->GetGuy(name);
        EXPECT_NE(guy, nullptr) << name;
        if (!guy) return nullptr;
        guy->SetPosition(at);
        guy->SetLevels();
        guy->ResetGuy();
        return guy;
    }
    // Keeps a unit where it is told: no running force and no contact pushes.
    static void Hold(Crowd::GuyController& guy) {
        guy.defaultDir = {0, 0};
        guy.maxSpeed = 0;
        guy.explosionForce = 0;
        guy.ResetGuy();
    }
    float FixedDt() { return Engine().GetTime().FixedDeltaTime(); }
    int64_t PhysicsSteps() { return Engine().Service<platform::physics::PhysicsWorld>().StepCount(); }

    std::unique_ptr<Crowd::GuyPoolManager> pools;
    Crowd::TemplateManager* templates = nullptr;
};

} // namespace crowd_test
