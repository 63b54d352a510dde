/*
 * Covers the way from a physics overlap to zone membership, and the way from a JSON template to a
 * wired zone. A shape component sizes its trigger collider, the trigger reports an overlap, the
 * pool manager turns the collider into a unit, and the zone takes in own units. The first fixture
 * builds these objects in code and installs a pool manager that knows the listed units; the second
 * writes templates into a temporary folder and loads them through the resource service. In both,
 * the surroundings must be in place before a zone is built.
 */
#include "crowd/zones/ArcherZone.h"
#include "crowd/zones/BoxEngageZone.h"
#include "crowd/zones/CircleEngageZone.h"
#include "crowd/zones/MidBattleZone.h"
#include "crowd/zones/MidBattleZoneTrigger.h"
#include "crowd/zones/ZoneTypes.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/crowd/midzones/MidZonesFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using Crowd::BoxEngageZone;
using Crowd::CircleEngageZone;
using Crowd::EngageZoneTrigger;
using Crowd::MidBattleZone;
using midzones_test::GuyController;
using midzones_test::Vec3;
using platform::physics::BoxCollider2D;
using platform::physics::CircleCollider2D;

// Pools that know the units the test made, by their colliders.
class ColliderPools final : public Crowd::IGuyPoolManager {
public:
    // Filled by hand through Listed; a unit left out of this list has a collider but cannot be
    // traced back to a unit.
    std::vector<GuyController*> units;
    Crowd::IGuyController* Get(std::string_view) override { return nullptr; }
    void Return(Crowd::IGuyController&) override {}
    // Compares collider addresses, so it finds exactly the unit that owns the collider and returns
    // null for one that is not listed.
    Crowd::IGuyController* GetGuyForCollider(const platform::physics::Collider2D& collider) override {
        for (GuyController* guy : units)
            if (guy->Collider() == &collider) return guy;
        return nullptr;
    }
};

class EngageZonesTest : public midzones_test::MidZonesTest {
protected:
    void SetUp() override {
        MidZonesTest::SetUp();
        // Without gravity the units stay where the test puts them while physics steps run.
        Engine().Service<platform::physics::PhysicsWorld>().SetGravity({0, 0});
        Crowd::IGuyPoolManager::SetInstance(&pools);
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture, so it is cleared before the base
        // teardown and before the member goes away.
        Crowd::IGuyPoolManager::SetInstance(nullptr);
        MidZonesTest::TearDown();
    }
    // A zone at (0, 20) with one box engage area, its trigger still the collider's default size.
    MidBattleZone* ZoneWithBox(float width, float height) {
        // The collider is created before the shape that points at it, and the zone is added last,
        // when its child with the trigger already exists. The shape has its size by then, but the
        // collider keeps its default until the shape is fitted to it.
        platform::Object* root = Create("Zone");
        root->GetTransform().SetPosition({0, 20, 0});
        platform::Object* engage = Create("Engage", root);
        auto* box = engage->AddComponent<BoxCollider2D>();
        box->SetTrigger(true);
        engage->AddComponent<EngageZoneTrigger>();
        auto* shape = engage->AddComponent<BoxEngageZone>();
        shape->SetWidth(width);
        shape->SetHeight(height);
        shape->trigger = box;
        return root->AddComponent<MidBattleZone>();
    }
    GuyController* Listed(GuyController* guy) {
        pools.units.push_back(guy);
        return guy;
    }

    ColliderPools pools;
};

TEST_F(EngageZonesTest, OwnUnitsEnteringTheFittedTriggerJoinTheZoneAndEnemiesDoNot) {
    MidBattleZone* zone = ZoneWithBox(3, 1);
    // One enemy is enough here, as the test looks at who joins and not at the fight.
    zone->enemiesCount = 1;
    zone->Init();
    EXPECT_EQ(zone->TriggerCount(), 1);
    // Inside the 3 x 1 shape but outside the collider's own 1 x 1: only a fitted trigger sees it.
    GuyController* own = Listed(OwnUnit({1.2f, 20, 0}));
    // Mirrors the own unit on the other side of the centre, so it overlaps the trigger just as
    // much and is turned away for its faction alone.
    GuyController* enemy = Listed(Enemy({-1.2f, 20, 0}));
    GuyController* away = Listed(OwnUnit({0, 25, 0}));
    // Stands in the middle of the trigger, so the overlap is certain and the failed lookup is what
    // keeps it out.
    GuyController* unknown = OwnUnit({0, 20, 0}); // no pool knows it
    // Entries come from the physics world here, so frames have to run before membership can be
    // read.
    Step(4);
    EXPECT_TRUE(zone->HasZoneGoodGuy(*own));
    EXPECT_FALSE(zone->HasZoneGoodGuy(*enemy));
    EXPECT_FALSE(zone->HasZoneGoodGuy(*away));
    EXPECT_FALSE(zone->HasZoneGoodGuy(*unknown));
    // One unit joined, so the powers' battle was started once; the rejected units did not start
    // it.
    EXPECT_EQ(powerInits, 1);
}

TEST_F(EngageZonesTest, ShapesFitTheirTriggerOrWarnWithoutOne) {
    platform::Object* boxObject = Create("Box");
    // A scale left in place would stretch the fitted collider to 2.5 * 2 = 5 by 1.5 * 3 = 4.5. The
    // shape therefore has to put the scale back to 1 for its sizes to be real distances.
    boxObject->GetTransform().SetLocalScale({2, 3, 1});
    auto* box = boxObject->AddComponent<BoxCollider2D>();
    auto* boxShape = boxObject->AddComponent<BoxEngageZone>();
    boxShape->trigger = box;
    boxShape->SetShape(2.5f, 1.5f, 30);
    // The collider was added without the trigger flag; fitting the shape turns it on.
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FLOAT_EQ(box->Size().x, 2.5f);
    EXPECT_FLOAT_EQ(box->Size().y, 1.5f);
    EXPECT_FLOAT_EQ(boxObject->GetTransform().LocalScale().x, 1);
    EXPECT_NEAR(boxObject->GetTransform().LocalEulerAngles().z, 30, 1e-3f);

    platform::Object* circleObject = Create("Circle");
    // The circle starts turned by 45 degrees to show that fitting it clears the rotation, whereas
    // the box takes the angle it is given.
    circleObject->GetTransform().SetLocalEulerAngles({0, 0, 45});
    auto* circle = circleObject->AddComponent<CircleCollider2D>();
    auto* circleShape = circleObject->AddComponent<CircleEngageZone>();
    circleShape->trigger = circle;
    circleShape->SetShape(1.75f);
    EXPECT_TRUE(circle->IsTrigger());
    EXPECT_FLOAT_EQ(circle->Radius(), 1.75f);
    EXPECT_NEAR(circleObject->GetTransform().LocalEulerAngles().z, 0, 1e-3f);

    // No collider is assigned, so there is nothing to fit. The size is stored all the same and a
    // warning names the object.
    auto* bare = Create("Bare")->AddComponent<BoxEngageZone>();
    bare->SetShape(4, 4, 0);
    EXPECT_FLOAT_EQ(bare->Width(), 4); // the shape is kept
    EXPECT_TRUE(logs.Contains("BoxEngageZone 'Bare': Assign a valid trigger collider.",
                              platform::log::Level::Warning));
}

// Loads zones from JSON text written by the test, with the content root moved to a temporary
// folder.
class MidZoneTemplatesTest : public midzones_test::MidZonesTest {
protected:
    void SetUp() override {
        MidZonesTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        // The loader looks up components by their type name, so the physics and zone types are
        // registered before a template is instantiated.
        platform::physics::RegisterPhysicsTypes(registry);
        Crowd::RegisterCrowdZoneTypes(registry);
        resources = &Engine().Service<platform::resources::Resources>();
        resources->SetContentRoot(dir.Path());
    }
    void Write(const std::string& path, const std::string& text) {
        // The path may contain folders, which are made first. The stream is a temporary that
        // closes at the end of its statement, so the file is complete before it is loaded.
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        std::ofstream(dir.Path() / path) << text;
    }

    testing_support::TempDir dir;
    platform::resources::Resources* resources = nullptr;
};

// The child's trigger path "." means the child object itself, so the shape must find the box
// collider next to it and not one on the root.
TEST_F(MidZoneTemplatesTest, SectionChildTemplateWiresZoneShapeAndTrigger) {
    Write("templates/Archers.json", R"({
      "name": "Archers", "position": [0, 4],
      "components": [{"type": "ArcherZone", "enemiesCount": 6, "spawnRadius": 1.5, "enemyRows": 2,
                      "initOnStart": false, "stepX": 0.6, "stepY": 0.4}],
      "children": [{"name": "Engage", "layer": "Interactable", "position": [0, -3],
                    "components": [{"type": "BoxCollider2D", "isTrigger": true},
                                   {"type": "EngageZoneTrigger"},
                                   {"type": "BoxEngageZone", "width": 5, "height": 2,
                                    "rotationDegrees": 0, "trigger": "."}]}]
    })");
    platform::Object* root = resources->Instantiate("Archers");
    ASSERT_NE(root, nullptr);
    auto* zone = root->GetComponent<Crowd::ArcherZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->enemiesCount, 6);
    EXPECT_EQ(zone->enemyRows, 2);
    EXPECT_FLOAT_EQ(zone->stepX, 0.6f);
    EXPECT_EQ(zone->TriggerCount(), 1);
    // The trigger count is right as soon as the template is built, while the collider's size is
    // read after a frame has run.
    Step();
    auto* box = root->Find("Engage")->GetComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(box->Size().x, 5);
    EXPECT_FLOAT_EQ(box->Size().y, 2);
}

// Each row breaks one rule: a negative count or radius, a zero step, a width below the limit, a
// field the type does not have, or a path that leads nowhere. One bad field makes the whole
// template fail.
TEST_F(MidZoneTemplatesTest, BadFieldsFailTheLoadNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "MidBattleZone", "enemiesCount": -1})", "enemiesCount"},
        {R"({"type": "MidBattleZone", "spawnRadius": -0.5})", "spawnRadius"},
        {R"({"type": "ArcherZone", "stepX": 0})", "stepX"},
        {R"({"type": "MidBattleZone", "stepX": 0.5})", "stepX"}, // archer zones only
        {R"({"type": "GoodArcherZone", "enemiesCount": 3})", "enemiesCount"},
        {R"({"type": "BoxEngageZone", "width": 0.01})", "width"},
        {R"({"type": "CircleEngageZone", "radius": 0})", "radius"},
        {R"({"type": "CircleEngageZone", "trigger": "Missing"})", "trigger"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Messages of the previous row would otherwise satisfy the checks of this one.
        logs.Clear();
        // Numbered names from Bad0 upwards give each row its own file, so the file name in the log
        // belongs to this row.
        const std::string name = "Bad" + std::to_string(n++);
        Write("templates/" + name + ".json",
              std::string(R"({"name": "Zone", "components": [)") + c.component + "]}");
        EXPECT_EQ(resources->Instantiate(name), nullptr);
        EXPECT_TRUE(logs.Contains(name + ".json", platform::log::Level::Error));
        EXPECT_TRUE(logs.Contains(c.field, platform::log::Level::Error));
    }
}

} // namespace
