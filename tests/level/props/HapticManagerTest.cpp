/*
 * Drives HapticManager with stepped game time and checks what reaches the Haptics device. A
 * request goes into a single pending slot, a newer one replaces it, and it is played or dropped
 * once 0.2 s of game time have passed since the last vibration. The fixture resets the shared
 * tunables and the static survival flag and switch before it creates the manager, and each test
 * then makes requests and steps the engine.
 */
#include "level/props/HapticManager.h"
#include "framework/commons/TouchManager.h"
#include "level/course/CourseGateSupport.h"
#include "level/run/QvGameManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using Preset = platform::services::HapticPreset;
using platform::services::Haptics;

class HapticManagerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        QvGameManager::isSurvival = false;
        // The lambda reads the member at each call, so a test can flip vibrateOn midway. It
        // captures the fixture in a static, which is why TearDown clears it.
        HapticManager::vibrateSwitch = [this] { return vibrateOn; };
        *Brindle::GetItemOrDefault<GameGlobalsRemote>() = GameGlobalsRemote{};
        haptics = Engine().CreateObject("Haptics")->AddComponent<HapticManager>();
    }
    void TearDown() override {
        HapticManager::vibrateSwitch = nullptr;
        QvGameManager::isSurvival = false;
        HeadlessTest::TearDown();
    }
    GameGlobalsRemote& Tune() { return *Brindle::GetItemOrDefault<GameGlobalsRemote>(); }
    static Haptics& Device() { return Haptics::Get(); }

    bool vibrateOn = true;
    HapticManager* haptics = nullptr;
};

TEST_F(HapticManagerTest, BurstPlaysOnlyItsLastPresetOnceTheIntervalHasPassed) {
    haptics->Vibrate(Preset::Success);
    StepSeconds(0.25);
    ASSERT_EQ(Device().Total(), 1);
    EXPECT_EQ(Device().Count(Preset::Success), 1);

    // Three gate haptics within 0.1 s of the one that played.
    haptics->Vibrate(Preset::Warning);
    Step();
    haptics->Vibrate(Preset::Failure);
    Step();
    haptics->Vibrate(Preset::HeavyImpact);
    StepSeconds(0.1);
    EXPECT_EQ(Device().Total(), 1) << "nothing more may play within 0.2 s";

    // Together with the 0.1 s above this makes 0.22 s, past the interval however late in the first
    // 0.25 s the Success preset played.
    StepSeconds(0.12);
    EXPECT_EQ(Device().Total(), 2);
    EXPECT_EQ(Device().Count(Preset::HeavyImpact), 1);
    EXPECT_EQ(Device().Count(Preset::Warning) + Device().Count(Preset::Failure), 0);
    EXPECT_FALSE(haptics->Pending());
}

TEST_F(HapticManagerTest, RequestsWaitWhileGameTimeStandsStill) {
    Engine().GetTime().SetTimeScale(0);
    haptics->Vibrate();
    StepSeconds(1);
    EXPECT_EQ(Device().Total(), 0);
    // Steps without game time neither play the request nor drop it, so it is still there when the
    // scale returns to 1.
    EXPECT_TRUE(haptics->Pending());
    Engine().GetTime().SetTimeScale(1);
    StepSeconds(0.25);
    EXPECT_EQ(Device().Count(Preset::MediumImpact), 1);
}

TEST_F(HapticManagerTest, SwitchesOffConsumeRequestsAndStillAdvanceTheInterval) {
    struct Case {
        bool vibrateOn;
        bool hapticEnabled;
    };
    // Each case turns off just one of the two switches, so either alone must silence the device.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "vibrateOn " << c.vibrateOn << ", hapticEnabled " << c.hapticEnabled);
        vibrateOn = c.vibrateOn;
        Tune().hapticEnabled = c.hapticEnabled;
        const double before = haptics->LastVibrationTime();
        const int total = Device().Total();
        haptics->Vibrate(Preset::Selection);
        StepSeconds(0.25);
        EXPECT_EQ(Device().Total(), total);
        EXPECT_FALSE(haptics->Pending());
        // A silenced request uses up its turn: it leaves the slot and moves the time stamp on as
        // if it had played.
        EXPECT_GT(haptics->LastVibrationTime(), before + 0.2);
    }
}

TEST_F(HapticManagerTest, SurvivalIgnoresRequestsUnlessAllowed) {
    QvGameManager::isSurvival = true;
    haptics->Vibrate(Preset::Success);
    // Checked before any step: survival refuses the request when it is made, not when its turn
    // comes.
    EXPECT_FALSE(haptics->Pending());
    StepSeconds(0.25);
    EXPECT_EQ(Device().Total(), 0);

    Tune().hapticInSurvival = true;
    haptics->Vibrate(Preset::Success);
    StepSeconds(0.25);
    EXPECT_EQ(Device().Count(Preset::Success), 1);
}

TEST_F(HapticManagerTest, GateHookQueuesAMediumImpactUntilTheManagerIsGone) {
    ASSERT_TRUE(CourseGateHooks::Get().vibrateMedium);
    CourseGateHooks::Get().vibrateMedium();
    EXPECT_EQ(haptics->PendingPreset(), Preset::MediumImpact);
    StepSeconds(0.25);
    EXPECT_EQ(Device().Count(Preset::MediumImpact), 1);

    Engine().Destroy(&haptics->GetObject());
    Step();
    EXPECT_EQ(HapticManager::Instance(), nullptr);
    EXPECT_FALSE(CourseGateHooks::Get().vibrateMedium);
}

TEST_F(HapticManagerTest, EveryTouchDownQueuesAMediumImpact) {
    auto* touch =
        Engine().CreateObject("Touch")->AddComponent<LudrekVantorel::Commons::Controls::TouchManager>();
    // The fixture's manager woke before this TouchManager existed, so a second manager is created
    // after it to subscribe.
    auto* scene = Engine().CreateObject("SceneHaptics")->AddComponent<HapticManager>();
    touch->OnTouchDown.Raise();
    EXPECT_TRUE(scene->Pending());
    EXPECT_EQ(scene->PendingPreset(), Preset::MediumImpact);

    // Woken again, it keeps a single subscription.
    scene->Awake();
    touch->OnTouchDown.Raise();
    // The subscribers are counted because a doubled subscription would not show in the single
    // pending slot.
    EXPECT_EQ(touch->OnTouchDown.Count(), 1u);
}

} // namespace
