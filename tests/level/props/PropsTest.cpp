/*
 * Checks the level's small props by building tiny scenes in the headless engine, calling or
 * stepping the component, and reading back transforms, meshes, colours or trauma. The base fixture
 * resets the shared GameGlobalsRemote, and two derived fixtures add a numbered block with units to
 * hit it and cameras that shake. Components whose fields are read on waking are added to an
 * inactive object, configured and then activated. Waits are chosen to fall clearly on one side of
 * the time limit under test.
 */
#include "framework/commons/Shaker.h"
#include "level/build/WorldObject.h"
#include "level/course/CourseGateSupport.h"
#include "level/hud/TapTapUI.h"
#include "level/props/ArcWallScript.h"
#include "level/props/BloodSplat.h"
#include "level/props/CameraShaker.h"
#include "level/props/LevelDecorations.h"
#include "level/props/LevelMarkers.h"
#include "level/props/NumberedBlock.h"
#include "level/props/Palette.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "tests/level/hud/FakeZone.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using platform::Color;
using platform::Object;
using platform::Vec3;
using Shaker = LudrekVantorel::Commons::Shake::Shaker;
using ShakerPreset = LudrekVantorel::Commons::Shake::ShakerPreset;

class PropsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        *Brindle::GetItemOrDefault<GameGlobalsRemote>() = GameGlobalsRemote{};
    }
    // The value lives in the shared tunables, so the tests set it before they wake the component
    // that depends on it.
    void SetPreserveOriginalGame(bool on) {
        Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = on;
    }
};

// --- Blood splats ---

TEST_F(PropsTest, SplatColoursItsSpriteAndParticlesTurnsAndMovesUnderTheDebris) {
    Object* world = Engine().CreateObject("World");
    Object* debris = Engine().CreateObject("Debris", world);
    // The splat is given no target node; it has to find the debris through this WorldObject.
    world->AddComponent<WorldObject>()->bushParentNode = debris;
    Object* unit = Engine().CreateObject("Unit");
    Object* splatObject = Engine().CreateObject("BloodSplat", unit);
    auto* sprite =
        Engine().CreateObject("Sprite", splatObject)->AddComponent<platform::render::MeshRenderer>();
    auto* fx = Engine().CreateObject("FX", splatObject)->AddComponent<platform::render::ParticleBurst>();
    auto* splat = splatObject->AddComponent<BloodSplat>();
    splat->_bloodSprite = sprite;
    splat->_bloodFX = {platform::Handle<platform::render::ParticleBurst>(fx)};
    splatObject->GetTransform().SetPosition({1, 2, 0});

    const Color red{0.8f, 0, 0, 1};
    // One call could land in range by luck, so the turn is checked over 20 calls. Negative
    // readings are brought into 0 to 360 first: -90 becomes 270 and fails the upper bound.
    for (int i = 0; i < 20; ++i) {
        splat->Splat(red);
        const float z = splatObject->GetTransform().EulerAngles().z;
        const float angle = z < 0 ? z + 360 : z;
        EXPECT_GE(angle, -0.01f);
        EXPECT_LE(angle, 180.01f);
    }
    EXPECT_EQ(sprite->Tint(), red);
    EXPECT_EQ(fx->Settings().color, red);
    EXPECT_TRUE(fx->IsAlive());
    EXPECT_EQ(splatObject->Parent(), debris);
    EXPECT_NEAR(splatObject->GetTransform().Position().x, 1, 1e-5f) << "the splat stays where it fell";
}

// --- Arc walls ---

TEST_F(PropsTest, ArcWallMeshAndColliderHaveTheExactCounts) {
    struct Case {
        float angle;
        int segments;
    };
    // The negative angle is clamped to kMinAngle, which still yields one segment, so the mesh is
    // never empty.
    for (Case c : {Case{45, 8}, Case{90, 15}, Case{-10, 1}}) {
        SCOPED_TRACE(c.angle);
        Object* object = Engine().CreateObject("ArcWall");
        auto* renderer = object->AddComponent<platform::render::MeshRenderer>();
        auto* collider = object->AddComponent<platform::physics::PolygonCollider2D>();
        auto* wall = object->AddComponent<ArcWallScript>(); // Awake builds with the default angle
        wall->_arcAngle = c.angle;
        // Changing the field does not rebuild anything by itself; the mesh and the outline follow
        // from this call.
        wall->UpdateMesh();
        const int n = c.segments;
        const auto& mesh = wall->GetMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(renderer->GetMesh(), mesh);
        // For 45 degrees n is 8, which gives 16 + 10 * 9 = 106 vertices, 36 + 30 * 8 = 276 indices
        // and an outline of 2 * 8 + 2 = 18 points.
        EXPECT_EQ(mesh->VertexCount(), static_cast<size_t>(16 + 10 * (n + 1)));
        EXPECT_EQ(mesh->Indices().size(), static_cast<size_t>(36 + 30 * n));
        EXPECT_EQ(mesh->Problem(), std::nullopt);
        if (c.angle < 0) {
            EXPECT_FLOAT_EQ(wall->_arcAngle, ArcWallScript::kMinAngle);
            // The mesh is still built and valid at this size; only the collider is switched off.
            EXPECT_FALSE(collider->Enabled()) << "a 0.05 degree sliver has no usable outline";
        } else {
            ASSERT_EQ(collider->PathCount(), 1u);
            EXPECT_EQ(collider->Path(0).size(), static_cast<size_t>(2 * n + 2));
            EXPECT_TRUE(collider->Enabled());
        }
    }
    EXPECT_EQ(ArcWallScript::SegmentCount(45), 8);
}

TEST_F(PropsTest, ArcWallOutlineRunsOutwardArcForwardThenInnerArcBack) {
    Object* object = Engine().CreateObject("ArcWall");
    auto* collider = object->AddComponent<platform::physics::PolygonCollider2D>();
    auto* wall = object->AddComponent<ArcWallScript>();
    ASSERT_EQ(collider->PathCount(), 1u);
    const auto points = collider->Path(0);
    // The default 45 degrees make 8 segments, so each arc has 9 points: 0 to 8 run along the outer
    // radius and 9 to 17 come back along the inner one. Index 8 and index 9 therefore both lie at
    // the far end, at 0.785398 radians, and 17 lies beside 0. Another order would make the outline
    // cross itself.
    ASSERT_EQ(points.size(), 18u);
    const float R = wall->_radius, r = R - ArcWallScript::kThickness;
    EXPECT_NEAR(points[0].x, R, 1e-5f);
    EXPECT_NEAR(points[8].x, R * std::cos(0.785398f), 1e-4f);
    EXPECT_NEAR(points[9].y, r * std::sin(0.785398f), 1e-4f);
    EXPECT_NEAR(points[17].x, r, 1e-5f);
    const auto vertices = wall->GetMesh()->Positions();
    EXPECT_FLOAT_EQ(vertices[0].z, 0.8f);
    EXPECT_FLOAT_EQ(vertices[7].z, -0.8f);
    EXPECT_NEAR(vertices[4].x, R - 0.03f, 1e-5f);
}

// --- Numbered blocks ---

class NumberedBlockTest : public PropsTest {
protected:
    // Sets up a block that may kill three units and five units to touch it, so that two are left
    // over whenever the count is used up.
    void SetUp() override {
        PropsTest::SetUp();
        Object* object = Engine().CreateObject("Block");
        visual = Engine().CreateObject("Visual", object);
        // Configured while inactive, so that Awake reads the fields.
        object->SetActive(false);
        block = object->AddComponent<NumberedBlock>();
        block->initialCount = 3;
        block->_minSecondsBetweenDecreese = 0.1f;
        block->_animSeconds = 0.3f;
        block->_renderer = visual;
        object->SetActive(true);
        for (int i = 0; i < 5; ++i) {
            Object* unit = Engine().CreateObject("Unit" + std::to_string(i));
            auto* collider = unit->AddComponent<platform::physics::CircleCollider2D>(0.5f);
            auto* guy = unit->AddComponent<level_test::FakeGuy>();
            // The pool is how a collider is matched to its unit. A collider that is not entered
            // here counts as no unit.
            pools.byCollider[collider] = guy;
            units.push_back(guy);
            colliders.push_back(collider);
        }
    }
    // Calls the collision handler directly with only the other collider filled in, so no bodies
    // have to move and the order of hits is exact.
    void Touch(size_t i) {
        platform::physics::Collision2D hit;
        hit.otherCollider = colliders[i];
        block->OnCollisionEnter2D(hit);
    }
    int Dead() const {
        int n = 0;
        for (auto* u : units)
            n += u->dead ? 1 : 0;
        return n;
    }

    level_test::FakeGuyPool pools;
    Object* visual = nullptr;
    NumberedBlock* block = nullptr;
    std::vector<level_test::FakeGuy*> units;
    std::vector<platform::physics::Collider2D*> colliders;
};

TEST_F(NumberedBlockTest, KillsOneUnitPerIntervalUpToItsCountThenVanishes) {
    Touch(0);
    Touch(0); // the same unit again must not spend a turn
    for (size_t i = 1; i < 5; ++i)
        Touch(i);
    // All five are queued though the count is 3: the limit applies when turns are taken, not when
    // units touch the block.
    EXPECT_EQ(block->QueuedCount(), 5u);

    // The waits add up to 0.12, 0.24 and 0.39 s, so with an interval of 0.1 s they end after the
    // first, second and third turn. The first unit also waits a full interval; otherwise two would
    // be dead here.
    StepSeconds(0.12);
    EXPECT_EQ(Dead(), 1);
    EXPECT_TRUE(units[0]->dead);
    StepSeconds(0.12);
    EXPECT_EQ(Dead(), 2);
    StepSeconds(0.15);
    EXPECT_EQ(Dead(), 3);
    EXPECT_EQ(block->initialCount, 0);
    // The block is deactivated rather than destroyed, so its fields can still be read.
    EXPECT_FALSE(block->GetObject().ActiveSelf());
    StepSeconds(0.5);
    EXPECT_EQ(Dead(), 3) << "the other two pass";
}

TEST_F(NumberedBlockTest, AUnitDeadBeforeItsTurnIsSparedButTheTurnCounts) {
    for (size_t i = 0; i < 5; ++i)
        Touch(i);
    units[1]->dead = true; // died elsewhere while queued
    // Long enough for five turns, but units 0, 1 and 2 use up the count of 3. The block itself
    // kills only two of them, and units 3 and 4 stay alive.
    StepSeconds(0.5);
    EXPECT_TRUE(units[0]->dead);
    EXPECT_TRUE(units[2]->dead);
    EXPECT_FALSE(units[3]->dead);
    EXPECT_FALSE(units[4]->dead);
    EXPECT_FALSE(block->GetObject().ActiveSelf());
}

TEST_F(NumberedBlockTest, NonUnitsAreIgnoredAndTheBlockBouncesBackToItsScale) {
    Object* wall = Engine().CreateObject("Wall");
    platform::physics::Collision2D hit;
    hit.otherCollider = wall->AddComponent<platform::physics::CircleCollider2D>(0.5f);
    block->OnCollisionEnter2D(hit);
    EXPECT_EQ(block->QueuedCount(), 0u);

    Step();
    EXPECT_GT(visual->GetTransform().LocalScale().x, 1.05f) << "starts enlarged";
    // Outlasts the 0.3 s animation, after which the scale must be back at exactly 1 and not merely
    // close to it.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(visual->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(visual->GetTransform().LocalScale().z, 1);
    EXPECT_EQ(block->initialCount, 3);
}

// --- Camera shake ---

class CameraShakerTest : public PropsTest {
protected:
    // Adds the Shaker first so that it is already on the object when the CameraShaker wakes. The
    // presets are borrowed pointers to members of the fixture, which keep their address for the
    // whole test.
    CameraShaker* MakeShaker() {
        Object* camera = Engine().CreateObject("Camera");
        camera->AddComponent<Shaker>();
        auto* shaker = camera->AddComponent<CameraShaker>();
        shaker->_tapPreset = &tap;
        shaker->_castleDoorPreset = &door;
        return shaker;
    }
    void SetUp() override {
        PropsTest::SetUp();
        // The two stresses differ so that a trauma value tells which preset was added: 0.2 for a
        // tap, 0.7 for the door, 0.9 for both.
        tap._stress = 0.2f;
        door._stress = 0.7f;
    }
    void TearDown() override {
        // Both events are static, so a subscriber left here would be called by later tests.
        Crowd::IBattleZone::OnBattleZoneConquered().Clear();
        Level::Hud::TapTapUI::OnDamageIncreased().Clear();
        PropsTest::TearDown();
    }

    ShakerPreset tap;
    ShakerPreset door;
    hud_test::FakeZone zone;
};

TEST_F(CameraShakerTest, LightShakeAddsTheTapPresetWithoutResettingTrauma) {
    CameraShaker* shaker = MakeShaker();
    shaker->PlayLightShake();
    shaker->PlayLightShake();
    // Two shakes of 0.2 add up to 0.4; starting afresh on the second would leave 0.2.
    EXPECT_NEAR(shaker->GetShaker()->Trauma(), 0.4f, 1e-5f);
    EXPECT_EQ(shaker->GetShaker()->Preset(), &tap);
}

// A gate names its shaker when it can; one in a section template cannot reach the scene's camera
// and gets the scene's shaker instead.
TEST_F(CameraShakerTest, GateHookShakesTheNamedShakerElseTheScenesOne) {
    CameraShaker* scene = MakeShaker();
    CameraShaker* named = MakeShaker(); // the instance now
    auto& hook = CourseGateHooks::Get().playLightShake;
    ASSERT_TRUE(hook);
    hook(&scene->GetObject());
    EXPECT_NEAR(scene->GetShaker()->Trauma(), 0.2f, 1e-5f);
    // The current instance must stay still when the gate names another shaker. No step runs
    // between the shakes and the checks, so the values are the plain sums.
    EXPECT_EQ(named->GetShaker()->Trauma(), 0);
    hook(nullptr);
    EXPECT_NEAR(named->GetShaker()->Trauma(), 0.2f, 1e-5f);
    EXPECT_NEAR(scene->GetShaker()->Trauma(), 0.2f, 1e-5f);
}

TEST_F(CameraShakerTest, ConquestAndTapDamageShakeOnlyInTheOriginalGame) {
    for (bool original : {false, true}) {
        SCOPED_TRACE(original);
        SetPreserveOriginalGame(original);
        CameraShaker* shaker = MakeShaker();
        shaker->Awake(); // woken twice: still one subscription each
        Crowd::IBattleZone::OnBattleZoneConquered().Raise(zone);
        // With the mode on, one subscription adds 0.7 once, and the tap damage below adds 0.2 for
        // 0.9. With it off, both events leave the trauma at 0.
        EXPECT_NEAR(shaker->GetShaker()->Trauma(), original ? 0.7f : 0.0f, 1e-5f);
        Level::Hud::TapTapUI::OnDamageIncreased().Raise(1.5f);
        EXPECT_NEAR(shaker->GetShaker()->Trauma(), original ? 0.9f : 0.0f, 1e-5f);
        Engine().Destroy(&shaker->GetObject());
        Step();
        // Destroying the shaker has to release its subscription; otherwise the next raise would
        // call into a dead component.
        EXPECT_EQ(Crowd::IBattleZone::OnBattleZoneConquered().Count(), 0u);
    }
}

// --- Small props ---

TEST_F(PropsTest, LayerValueIsTheLowestLayerOfTheMask) {
    struct Case {
        uint32_t mask;
        int layer;
    };
    // The mask with bits 3 and 9 gives 3, the lower one. An empty mask gives 0, the same as a mask
    // holding only layer 0, so callers cannot tell these two apart. Bit 31 checks that the top bit
    // is not taken for a sign.
    for (Case c :
         {Case{0, 0}, Case{1u << 10, 10}, Case{(1u << 3) | (1u << 9), 3}, Case{1u << 31, 31}, Case{1u, 0}}) {
        EXPECT_EQ(LayerUtils::ToLayerValue(c.mask), c.layer) << "mask " << c.mask;
    }
}

TEST_F(PropsTest, OriginalGameOnlyObjectsHideWhenTheModeIsOff) {
    struct Case {
        bool preserveOriginalGame;
        bool activeIfOriginalGame;
        bool stays;
    };
    // Of these cases the object hides only where it is marked for the original game and the mode
    // is off. Without the mark it stays even then.
    for (Case c : {Case{false, true, false}, Case{true, true, true}, Case{false, false, true}}) {
        SetPreserveOriginalGame(c.preserveOriginalGame);
        Object* object = Engine().CreateObject("Prop");
        // Inactive until the flag is set, since the component decides as soon as it wakes.
        object->SetActive(false);
        object->AddComponent<VisibilityInOriginalGame>()->activeIfOriginalGame = c.activeIfOriginalGame;
        object->SetActive(true);
        EXPECT_EQ(object->ActiveSelf(), c.stays) << c.preserveOriginalGame << c.activeIfOriginalGame;
    }
}

TEST_F(PropsTest, CityEffectRemovesItselfAfterThreeSeconds) {
    Object* object = Engine().CreateObject("Effect");
    object->AddComponent<CityEffect>();
    // A handle is used because the object deletes itself: it then yields null, where a raw pointer
    // would dangle.
    platform::Handle<Object> handle(object);
    StepSeconds(2.9);
    EXPECT_TRUE(handle.Get());
    // The total is now 3.1 s, just past the limit that 2.9 s had not reached.
    StepSeconds(0.2);
    EXPECT_FALSE(handle.Get());
}

TEST_F(PropsTest, EdgesMoveUnderTheDebrisOnTheirFirstFrame) {
    Object* world = Engine().CreateObject("World");
    Object* debris = Engine().CreateObject("Debris", world);
    world->AddComponent<WorldObject>()->bushParentNode = debris;
    Object* edge = Engine().CreateObject("Edge");
    edge->AddComponent<EdgeScript>();
    Object* part = Engine().CreateObject("Part");
    part->AddComponent<WorldParentScript>();
    // The move waits for the first frame, so a step is needed before the parents are checked. The
    // edge goes to the debris node, the part to the world object itself.
    Step();
    EXPECT_EQ(edge->Parent(), debris);
    EXPECT_EQ(part->Parent(), world);
}

TEST_F(PropsTest, RotationSimulatorRollsByDistanceOverRadius) {
    Object* ball = Engine().CreateObject("Ball");
    ball->AddComponent<RotationSimulator>()->_radius = 0.5f;
    // Runs once at the origin, so that the move below is measured from there.
    Step();
    // Moving 0.5 along +x rolls one radian about the y axis.
    ball->GetTransform().SetPosition({0.5f, 0, 0});
    StepSeconds(0.03);
    // The tilt of the local z axis equals the roll angle, here 0.5 / 0.5 = 1 radian. The clamp is
    // needed because rounding can push up.z slightly beyond 1, for which acos returns NaN.
    const Vec3 up = ball->GetTransform().Rotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(std::acos(std::clamp(up.z, -1.0f, 1.0f)), 1.0f, 1e-3f);
}

TEST_F(PropsTest, EmissionPulsesWithAPeriodOfSixTenthsOfASecond) {
    Object* lamp = Engine().CreateObject("Lamp");
    auto* renderer = lamp->AddComponent<platform::render::MeshRenderer>(
        nullptr, std::make_shared<platform::render::Material>("Lamp"));
    auto* pulse = lamp->AddComponent<EmissionCycleScript>();
    pulse->renderer = renderer;
    pulse->color = {0.8f, 0.4f, 0.2f, 1};
    // Reads the colour afresh from the renderer's own material each time, as the pulse keeps
    // changing it.
    auto emission = [&] {
        return renderer->UniqueMaterial().GetColor(platform::render::Material::kEmissionColor);
    };
    StepSeconds(0.1);
    const Color first = emission();
    StepSeconds(0.3); // half a period later the pulse is mirrored: the two add up to the colour
    const Color half = emission();
    EXPECT_NEAR(first.r + half.r, 0.8f, 1e-3f);
    EXPECT_NEAR(first.b + half.b, 0.2f, 1e-3f);
    // Rules out a constant glow: a steady 0.4 would also pass the check that the two halves add up
    // to 0.8.
    EXPECT_GT(std::abs(first.r - half.r), 0.01f) << "the glow must change";
    // Completes the 0.6 s period, so the first colour must return.
    StepSeconds(0.3);
    EXPECT_NEAR(emission().r, first.r, 1e-3f);
}

TEST_F(PropsTest, PaletteCellCentreAndClamp) {
    Palette palette;
    palette._columns = 4;
    palette._rows = 2;
    palette._colors.assign(8, Color{1, 1, 1, 1});
    // Cell 6 of 4 columns is column 2, row 1, and its centre is (2.5 / 4, 1.5 / 2) = (0.625,
    // 0.75).
    EXPECT_EQ(palette.GetUVCoord(6), (platform::Vec2{0.625f, 0.75f}));
    EXPECT_EQ(palette.GetUVCoord(0), (platform::Vec2{0.125f, 0.25f}));
    // An index past the end is clamped to the last cell, 7, and logged as a warning instead of
    // failing.
    EXPECT_EQ(palette.GetUVCoord(12), palette.GetUVCoord(7));
    EXPECT_TRUE(logs.Contains("Index 12 is out of range, colors count: 8", platform::log::Level::Warning));
}

} // namespace
