// The camera shakes of the level, played through the shipped content: the game scene's camera
// carries the shaker and its two presets; a tap during the final battle shakes lightly, the
// zone's conquest thumps, and the door gate of a physics section shakes as it opens.
#include "framework/commons/Shaker.h"
#include "framework/commons/TouchManager.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/course/Gate.h"
#include "level/hud/TapTapUI.h"
#include "level/props/CameraShaker.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Transform.h"
#include "platform/resources/Resources.h"
#include "tests/level/content/LevelRunTestSupport.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using level_content_test::FirstError;
using LudrekVantorel::Commons::Controls::TouchManager;
using LudrekVantorel::Commons::Shake::Shaker;
using LudrekVantorel::Commons::Shake::ShakerPreset;
using platform::Object;
using platform::log::Level;

// Triggers level events and reads the camera's Shaker afterwards to see which preset played and
// how much trauma it left. The fixture loads both presets once, and the tests compare pointers
// with them. One test checks the wiring of the real game scene; the other two rebuild that wiring
// with MakeWorld, then call Build for a level, and only then use Zone or place units.
class LevelShakeContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        run = std::make_unique<level_content_test::GameLevelRun>();
        resources = &Engine().Service<platform::resources::Resources>();
        // This flag is static and outlives a test, so it is set here instead of relying on what
        // ran before.
        QvGameManager::isSurvival = false;
        // The tests compare these pointers with the ones the scene holds, which works only while
        // loading one path twice gives the same object.
        door = resources->Load<ShakerPreset>("Level/Shakes/CastleDoor");
        tap = resources->Load<ShakerPreset>("Level/Shakes/Tap");
        ASSERT_NE(door, nullptr);
        ASSERT_NE(tap, nullptr);
    }
    void TearDown() override {
        // Build changes the static theme, so it is put back for whichever test comes next.
        ThemeManager::theme = ThemeType::Basic;
        run.reset();
        HeadlessTest::TearDown();
    }

    // The level world with the camera of the game scene beside it.
    void MakeWorld() {
        Object* camera = Create("Main Camera");
        shaker = camera->AddComponent<Shaker>();
        auto* front = camera->AddComponent<CameraShaker>();
        // Set by hand here because this camera is created bare; the first test checks that the
        // real scene's camera carries the same two.
        front->_castleDoorPreset = door;
        front->_tapPreset = tap;
        input = Create("Input")->AddComponent<TouchManager>();
        world = resources->Instantiate("Level/GameWorld");
        ASSERT_NE(world, nullptr) << FirstError(logs);
    }

    // The theme is chosen before SetupLevel so that the level is built under it, and one frame
    // runs before a test looks at the result.
    void Build(int levelIndex) {
        ThemeManager::theme = ThemeManager::ThemeForLevel(levelIndex);
        LevelManager::instance->SetupLevel(levelIndex);
        Step();
    }

    // The level manager hands out the zone by its interface, so a cast across to the component
    // reaches its object. Call it only after Build, since the result is used without a null check.
    Object& Zone() const {
        return dynamic_cast<platform::Component*>(LevelManager::instance->FinalZone())->GetObject();
    }

    platform::resources::Resources* resources = nullptr;
    const ShakerPreset* door = nullptr;
    const ShakerPreset* tap = nullptr;
    std::unique_ptr<level_content_test::GameLevelRun> run;
    Object* world = nullptr;
    Shaker* shaker = nullptr;
    TouchManager* input = nullptr;
};

TEST_F(LevelShakeContentTest, TheGameScenesCameraCarriesTheShakerAndBothPresets) {
    Object* holder = Engine().CreateHeldObject("Holder");
    ASSERT_TRUE(resources->InstantiateAll("Scenes/Game", holder).has_value()) << FirstError(logs);
    Object* camera = holder->Find("Game/CameraRig/Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<Shaker>(), nullptr);
    auto* front = camera->GetComponent<CameraShaker>();
    ASSERT_NE(front, nullptr);
    // Equal pointers show that the scene refers to the very asset loaded in SetUp, not to another
    // preset with similar values.
    EXPECT_EQ(front->_castleDoorPreset, door);
    EXPECT_EQ(front->_tapPreset, tap);
    EXPECT_GT(door->Stress(), tap->Stress()) << "the conquest thumps harder than a tap";
    std::vector<TouchManager*> inputs;
    holder->GetComponentsInChildren<TouchManager>(inputs, true);
    EXPECT_EQ(inputs.size(), 1u) << "the tap meter listens to the scene's touch input";
    Engine().DestroyImmediate(holder);
}

TEST_F(LevelShakeContentTest, ATapInTheFinalBattleShakesLightlyAndTheConquestThumps) {
    MakeWorld();
    Build(0);
    LevelManager& level = *LevelManager::instance;
    auto* meter = Zone().Find("TapMeter")->GetComponent<::Level::Hud::TapTapUI>();
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->WindowShown());
    // Raising the event directly takes the place of a finger on the screen. Trauma must stay
    // exactly 0, as no shake may have started.
    input->OnTouchDown.Raise();
    EXPECT_EQ(shaker->Trauma(), 0) << "no tap counts before the battle";

    // An own unit in the engage box starts the battle: the tap meter opens.
    const platform::Vec3 z = Zone().GetTransform().Position();
    ASSERT_NE(level.AddGoodGuy({0, z.y - 6, 0}, Crowd::GoodGuyType::GoodGuy), nullptr);
    // Waits at most 60 frames and stops as soon as the meter opens; the assertion after it tells
    // the two outcomes apart.
    for (int i = 0; i < 60 && !meter->WindowShown(); ++i)
        Step();
    ASSERT_TRUE(meter->WindowShown());
    input->OnTouchDown.Raise();
    // No frame runs between the tap and this reading, so the trauma can be compared with the
    // preset's full stress.
    EXPECT_NEAR(shaker->Trauma(), tap->Stress(), 1e-4f);
    EXPECT_EQ(shaker->Preset(), tap);

    // The army falls: the zone's conquest plays the door preset on top.
    const std::vector<Crowd::IGuyController*> army = level.badGuys;
    for (Crowd::IGuyController* guy : army)
        guy->Die(false, true);
    // Read before the frames that bring the conquest. The later value must still be higher, so the
    // door preset has to add more than those frames take away.
    const float before = shaker->Trauma();
    for (int i = 0; i < 60 && !level.FinalZone()->Conquered(); ++i)
        Step();
    ASSERT_TRUE(level.FinalZone()->Conquered());
    EXPECT_EQ(shaker->Preset(), door);
    EXPECT_GT(shaker->Trauma(), before);
    EXPECT_FALSE(meter->WindowShown()) << "the meter closes with the battle";
}

TEST_F(LevelShakeContentTest, TheDoorOfAPhysicsSectionShakesTheCameraAsItOpens) {
    MakeWorld();
    Build(7); // the catalogue's PivotSection2, whose set piece is the door
    std::vector<Gate*> gates;
    world->GetComponentsInChildren<Gate>(gates);
    // Exactly one gate is required before front() is used, which also makes clear which door the
    // unit will meet.
    ASSERT_EQ(gates.size(), 1u);
    Gate& gate = *gates.front();
    EXPECT_FALSE(gate.Activated());
    Object* leaf = gate.GetObject().Find("LeafLeft");
    ASSERT_TRUE(leaf && leaf->ActiveSelf());

    const platform::Vec3 p = gate.GetTransform().Position();
    // The unit starts one unit below the gate at the same x, so running up the track takes it
    // straight into the door.
    ASSERT_NE(LevelManager::instance->AddGoodGuy({p.x, p.y - 1, 0}, Crowd::GoodGuyType::GoodGuy), nullptr);
    Step(3);
    EXPECT_TRUE(gate.Activated());
    // Opening shows in the leaf being switched off, which is why it was checked to be active
    // beforehand.
    EXPECT_FALSE(leaf->ActiveSelf());
    // A section's door plays the light tap preset; the castle door preset belongs to the zone's
    // conquest.
    EXPECT_EQ(shaker->Preset(), tap);
    // Frames may have passed since the shake began, so only some remaining trauma is asked for,
    // not the preset's full stress.
    EXPECT_GT(shaker->Trauma(), 0);
}

} // namespace
