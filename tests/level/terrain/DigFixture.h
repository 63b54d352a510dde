#pragma once
// A headless sand grid (6 × 62 cells at offset (−3, −2)), its physics world and the digger,
// with recording fakes for the power manager and the "Poly"/"Bush" template cache.
#include "level/terrain/DiggableSand.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "level/terrain/SandBush.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "shell/flow/CrowdContracts.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace dig_test {

struct RecordingPowers : Powers::IPowerManager {
    void OnLevelCompleted() override {}
    void IncrementMissionProgress(int missionType, int amount) override {
        calls.push_back({missionType, amount});
    }
    std::vector<std::pair<int, int>> calls;
};

// No "Poly" template (cells are built in code); bushes come from a pool it counts.
struct BushPool : Crowd::ITemplateManager {
    platform::Object* GetNewInstance(std::string_view) override { return nullptr; }
    platform::Object* GetPooledInstance(std::string_view name) override {
        if (name != Delvo::Bush::kPoolName) return nullptr;
        ++lent;
        platform::Object* bush = platform::Engine::Get().CreateObject("Bush");
        bush->AddComponent<Delvo::Bush>();
        bush->SetActive(false);
        return bush;
    }
    void ReturnToPool(std::string_view, platform::Object* instance) override {
        ++returned;
        instance->SetParent(nullptr);
        instance->SetActive(false);
    }
    void PreparePool(std::string_view, int) override {}
    int lent = 0;
    int returned = 0;
};

class DigTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Powers::IPowerManager::SetInstance(&powers);
        Crowd::ITemplateManager::SetInstance(&pool);
        Delvo::Poly::SetBushesAllowed(true);
        physics = &Engine().Service<platform::physics::PhysicsWorld>();
        sand = Create("Sand")->AddComponent<DiggableSand>();
        sand->BuildSand();
        digger = Create("Digger")->AddComponent<Delvo::RuntimeCircleClipper>();
        Step();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        Powers::IPowerManager::SetInstance(nullptr);
        Crowd::ITemplateManager::SetInstance(nullptr);
        Delvo::Poly::SetBushesAllowed(true);
    }

    // Every live cell under the sand (grid cells and split-off ones).
    std::vector<Delvo::Poly*> Cells(bool activeOnly = true) const {
        std::vector<Delvo::Poly*> out;
        sand->GetObject().GetComponentsInChildren(out, !activeOnly);
        return out;
    }
    float SandArea() const {
        float total = 0;
        for (Delvo::Poly* cell : Cells())
            total += cell->area;
        return total;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (Delvo::Poly* cell : Cells())
            n += cell->GetObject().Name() == name;
        return n;
    }
    // A main camera looking at the sand head-on, for touches given as screen points.
    platform::render::Camera* AddMainCamera() {
        platform::Object* eye = Create("Main Camera");
        eye->SetTag(platform::render::Camera::kMainCameraTag);
        eye->GetTransform().SetPosition({0, 5, -10});
        auto* camera = eye->AddComponent<platform::render::Camera>();
        camera->SetProjection(platform::render::Projection::Orthographic);
        camera->SetOrthographicSize(8);
        return camera;
    }
    // The screen point over a point of the sand's plane.
    static platform::Vec2 ScreenOf(const platform::render::Camera& camera, platform::Vec2 world) {
        const platform::Vec3 s = camera.WorldToScreenPoint({world.x, world.y, -0.5f});
        return {s.x, s.y};
    }
    bool SandAt(platform::Vec2 p) {
        platform::physics::Collider2D* hit[4];
        return physics->OverlapPoint(
                   p, {platform::physics::LayerBit(platform::physics::LayerNumber::Grass), true}, hit) > 0;
    }

    RecordingPowers powers;
    BushPool pool;
    platform::physics::PhysicsWorld* physics = nullptr;
    DiggableSand* sand = nullptr;
    Delvo::RuntimeCircleClipper* digger = nullptr;
};

} // namespace dig_test
