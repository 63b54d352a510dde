// The tap-and-hold raid prototype: a held pointer on a "Goal" building sends units at it until it
// falls; units already flying still land on the fallen building without bringing it back.
#include "meta/raid/RaidProto.h"

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

namespace {

using platform::Object;

class RaidProtoTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Engine().Service<platform::physics::PhysicsWorld>().SetGravity({0, 0});
        Object* camObject = Create("Camera");
        camObject->GetTransform().SetPosition({0, 0, -20});
        camera = camObject->AddComponent<platform::render::Camera>();
        // The unit template: slow enough that several are in flight when the building falls.
        Engine().Service<platform::resources::Resources>().RegisterFactory("Guy", [this](Object* parent) {
            Object* o = Create("Guy", parent);
            o->AddComponent<RaidGuyControllerProto>()->speed = 4;
            return o;
        });
        Object* root = Create("Raid");
        root->SetActive(false);
        manager = root->AddComponent<RaidManagerProto>();
        manager->raidGuyTemplate = "Guy";
        manager->cam = camera;
        Object* spawn = Create("Spawn", root);
        spawn->GetTransform().SetPosition({0, -6, 0});
        manager->goodGuySpawnPos = spawn;
        root->SetActive(true);
        manager->SetEnabled(false); // the test drives the pointer through Step
    }

    RaidBuildingSlot* Building(const char* tag, int hp, float x) {
        Object* o = Create("Building");
        o->SetTag(tag);
        o->GetTransform().SetPosition({x, 4, 0});
        o->AddComponent<platform::physics::BoxCollider2D>(platform::Vec2{2, 2});
        auto* slot = o->AddComponent<RaidBuildingSlot>();
        slot->hp = hp;
        slot->fullHealthVisual = Create("Full", o);
        Object* destroyed = Create("Destroyed", o);
        destroyed->SetActive(false);
        slot->destroyedVisual = destroyed;
        Step();
        return slot;
    }

    platform::Vec2 ScreenOf(const RaidBuildingSlot& slot) const {
        const platform::Vec3 p = camera->WorldToScreenPoint(slot.GetTransform().Position());
        return {p.x, p.y};
    }

    // Frames of a hold at `screen` (or of a released pointer), stepping the world between them.
    void Hold(bool held, platform::Vec2 screen, int frames) {
        for (int i = 0; i < frames; ++i) {
            manager->Step(held, screen, 1.0f / 60);
            Step();
        }
    }

    platform::render::Camera* camera = nullptr;
    RaidManagerProto* manager = nullptr;
};

TEST_F(RaidProtoTest, AHeldBuildingTakesUnitsUntilItFallsAndLateUnitsLeaveItFallen) {
    RaidBuildingSlot* slot = Building("Goal", 2, 0);
    manager->Step(true, ScreenOf(*slot), 1.0f / 60);
    ASSERT_EQ(manager->currentTargetBuilding.Get(), slot);
    EXPECT_EQ(manager->goodGuys.size(), 1u) << "the first unit of a hold leaves at once";

    // 0.1 s between units: the second leaves a tenth of a second later, not before.
    Hold(true, ScreenOf(*slot), 5);
    EXPECT_EQ(manager->goodGuys.size(), 1u);
    Hold(true, ScreenOf(*slot), 2);
    EXPECT_EQ(manager->goodGuys.size(), 2u);

    // Held until the building falls: more units than its life leave, the last ones still flying.
    size_t sent = 2;
    for (int frame = 0; frame < 600 && slot->hp > 0; ++frame) {
        const size_t before = manager->goodGuys.size();
        Hold(true, ScreenOf(*slot), 1);
        if (manager->goodGuys.size() > before) ++sent;
    }
    ASSERT_EQ(slot->hp, 0);
    EXPECT_GT(sent, 2u);
    Hold(true, ScreenOf(*slot), 1);
    EXPECT_FALSE(manager->currentTargetBuilding) << "a fallen building is no target";

    const size_t flying = manager->goodGuys.size();
    EXPECT_GT(flying, 0u);
    Hold(true, ScreenOf(*slot), 240); // still held: no new unit, the flying ones land
    EXPECT_TRUE(manager->goodGuys.empty());
    EXPECT_EQ(slot->hp, 0);
    EXPECT_FALSE(slot->fullHealthVisual->ActiveSelf());
    EXPECT_TRUE(slot->destroyedVisual->ActiveSelf());
}

TEST_F(RaidProtoTest, OnlyGoalsWithLifeBecomeTargetsAndAReleaseStopsTheUnits) {
    RaidBuildingSlot* untagged = Building("Untagged", 5, -5);
    Hold(true, ScreenOf(*untagged), 10);
    EXPECT_FALSE(manager->currentTargetBuilding);
    EXPECT_TRUE(manager->goodGuys.empty());

    RaidBuildingSlot* fallen = Building("Goal", 0, 5);
    Hold(true, ScreenOf(*fallen), 10);
    EXPECT_FALSE(manager->currentTargetBuilding);
    EXPECT_TRUE(manager->goodGuys.empty());

    RaidBuildingSlot* goal = Building("Goal", 30, 0);
    Hold(true, ScreenOf(*goal), 1);
    EXPECT_EQ(manager->goodGuys.size(), 1u);
    Hold(false, ScreenOf(*goal), 30);
    EXPECT_FALSE(manager->isHolding);
    EXPECT_EQ(manager->currentDelayBetweenSpawns, 0) << "the next hold sends at once";
    Hold(false, ScreenOf(*goal), 120);
    EXPECT_EQ(goal->hp, 29) << "only the one unit sent hit it";
}

} // namespace
