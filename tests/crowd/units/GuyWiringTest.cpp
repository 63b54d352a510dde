// The game's own wiring of the units' hooks: death haptics and the level-progression curves.
#include "tests/crowd/units/CrowdFixture.h"

#include "level/props/HapticManager.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/ShellPlayerTypes.h"

namespace {

using Crowd::GuyController;
using crowd_test::CrowdTest;
using crowd_test::kBadGuy;

// Installs the real hooks on top of the crowd fixture instead of test lambdas. The haptic manager
// is put in the scene as well, because the tests read the outcome of a death from its pending
// preset.
class Wiring : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        RegisterShellPlayerTypes(platform::resources::ComponentRegistry::Instance());
        Crowd::WireUnitWorld();
        haptics = Create("Haptics")->AddComponent<HapticManager>();
    }
    HapticManager* haptics = nullptr;
};

TEST_F(Wiring, AnEnemysDeathQueuesALightHapticAndAnOwnUnitsDoesNot) {
    GuyController* own = Spawn("GoodGuy", {0, 0, 0});
    GuyController* enemy = Spawn(kBadGuy, {3, 0, 0});
    ASSERT_TRUE(own && enemy);
    // The own unit has to die first: a haptic queued by the enemy would still be pending and hide
    // whether the own death queued one.
    own->Die(true, false);
    EXPECT_FALSE(haptics->Pending()) << "own deaths are silent to the hand by default";
    enemy->Die(true, false);
    EXPECT_TRUE(haptics->Pending());
    EXPECT_EQ(haptics->PendingPreset(), HapticManager::Preset::LightImpact);
}

TEST_F(Wiring, TheLevelProgressionCurvesAreTheRunLoopsStatData) {
    const Crowd::UnitWorld& world = Crowd::UnitWorld::Current();
    ASSERT_TRUE(world.statCurves && world.levelProgression && world.updateDanger && world.lightHaptic);
    const CharacterStatData* curves = world.statCurves();
    ASSERT_NE(curves, nullptr);
    // A rising value shows that real growth data arrived; a flat curve would fail here.
    EXPECT_GT(curves->AttackPower.GetValue(3), curves->AttackPower.GetValue(1));
    world.updateDanger(); // no danger vignette in this scene: nothing to do
}

} // namespace
